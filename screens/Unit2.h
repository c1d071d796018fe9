#pragma once
// The question screen: the current question's text, picture and counter, ten option boxes,
// the answer button and exit.

#include <array>

#include "forms/Button.h"
#include "forms/CheckBox.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/Memo.h"

namespace geotest::screens {

class TForm2 : public forms::TForm {
  public:
    TForm2();

    forms::TImage* Image1;
    forms::TLabel* Label1;
    forms::TButton* Button1;  // "Выход": ends the program (first in tab order)
    forms::TMemo* Memo1;
    forms::TButton* Button2;  // "Ответить": judges the ticks and moves on
    forms::TCheckBox* CheckBox1;
    forms::TCheckBox* CheckBox2;
    forms::TCheckBox* CheckBox3;
    forms::TCheckBox* CheckBox4;
    forms::TCheckBox* CheckBox5;
    forms::TCheckBox* CheckBox6;
    forms::TCheckBox* CheckBox7;
    forms::TCheckBox* CheckBox8;
    forms::TCheckBox* CheckBox9;
    forms::TCheckBox* CheckBox10;

    // CheckBox1..CheckBox10, option k at k - 1.
    std::array<forms::TCheckBox*, 10> CheckBoxes() const;

    void FormCreate() override;
    void Button1Click();
    void Button2Click();
    // After an answer: question n's caption, text and picture, in that order (a failure leaves
    // the rest as it was).
    void ShowQuestion(int n);
};

extern TForm2* Form2;

}  // namespace geotest::screens
