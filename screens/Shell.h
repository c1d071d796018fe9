#pragma once
// The application shell: the one test run, the three screens and start-up in its fixed order.

namespace geotest::forms {
class TApplication;
}

namespace geotest::screens {

// Creates the three screens in their order (start, question, results); the question screen's
// creation handler begins the test and loads question 1.
void CreateScreens(forms::TApplication& application);

// The whole program: returns its exit code.
int RunProgram(int argc, char** argv);

}  // namespace geotest::screens
