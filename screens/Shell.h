#pragma once
// The application shell: the one test run, the three screens and start-up in its fixed order.

#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "platform/forms/Forms.h"

namespace geotest::screens {

// The run of this process, alive from start-up to the end.
extern TTestRun TestRun;

// Creates the three screens in their order (start, question, results); the question screen's
// creation handler begins the test and loads question 1.
void CreateScreens(forms::TApplication& application);

// The whole program: returns its exit code.
int RunProgram(int argc, char** argv);

// Screens write their texts in UTF-8 source; the forms take Windows-1251.
std::string Cp(std::string_view utf8);

}  // namespace geotest::screens
