/*
 * Builds the start window in code and passes control on to the question window. The constructor
 * lays out the controls at fixed positions and ties the two buttons to their handlers. Starting
 * stores the three typed names in the shared TestRun, then swaps this window for Form2, which must
 * have been created by then. The other button ends the application.
 */
#include "screens/Unit1.h"

#include "forms/Application.h"
#include "screens/Common.h"
#include "screens/Unit2.h"

namespace geotest::screens {

using namespace forms;

TForm1* Form1 = nullptr;

TForm1::TForm1() {
    SetCaption(InCp1251("Тест по географии"));
    SetBounds(361, 144, 368, 284);
    SetBorderIcons({TBorderIcon::biHelp});
    SetColor(TColor::clBtnFace);
    // The form's font comes first; labels that need another set their own after it.
    SetFont({"Arial", 11, TColor::clWindowText});

    Label1 = new TLabel(this, 8, 8, 342, 45, InCp1251("Тест по географии"));
    Label1->SetFont({"Arial", 40, TColor::clWindowText});
    Label2 = new TLabel(this, 88, 56, 181, 24, InCp1251("Мировое хозяйство"));
    Label2->SetFont({"MS Sans Serif", 20, TColor::clWindowText});
    Label3 = new TLabel(this, 8, 88, 49, 14, InCp1251("Фамилия:"));
    Label4 = new TLabel(this, 8, 128, 26, 14, InCp1251("Имя:"));
    Label5 = new TLabel(this, 8, 168, 54, 14, InCp1251("Отчество:"));
    Label6 = new TLabel(this, 144, 120, 209, 52, InCp1251("Желаем удачи!"));
    Label6->SetFont({"Mistral", 43, TColor::clPurple});
    Edit1 = new TEdit(this, 8, 104, 121, 22);
    Edit2 = new TEdit(this, 8, 144, 121, 22);
    Edit3 = new TEdit(this, 8, 184, 121, 22);
    // A screen reader names each field by the label above it.
    Edit1->SetAccessibleName(InCp1251("Фамилия"));
    Edit2->SetAccessibleName(InCp1251("Имя"));
    Edit3->SetAccessibleName(InCp1251("Отчество"));
    Button1 = new TButton(this, 8, 216, 121, 25, InCp1251("Начать тестирование"));
    Button2 = new TButton(this, 280, 216, 75, 25, InCp1251("Выход"));
    SetTabOrder({Edit1, Edit2, Edit3, Button1, Button2});

    // The handlers hold a bare this, so the form must outlive any click.
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

void TForm1::Button1Click() {
    // The names go in as typed, empty ones included; nothing is checked here.
    SetParticipant(TestRun, Edit1->Text(), Edit2->Text(), Edit3->Text());
    Hide();
    Form2->Show();
}

void TForm1::Button2Click() {
    Application->Terminate();
}

}  // namespace geotest::screens
