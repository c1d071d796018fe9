#pragma once
// The real forms on Qt's offscreen platform for a bench of the windows: nothing is painted on a
// screen, and an error box (which would wait for a person) ends the bench instead.

#include <cstdlib>
#include <iostream>
#include <string>

#include "forms/Application.h"

namespace geotest::bench {

class OffscreenForms {
  public:
    OffscreenForms(int& argc, char** argv) : application_(Offscreen(argc), argv) {
        application_.SetErrorReporter([](const std::string& text) {
            std::cerr << "error report during the benchmark: " << text << '\n';
            std::abort();
        });
    }

  private:
    // Set before the application starts, which reads it.
    static int& Offscreen(int& argc) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return argc;
    }
    forms::TApplication application_;
};

}  // namespace geotest::bench
