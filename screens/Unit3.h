#pragma once
// The results screen: the report under a serious heading, the comment under a humorous one,
// and exit.

#include "engine/Engine.h"
#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/Memo.h"

namespace geotest::screens {

class TForm3 : public forms::TForm {
  public:
    TForm3();

    forms::TLabel* Label1;
    forms::TLabel* Label2;
    forms::TMemo* Memo1;
    forms::TButton* Button1;  // "Выход": ends the program
    forms::TMemo* Memo2;

    void ShowResults(const TResultsReport& report);
    void Button1Click();
};

extern TForm3* Form3;

}  // namespace geotest::screens
