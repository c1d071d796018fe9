// Suite: the three screens driven as a pupil would, with clicks and keys, through the forms'
// test driver (so the same cases run on every backend).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/testing/Driver.h"
#include "platform/Cp1251.h"
#include "platform/DataSetLayout.h"
#include "screens/Common.h"
#include "screens/Shell.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "screens/tests/DataSetFixture.h"
#include "testing/HostTexts.h"
#include "testing/ScreensReset.h"
#include "testing/TempDir.h"

namespace geotest::screens {
namespace {

using ::testing::HasSubstr;

using namespace forms;
using namespace forms::testing;
using geotest::testing::PictureColour;
using geotest::testing::QuestionShown;

// The forms hold their texts as Windows-1251 bytes, while the literals in these tests are UTF-8,
// so a shown text is converted before it is compared.
std::string Utf8(const std::string& cp1251) {
    return Cp1251ToUtf8(cp1251);
}

// SetUp writes a whole data set but creates no screens, so that a test can remove or spoil files
// first and then call StartUp. Error texts collect in reports_ and requests to exit are counted in
// exits_; the tests check both.
class Screens : public ::testing::Test {
  protected:
    void SetUp() override {
        geotest::testing::WriteDataSet(dir_);
        Application->SetErrorReporter(
            [this](const std::string& text) { reports_.push_back(text); });
        // Exiting only adds to a counter here, so the test process lives on and a test can keep
        // using the screens after an exit button.
        Application->SetTerminator([this] { ++exits_; });
    }
    void TearDown() override { geotest::testing::DestroyScreens(); }

    // Start-up as the shell does it, in the data set folder as it is now.
    void StartUp() {
        // Cleared before CreateScreens, because creating the screens already loads question 1 and
        // may report an error that the test wants to see.
        reports_.clear();
        exits_ = 0;
        // The run's state is global and outlives a fixture, so counts and the question number left
        // by an earlier test are dropped here.
        TestRun = {};
        CreateScreens(*Application);
        Form1->Show();
        // A fatal assertion leaves only this helper, not the test that called it; the test's later
        // steps still run after a failure here.
        ASSERT_TRUE(WaitUntilActive(*Form1));
    }
    void Start() {
        Click(*Form1->Button1);
        ASSERT_TRUE(WaitUntilActive(*Form2));
    }
    // Options are numbered from 1 as the boxes are, hence the k - 1: Tick({1, 3}) clicks elements
    // 0 and 2, the boxes А and В. Each call is a click, so naming a box that is already ticked
    // would untick it.
    void Tick(std::initializer_list<int> options) {
        for (const int k : options) Click(*Form2->CheckBoxes()[static_cast<std::size_t>(k - 1)]);
    }
    void Answer() { Click(*Form2->Button2); }

    // "из 15" is the caption's own text (a literal on purpose); loops count QuestionCount.
    void ExpectQuestionShown(int n) {
        EXPECT_EQ(Utf8(Form2->Label1->Caption()), "Вопрос: " + std::to_string(n) + " из 15");
        EXPECT_EQ(Utf8(Form2->Memo1->Text()), QuestionShown(n));
        // The fixture's pictures are 400 x 300; 320 x 240 is the size of the picture area, so only
        // the part that fits is kept.
        EXPECT_EQ(Form2->Image1->Picture().Width, 320);
        EXPECT_EQ(Form2->Image1->Picture().Height, 240);
        // Pixel (1, 1) carries the colour that tells the question, for example 0xFF100107 for
        // question 1. Pixel (0, 0) is white in every picture and could not tell them apart.
        EXPECT_EQ(Form2->Image1->Picture().At(1, 1), PictureColour(n));
        for (const TCheckBox* box : Form2->CheckBoxes()) EXPECT_FALSE(box->Checked());
    }

