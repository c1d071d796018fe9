#pragma once
// The start screen: the test's title, the pupil's names, start and exit.

#include "forms/Button.h"
#include "forms/Edit.h"
#include "forms/Form.h"
#include "forms/Label.h"

namespace geotest::screens {

class TForm1 : public forms::TForm {
  public:
    TForm1();

    forms::TLabel* Label1;
    forms::TLabel* Label2;
    forms::TLabel* Label3;
    forms::TLabel* Label4;
    forms::TLabel* Label5;
    forms::TLabel* Label6;
    forms::TEdit* Edit1;
    forms::TEdit* Edit2;
    forms::TEdit* Edit3;
    forms::TButton* Button1;  // "Начать тестирование": starts the test
    forms::TButton* Button2;  // "Выход": ends the program

    void Button1Click();
    void Button2Click();
};

extern TForm1* Form1;

}  // namespace geotest::screens
