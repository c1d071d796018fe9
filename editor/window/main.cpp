// geotest-editor: the teacher's editor of the test, in a window.
#include "editor/window/EditorForm.h"

#ifdef _WIN32
#include <filesystem>
#include <string>
#include <vector>

#include "platform/HostText.h"

// The arguments as UTF-16, whatever the code page: a folder's Russian name arrives whole.
int wmain(int argc, wchar_t** wideArgv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(geotest::HostPathOf(std::filesystem::path(wideArgv[i])));
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return geotest::editor::RunEditor(argc, argv.data());
}
#else
int main(int argc, char** argv) {
    return geotest::editor::RunEditor(argc, argv);
}
#endif
