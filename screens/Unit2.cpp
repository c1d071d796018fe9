#include "screens/Unit2.h"

#include "engine/Engine.h"
#include "forms/Application.h"
#include "screens/Common.h"
#include "screens/Unit3.h"

namespace geotest::screens {

using namespace forms;

TForm2* Form2 = nullptr;

namespace {

// What a screen reader says of the picture on show.
std::string PictureDescription(int n) {
    return InCp1251("Рисунок к вопросу ") + std::to_string(n);
}

}  // namespace

TForm2::TForm2() {
    SetCaption(InCp1251("Тест по географии"));
    SetBounds(175, 178, 832, 372);
    SetBorderIcons({});
    SetColor(TColor::clBtnFace);
    SetFont({"MS Sans Serif", 11, TColor::clWindowText});

    Image1 = new TImage(this, 496, 8, PictureAreaWidth, PictureAreaHeight);
    Label1 = new TLabel(this, 496, 264, 40, 13, InCp1251("Вопрос:"));
    Button1 = new TButton(this, 744, 304, 75, 25, InCp1251("Выход"));
    Memo1 = new TMemo(this, 8, 8, 481, 321, "Memo1");
    Memo1->SetFont({"MS Sans Serif", 19, TColor::clWindowText});
    Memo1->SetAccessibleName(InCp1251("Вопрос"));
    Image1->SetAccessibleName(InCp1251("Рисунок"));
    Button2 = new TButton(this, 744, 272, 75, 25, InCp1251("Ответить"));
    // Five columns of two under the picture: А В Д Ж И on top, Б Г Е З К below.
    const auto box = [this](int k) {
        const int column = (k - 1) / 2;
        const int row = (k - 1) % 2;
        const std::string letter(OptionLetters[static_cast<std::size_t>(k - 1)]);
        auto* check = new TCheckBox(this, 496 + 40 * column, 288 + 24 * row, 33, 17, letter);
        check->SetAccessibleName(InCp1251("Вариант ") + letter);  // the box shows only the letter
        return check;
    };
    CheckBox1 = box(1);
    CheckBox2 = box(2);
    CheckBox3 = box(3);
    CheckBox4 = box(4);
    CheckBox5 = box(5);
    CheckBox6 = box(6);
    CheckBox7 = box(7);
    CheckBox8 = box(8);
    CheckBox9 = box(9);
    CheckBox10 = box(10);
    SetTabOrder({Button1, Memo1, Button2, CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5,
                 CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10});

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

std::array<TCheckBox*, 10> TForm2::CheckBoxes() const {
    return {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5,
            CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10};
}

// Question 1 is loaded picture first and caption last, while an answer loads the caption first
// and the picture last: the order decides what a failure leaves on screen (docs/behaviour.md).
void TForm2::FormCreate() {
    BeginTest(TestRun);
    Image1->LoadFromFile(PicturePath(1));
    Image1->SetAccessibleDescription(PictureDescription(1));
    Memo1->Lines.LoadFromFile(QuestionTextPath(1));
    Label1->SetCaption(QuestionCaption(1));
}

void TForm2::Button1Click() {
    Application->Terminate();
}

void TForm2::Button2Click() {
    TOptionTicks ticks{};
    const auto boxes = CheckBoxes();
    for (std::size_t k = 0; k < boxes.size(); ++k) ticks[k] = boxes[k]->Checked();

    const TAnswerOutcome outcome = SubmitAnswer(TestRun, ticks);
    if (outcome.Finished()) {
        Form3->ShowResults(*outcome.Report);
        Hide();
        return;
    }
    for (TCheckBox* check : boxes) check->SetChecked(false);
    ShowQuestion(outcome.NextQuestion);
}

void TForm2::ShowQuestion(int n) {
    Label1->SetCaption(QuestionCaption(n));
    Memo1->Lines.LoadFromFile(QuestionTextPath(n));
    Image1->LoadFromFile(PicturePath(n));
    Image1->SetAccessibleDescription(PictureDescription(n));
}

}  // namespace geotest::screens
