#include "screens/Shell.h"

#include <cstdio>
#include <string>

#include "desktop/geotest.xpm"
#include "forms/Application.h"
#include "platform/Cp1251.h"
#include "screens/Common.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"

namespace geotest::screens {

TTestRun TestRun;

std::string InCp1251(std::string_view utf8) {
    return Utf8ToCp1251(utf8);
}

void CreateScreens(forms::TApplication& application) {
    application.SetIcon(geotest_xpm);  // the globe, for the application and every window
    application.CreateForm(Form1);     // first, so the main window
    application.CreateForm(Form2);
    application.CreateForm(Form3);
}

int RunProgram(int argc, char** argv) {
    if (std::string display; !forms::TApplication::HasDesktop(&display)) {
        // Said in the terminal the program was started from (UTF-8), with the way to take the
        // test there instead.
        std::fprintf(stderr,
                     "geotest: тест открывается в окнах, а показать их здесь негде: нет "
                     "графического сеанса рабочего стола (%s).\n"
                     "Запустите программу в сеансе рабочего стола или пройдите тест в "
                     "терминале:\n  geotest-cli run\n",
                     display.empty() ? "переменная DISPLAY не задана"
                                     : ("недоступен дисплей " + display).c_str());
        return 1;
    }
    forms::TApplication application(argc, argv);
    application.Initialize();
    application.Title = "";
    CreateScreens(application);
    return application.Run();
}

}  // namespace geotest::screens
