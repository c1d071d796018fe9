// The entry of the forms' and screens' GoogleTest suites: the application object lives for the
// whole run, as in the program.
#include <gtest/gtest.h>

#include "forms/Application.h"
#include "forms/testing/Driver.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    geotest::forms::testing::SetUpWindowSystem();
    geotest::forms::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
