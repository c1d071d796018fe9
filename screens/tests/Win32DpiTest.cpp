// Suite: the program's windows at the display's resolution on Windows. dpi_test.sh runs it once
// for each resolution of its table, with Wine set to that resolution and GEOTEST_DPI naming it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>

#include "forms/Application.h"
#include "forms/Label.h"
#include "forms/testing/Driver.h"
#include "forms/win32/Native.h"
#include "screens/Shell.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "testing/ScreensReset.h"

namespace geotest::screens {
namespace {

using namespace forms;

UINT Expected() {
    const char* dpi = std::getenv("GEOTEST_DPI");
    return dpi != nullptr ? static_cast<UINT>(std::atoi(dpi)) : 96;
}

RECT DeviceRect(const TControl& control) {
    RECT rect;
    ::GetWindowRect(control.Native().hwnd, &rect);
    return rect;
}

std::wstring FaceOf(HFONT font) {
    LOGFONTW logical{};
    ::GetObjectW(font, sizeof logical, &logical);
    return logical.lfFaceName;
}

class Win32Dpi : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::current_path(GEOTEST_SOURCE_DIR "/sample");
        CreateScreens(*Application);
        Form1->Show();
        forms::testing::ProcessEvents();
    }
    void TearDown() override { geotest::testing::DestroyScreens(); }
};

TEST_F(Win32Dpi, WindowsAreDrawnAtTheDisplaysResolution) {
    EXPECT_EQ(WindowDpi(Form1->Native().hwnd), Expected());
    EXPECT_EQ(WindowDpi(Form2->Native().hwnd), Expected());
}

TEST_F(Win32Dpi, ClientAreaAndControlsGrowWithTheResolution) {
    const UINT dpi = Expected();
    RECT client;
    ::GetClientRect(Form1->Native().hwnd, &client);
    EXPECT_NEAR(client.right, ::MulDiv(360, dpi, 96), 1);
    EXPECT_NEAR(client.bottom, ::MulDiv(250, dpi, 96), 1);
    const RECT button = DeviceRect(*Form1->Button1);
    EXPECT_EQ(button.right - button.left, ::MulDiv(121, dpi, 96));
    EXPECT_EQ(button.bottom - button.top, ::MulDiv(25, dpi, 96));
    // In design pixels every control stays where it was designed.
    const TRect bounds = forms::testing::Bounds(*Form1->Button1);
    EXPECT_EQ(bounds.Left, 8);
    EXPECT_EQ(bounds.Top, 216);
}

TEST_F(Win32Dpi, TextGrowsWithTheWindows) {
    const UINT dpi = Expected();
    // A label sizes itself to its text: in design pixels it keeps about its designed width at
    // any resolution, which it would not if its face stayed at its 96 dpi size.
    for (const TLabel* label : {Form1->Label3, Form2->Label1}) {
        const RECT rect = DeviceRect(*label);
        const int designWidth = ::MulDiv(rect.right - rect.left, 96, static_cast<int>(dpi));
        const int atDesign = label == Form1->Label3 ? 49 : 80;  // "Фамилия:", "Вопрос: 1 из 15"
        EXPECT_NEAR(designWidth, atDesign, atDesign / 4) << label->Caption();
    }
    // The question screen's bitmap face is drawn by its scalable twin above 96 dpi.
    EXPECT_EQ(FaceOf(Form2->Native().hfont),
              dpi > 96 ? std::wstring(L"Microsoft Sans Serif") : std::wstring(L"MS Sans Serif"));
    LOGFONTW logical{};
    ::GetObjectW(Form2->Native().hfont, sizeof logical, &logical);
    EXPECT_EQ(logical.lfHeight, -::MulDiv(11, static_cast<int>(dpi), 96));
}

}  // namespace
}  // namespace geotest::screens
