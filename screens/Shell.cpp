#include "screens/Shell.h"

#include "desktop/geotest.xpm"
#include "forms/Application.h"
#include "platform/Cp1251.h"
#include "screens/Common.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"

namespace geotest::screens {

TTestRun TestRun;

std::string Cp(std::string_view utf8) {
    return Utf8ToCp1251(utf8);
}

void CreateScreens(forms::TApplication& application) {
    application.SetIcon(geotest_xpm);  // the globe, for the application and every window
    application.CreateForm(Form1);     // first, so the main window
    application.CreateForm(Form2);
    application.CreateForm(Form3);
}

int RunProgram(int argc, char** argv) {
    forms::TApplication application(argc, argv);
    application.Initialize();
    application.Title = "";
    CreateScreens(application);
    return application.Run();
}

}  // namespace geotest::screens
