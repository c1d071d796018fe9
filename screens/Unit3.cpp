/*
 * Shows the outcome of a finished test: the report's lines in the upper box and an optional
 * comment in the lower one. The constructor builds the window with placeholder text in both boxes,
 * and ShowResults, called from the question screen after the last answer, replaces that text. The
 * button ends the application.
 */
#include "screens/Unit3.h"

#include "forms/Application.h"
#include "screens/Common.h"

namespace geotest::screens {

using namespace forms;

TForm3* Form3 = nullptr;

TForm3::TForm3() {
    SetCaption(InCp1251("Результаты теста по географии"));
    SetBounds(373, 198, 385, 416);
    SetBorderIcons({});
    SetColor(TColor::clBtnFace);
    SetFont({"MS Sans Serif", 11, TColor::clWindowText});

    Label1 = new TLabel(this, 8, 0, 124, 24, InCp1251("Серьёзно  : - |"));
    Label1->SetFont({"MS Sans Serif", 19, TColor::clWindowText});
    Label2 = new TLabel(this, 8, 224, 128, 24, InCp1251("С юмором  : - )"));
    Label2->SetFont({"MS Sans Serif", 19, TColor::clWindowText});
    Memo1 = new TMemo(this, 8, 32, 361, 185, "Memo1");
    Memo1->SetFont({"Times New Roman", 16, TColor::clWindowText});
    Button1 = new TButton(this, 296, 352, 75, 25, InCp1251("Выход"));
    Memo2 = new TMemo(this, 8, 256, 361, 89, "Memo2");
    Memo2->SetFont({"Mistral", 21, TColor::clPurple});
    // Each box is named by its heading.
    Memo1->SetAccessibleName(InCp1251("Серьёзно"));
    Memo2->SetAccessibleName(InCp1251("С юмором"));
    SetTabOrder({Memo1, Button1, Memo2});

    Button1->OnClick = [this] { Button1Click(); };
}

void TForm3::ShowResults(const TResultsReport& report) {
    Show();
    // Removes the placeholder given in the constructor. Only one line goes, so this fits a single
    // call per form: a second would append to the first report.
    Memo1->Lines.Delete(0);
    for (const std::string& line : report.Lines) Memo1->Lines.Add(line);
    Memo2->Lines.Delete(0);
    // Without a comment the lower box just stays empty.
    if (report.Comment) Memo2->Lines.Add(*report.Comment);
}

void TForm3::Button1Click() {
    Application->Terminate();
}

}  // namespace geotest::screens
