// geotest: the geography test in windows, run in the folder that holds the data set.
#include "screens/Shell.h"

int main(int argc, char** argv) {
    return geotest::screens::RunProgram(argc, argv);
}
