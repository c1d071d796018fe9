#pragma once
// Destroys the screens so the next test starts the program afresh (screens' tests only).

#include "forms/Application.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"

namespace geotest::testing {

inline void DestroyScreens() {
    forms::Application->DestroyForms();
    screens::Form1 = nullptr;
    screens::Form2 = nullptr;
    screens::Form3 = nullptr;
}

}  // namespace geotest::testing