    geotest::testing::TempDir dir_;
    std::vector<std::string> reports_;
    int exits_ = 0;
};

TEST_F(Screens, FirstDisplay) {
    StartUp();
    EXPECT_TRUE(reports_.empty());
    EXPECT_TRUE(Form1->Visible());
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(Form3->Visible());
    EXPECT_EQ(Focused(), Form1->Edit1);
    EXPECT_EQ(TestRun.QuestionNumber, 1);
    Start();
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(Form2->Visible());
    ExpectQuestionShown(1);
    // The white pixel is the picture's own first one, so finding it at (0, 0) shows that the area
    // takes the picture from its top-left corner, neither centred nor scaled.
    EXPECT_EQ(Form2->Image1->Picture().At(0, 0), 0xFFFFFFFFu);  // the top-left corner
    EXPECT_EQ(Focused(), Form2->Button1);
}

TEST_F(Screens, WholeRunWithTypedNames) {
    StartUp();
    // No click is needed first: Edit1 has the focus once the first screen is active, and each Tab
    // moves on to the next name.
    Type(InCp1251("Римский Корсаков"));
    Press(Key::Tab);
    Type(InCp1251("Николай"));
    Press(Key::Tab);
    Type(InCp1251("Андреевич"));
    Press(Key::Tab);
    EXPECT_EQ(Focused(), Form1->Button1);
    Press(Key::Return);
    ASSERT_TRUE(WaitUntilActive(*Form2));
    for (int n = 1; n <= QuestionCount; ++n) {
        ExpectQuestionShown(n);
        // Against the key А and В, ten questions with both right give 20. The other five add one
        // right (А) and two wrong (Б, Г) each, so 25 right and 10 errors, and 25 - 10 = 15 points.
        // Leaving В unticked is not counted as an error, or there would be 15 of them.
        if (n <= 10) {
            Tick({1, 3});  // both right
        } else {
            Tick({1, 2, 4});  // one right, two wrong
        }
        Answer();
    }
    EXPECT_TRUE(reports_.empty());
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(Form3->Visible());
    EXPECT_EQ(Utf8(Form3->Memo1->Text()),
              "Римский Корсаков Николай Андреевич\n"
              "Вы проходили тест по географии по теме \"Мировое хозяйство\"\n"
              "Количество правильных ответов: 25\n"
              "Количество ошибок: 10\n"
              "Количество набранных баллов: 15\n"
              "Это соответствует оценке: 2");
    EXPECT_EQ(Utf8(Form3->Memo2->Text()),
              "Плохо вы учили географию. Предлагаю сходить в библиотеку за учебником.");
    ASSERT_TRUE(WaitUntilActive(*Form3));
    EXPECT_EQ(Focused(), Form3->Memo1);
}

// A double-click on «Ответить» is two answers: the boxes are unticked by the first, so the second
// answers the next question with nothing ticked.
TEST_F(Screens, ADoublePressOnAnswerAnswersTheNextQuestionWithNoTicks) {
    StartUp();
    Start();
    Tick({1, 3});  // both right
    Answer();
    Answer();
    ExpectQuestionShown(3);
    // Both right answers come from question 1. Question 2, answered with no ticks, adds neither a
    // right answer nor an error.
    EXPECT_EQ(TestRun.CorrectCount, 2);
    EXPECT_EQ(TestRun.ErrorCount, 0);
    for (const auto* box : Form2->CheckBoxes()) EXPECT_FALSE(box->Checked());
    EXPECT_TRUE(reports_.empty());
}

TEST_F(Screens, GradeAboveFiveLeavesTheCommentBoxEmpty) {
    // Three right options a question (А, Б, В) instead of two raise the total to 15 * 3 = 45 with
    // no errors, which takes the grade past 5. These keys end their lines with a bare line feed,
    // where the fixture's use a carriage return and a line feed.
    for (int n = 1; n <= QuestionCount; ++n)
        dir_.Write("Answer/Answer " + std::to_string(n) + ".txt", "\xC0\n\xC1\n\xC2\n");
    StartUp();
    Start();
    for (int n = 1; n <= QuestionCount; ++n) {
        Tick({1, 2, 3});
        Answer();
    }
    EXPECT_TRUE(Utf8(Form3->Memo1->Text()).ends_with("Это соответствует оценке: 7"));
    // An empty text also shows that the design-time "Memo2" was cleared and not left standing when
    // no comment fits the grade.
    EXPECT_EQ(Form3->Memo2->Text(), "");
    EXPECT_EQ(Form3->Memo2->Lines.Count(), 0);
}

TEST_F(Screens, EmptyNamesGiveTwoSpaces) {
    StartUp();
    Start();
    for (int n = 1; n <= QuestionCount; ++n) Answer();
    // The three names are joined by single spaces, so with all of them empty only the two
    // separators remain.
    EXPECT_EQ(Form3->Memo1->Lines[0], "  ");
    EXPECT_EQ(Utf8(Form3->Memo2->Text()), "Ужас! Вам вообще знакомо слово география?");
}

TEST_F(Screens, MissingPicFolder) {
    std::filesystem::remove_all(dir_.Path() / "Pic");
    StartUp();
    // The report is there before Start is called, since question 1 is loaded while the screens are
    // created.
    EXPECT_EQ(reports_,
              std::vector<std::string>{"Cannot open file \"" + dir_.HostPathOf("Pic/Pic 1.Bmp") +
                                       "\". " + geotest::testing::NoSuchFolderText() + "."});
    Start();
    EXPECT_EQ(Form2->Image1->Picture().Width, 0);
    // Start-up loads the picture first, then the text, then sets the caption. The failed picture
    // stops it, so the text and the caption keep their design values although the text file is
    // present.
    EXPECT_EQ(Form2->Memo1->Text(), "Memo1");
    EXPECT_EQ(Utf8(Form2->Label1->Caption()), "Вопрос:");
    EXPECT_EQ(TestRun.QuestionNumber, 1);
    for (int n = 1; n <= QuestionCount; ++n) {
        Tick({1});
        Answer();
        if (n < QuestionCount) {
            // One report came at start-up and each answer so far has loaded one more question
            // without a picture: after answering question 1 there are 2, after question 14 there
            // are 15.
            EXPECT_EQ(reports_.size(), static_cast<std::size_t>(n + 1));
            // For later questions the text is loaded before the picture, so it appears even though
            // the picture fails, unlike at start-up.
            EXPECT_EQ(Utf8(Form2->Memo1->Text()), QuestionShown(n + 1));
        }
    }
    // The last answer loads no further question, so the count stays at 15.
    EXPECT_EQ(reports_.size(), std::size_t{QuestionCount});
    EXPECT_TRUE(Form3->Visible());
    EXPECT_THAT(Utf8(Form3->Memo1->Text()), HasSubstr("Количество правильных ответов: 15\n"));
}

TEST_F(Screens, QuestionOneTextMissingAtStartUp) {
    std::filesystem::remove(dir_.Path() / "Question/Question 1.txt");
    StartUp();
    // Fatal, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(reports_.size(), std::size_t{1});
    EXPECT_EQ(reports_[0], "Cannot open file \"" + dir_.HostPathOf("Question/Question 1.txt") +
                               "\". " + geotest::testing::NoSuchFileText() + ".");
    // The picture is loaded before the text at start-up, so it is shown although the text is
    // missing.
    EXPECT_EQ(Form2->Image1->Picture().At(1, 1), PictureColour(1));
    EXPECT_EQ(Form2->Memo1->Text(), "Memo1");
    EXPECT_EQ(Utf8(Form2->Label1->Caption()), "Вопрос:");
}

TEST_F(Screens, MissingKeyKeepsEverythingUntilItIsThere) {
    StartUp();
    Start();
    Answer();
    Answer();
    // Removed only once question 3 is on the screen: the report that follows shows that the key is
    // read when the answer is given, not when the question is loaded.
    std::filesystem::remove(dir_.Path() / "Answer/Answer 3.txt");
    Tick({1, 4});
    Answer();
    EXPECT_EQ(reports_, std::vector<std::string>{"File not found."});
    EXPECT_EQ(TestRun.QuestionNumber, 3);
    EXPECT_TRUE(Form2->CheckBox1->Checked());
    EXPECT_TRUE(Form2->CheckBox4->Checked());
    EXPECT_EQ(Utf8(Form2->Label1->Caption()), "Вопрос: 3 из 15");
    EXPECT_EQ(Form2->Image1->Picture().At(1, 1), PictureColour(3));
    // The new key is Г alone, so of the ticks still standing on А and Г one is an error and one is
    // right. The refused answer must have added nothing, or the counts below would differ.
    dir_.Write("Answer/Answer 3.txt", "\xC3\n");
    Answer();
    EXPECT_EQ(TestRun.CorrectCount, 1);
    EXPECT_EQ(TestRun.ErrorCount, 1);
    ExpectQuestionShown(4);
}

TEST_F(Screens, MissingTextOfTheNextQuestion) {
    std::filesystem::remove(dir_.Path() / "Question/Question 5.txt");
    StartUp();
    Start();
    // Three answers without ticks lead to question 4, whose answer is the one that tries to load
    // question 5.
    for (int n = 1; n <= 3; ++n) Answer();
    Tick({1});
    Answer();
    ASSERT_EQ(reports_.size(), std::size_t{1});
    EXPECT_EQ(reports_[0], "Cannot open file \"" + dir_.HostPathOf("Question/Question 5.txt") +
                               "\". " + geotest::testing::NoSuchFileText() + ".");
    // The caption, the question number and the cleared boxes change before the text is read, so
    // they already belong to question 5 while the text and picture are still those of question 4.
    EXPECT_EQ(Utf8(Form2->Label1->Caption()), "Вопрос: 5 из 15");
    EXPECT_EQ(Utf8(Form2->Memo1->Text()), QuestionShown(4));
    EXPECT_EQ(Form2->Image1->Picture().At(1, 1), PictureColour(4));  // loading stopped before it
    EXPECT_FALSE(Form2->CheckBox1->Checked());
    EXPECT_EQ(TestRun.CorrectCount, 1);
    EXPECT_EQ(TestRun.QuestionNumber, 5);
}

TEST_F(Screens, InvalidPictureOfTheNextQuestion) {
    // Only the second byte of the signature changes; the rest of the file stays a whole,
    // well-formed picture.
    dir_.Write("Pic/Pic 6.bmp", "BA" + geotest::testing::Picture(6).substr(2));
    StartUp();
    Start();
    for (int n = 1; n <= 5; ++n) Answer();
    EXPECT_EQ(reports_, std::vector<std::string>{"Bitmap image is not valid."});
    // The text comes before the picture, so question 6 has its own text beside the picture of
    // question 5.
    EXPECT_EQ(Utf8(Form2->Memo1->Text()), QuestionShown(6));
    EXPECT_EQ(Form2->Image1->Picture().At(1, 1), PictureColour(5));
    EXPECT_EQ(Utf8(Form2->Label1->Caption()), "Вопрос: 6 из 15");
}

TEST_F(Screens, MissingKeyOfQuestionFifteenHoldsTheResults) {
    std::filesystem::remove(dir_.Path() / "Answer/Answer 15.txt");
    StartUp();
    Start();
    // The fifteenth press is refused for want of a key, so the run stays on question 15 until the
    // sixteenth press below.
    for (int n = 1; n <= QuestionCount; ++n) Answer();
    EXPECT_EQ(reports_, std::vector<std::string>{"File not found."});
    EXPECT_TRUE(Form2->Visible());
    EXPECT_FALSE(Form3->Visible());
    dir_.Write("Answer/Answer 15.txt", "\xC0\n");
    Answer();
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(Form3->Visible());
}

TEST_F(Screens, TabOrderOfEachScreen) {
    StartUp();
    const auto walk = [](const std::vector<const TControl*>& order) {
        // The walk expects the focus on order[0] and wraps round: with five controls, presses 1 to
        // 4 reach elements 1 to 4 and press 5 returns to element 0. Ending where it began also
        // shows that no control is missing from the list.
        for (std::size_t i = 1; i <= order.size(); ++i) {
            Press(Key::Tab);
            EXPECT_EQ(Focused(), order[i % order.size()]) << "after " << i << " presses of Tab";
        }
    };
    walk({Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Button1, Form1->Button2});
    Start();
    std::vector<const TControl*> order = {Form2->Button1, Form2->Memo1, Form2->Button2};
    for (const TCheckBox* box : Form2->CheckBoxes()) order.push_back(box);
    walk(order);
    // Opens the results directly, since the tab order does not depend on how the run went.
    Form3->ShowResults(BuildReport(TestRun));
    ASSERT_TRUE(WaitUntilActive(*Form3));
    walk({Form3->Memo1, Form3->Button1, Form3->Memo2});
}

TEST_F(Screens, EnterRightAfterTheQuestionScreenIsShownExits) {
    StartUp();
    Start();
    // The focus starts on the exit button, the first in the tab order, so Enter asks to exit and
    // answers nothing.
    Press(Key::Return);
    EXPECT_EQ(exits_, 1);
    EXPECT_EQ(TestRun.QuestionNumber, 1);
}

TEST_F(Screens, ExitButtonsOnEveryScreen) {
    StartUp();
    Click(*Form1->Button2);
    // The first screen still works after its exit button was clicked, because the terminator set
    // in SetUp only counts.
    Start();
    Click(*Form2->Button1);
    Form3->ShowResults(BuildReport(TestRun));
    Click(*Form3->Button1);
    EXPECT_EQ(exits_, 3);
}

TEST_F(Screens, TypedQuestionTextIsDiscardedByTheNextQuestion) {
    StartUp();
    Start();
    // The click moves the focus from the exit button into the question box, so the typed text
    // lands there.
    Click(*Form2->Memo1);
    Type("typed");
    EXPECT_THAT(Form2->Memo1->Text(), HasSubstr("typed"));
    Answer();
    ExpectQuestionShown(2);
}

// Every title, label and button text the screens show before a question is loaded or answered,
// as the pupil reads it.
TEST_F(Screens, EveryCaptionAsThePupilReadsIt) {
    geotest::testing::TempDir empty;  // no data set: the question screen keeps its design texts
    StartUp();
    const std::pair<std::string, const char*> texts[] = {
        {Form1->Caption(), "Тест по географии"},
        {Form1->Label1->Caption(), "Тест по географии"},
        {Form1->Label2->Caption(), "Мировое хозяйство"},
        {Form1->Label3->Caption(), "Фамилия:"},
        {Form1->Label4->Caption(), "Имя:"},
        {Form1->Label5->Caption(), "Отчество:"},
        {Form1->Label6->Caption(), "Желаем удачи!"},
        {Form1->Button1->Caption(), "Начать тестирование"},
        {Form1->Button2->Caption(), "Выход"},
        {Form2->Caption(), "Тест по географии"},
        {Form2->Label1->Caption(), "Вопрос:"},
        {Form2->Memo1->Text(), "Memo1"},
        {Form2->Button1->Caption(), "Выход"},
        {Form2->Button2->Caption(), "Ответить"},
        {Form3->Caption(), "Результаты теста по географии"},
        {Form3->Label1->Caption(), "Серьёзно  : - |"},
        {Form3->Label2->Caption(), "С юмором  : - )"},
        {Form3->Memo1->Text(), "Memo1"},
        {Form3->Memo2->Text(), "Memo2"},
        {Form3->Button1->Caption(), "Выход"},
    };
    for (const auto& [shown, described] : texts) EXPECT_EQ(Utf8(shown), described);
    // The boxes in their tab order: А Б in the first column, В Г in the next, and so on.
    const char* letters[] = {"А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "К"};
    // Listed by member name rather than through CheckBoxes(), so each letter is tied to a
    // particular member; the letters skip Й, which makes the tenth box К.
    const std::vector<TCheckBox*> boxes = {
        Form2->CheckBox1, Form2->CheckBox2, Form2->CheckBox3, Form2->CheckBox4, Form2->CheckBox5,
        Form2->CheckBox6, Form2->CheckBox7, Form2->CheckBox8, Form2->CheckBox9, Form2->CheckBox10};
    for (std::size_t k = 0; k < boxes.size(); ++k) EXPECT_EQ(Utf8(boxes[k]->Caption()), letters[k]);
}

TEST_F(Screens, LayoutOfTheScreens) {
    StartUp();
    EXPECT_EQ(ClientArea(*Form1), (TRect{0, 0, 360, 250}));
    EXPECT_EQ(ClientArea(*Form2), (TRect{0, 0, 824, 338}));
    EXPECT_EQ(ClientArea(*Form3), (TRect{0, 0, 377, 382}));
    EXPECT_EQ(Utf8(Form2->CheckBox10->Caption()), "К");
    // The boxes stand two to a column, columns 40 apart and rows 24 apart. CheckBox10 is three
    // columns and one row on from CheckBox3: 536 + 3 * 40 = 656 and 288 + 24 = 312.
    EXPECT_EQ(Bounds(*Form2->CheckBox10), (TRect{656, 312, 33, 17}));
    EXPECT_EQ(Bounds(*Form2->CheckBox3), (TRect{536, 288, 33, 17}));
    EXPECT_EQ(Bounds(*Form2->Image1), (TRect{496, 8, 320, 240}));
    EXPECT_EQ(Utf8(Form3->Label1->Caption()), "Серьёзно  : - |");
    EXPECT_EQ(Utf8(Form3->Label2->Caption()), "С юмором  : - )");
    EXPECT_EQ(Utf8(Form1->Caption()), "Тест по географии");
    EXPECT_EQ(Utf8(Form3->Caption()), "Результаты теста по географии");
    for (const TForm* form :
         {static_cast<TForm*>(Form1), static_cast<TForm*>(Form2), static_cast<TForm*>(Form3)}) {
        EXPECT_TRUE(HasIcon(*form));
    }
}

}  // namespace
}  // namespace geotest::screens
