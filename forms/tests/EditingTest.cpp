// Suite: what a person changes reaches the program, and only that: a memo's typing (its text in
// UTF-8 as well, with what Windows-1251 has no byte for), a tick box's click, a list's chosen
// line; the program's own changes to them run no handler. A close request asks the form first.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/Button.h"
#include "forms/CheckBox.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/ListBox.h"
#include "forms/Memo.h"
#include "forms/testing/Driver.h"

namespace geotest::forms {
namespace {

class TEditingForm : public TForm {
  public:
    TEditingForm() {
        SetBounds(10, 10, 400, 300);
        Memo = new TMemo(this, 8, 8, 200, 100, "");
        Check = new TCheckBox(this, 8, 120, 60, 17, "\xC0");  // А
        List = new TListBox(this, 216, 8, 170, 120);
    }
    TMemo* Memo;
    TCheckBox* Check;
    TListBox* List;
};

class Editing : public ::testing::Test {
  protected:
    void SetUp() override {
        Application->CreateForm(form_);
        form_->Show();
        ASSERT_TRUE(testing::WaitUntilActive(*form_));
    }
    void TearDown() override { form_->Hide(); }
    TEditingForm* form_ = nullptr;
};

TEST_F(Editing, TypingInAMemoRunsOnChangeEachTimeAndSettingItDoesNot) {
    int changes = 0;
    form_->Memo->OnChange = [&] { ++changes; };
    form_->Memo->SetText("\xC0\xC1");  // АБ
    form_->Memo->SetUnicodeText("Где?");
    testing::ProcessEvents();
    EXPECT_EQ(changes, 0);
    testing::Click(*form_->Memo);
    ASSERT_EQ(testing::Focused(), form_->Memo);
    testing::Type("\xC4\xE0");  // Да
    EXPECT_EQ(changes, 2);
    EXPECT_NE(form_->Memo->UnicodeText().find("Да"), std::string::npos)
        << form_->Memo->UnicodeText();
}

TEST_F(Editing, AMemosUnicodeTextKeepsWhatWindows1251CannotHold) {
    // Chinese, a combining accent and an emoji outside the basic plane: each comes back whole.
    const std::string text = "Столица: 北京\nе\xCC\x81\n\xF0\x9F\x8C\x8D";
    form_->Memo->SetUnicodeText(text);
    EXPECT_EQ(form_->Memo->UnicodeText(), text);
    // The Windows-1251 view of the same text has "?" for what it cannot hold, lines kept.
    EXPECT_EQ(form_->Memo->Lines.Count(), 3);
    EXPECT_EQ(form_->Memo->Lines[0].substr(0, 8), "\xD1\xF2\xEE\xEB\xE8\xF6\xE0:");
}

TEST_F(Editing, ATickBoxClickedRunsOnClickAndSettingItDoesNot) {
    std::vector<bool> seen;
    form_->Check->OnClick = [&] { seen.push_back(form_->Check->Checked()); };
    form_->Check->SetChecked(true);
    form_->Check->SetChecked(false);
    testing::ProcessEvents();
    EXPECT_TRUE(seen.empty());
    testing::Click(*form_->Check);
    testing::Click(*form_->Check);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(Editing, AListsLineChosenByAPersonRunsOnSelect) {
    TListBox& list = *form_->List;
    std::vector<int> chosen;
    list.OnSelect = [&] { chosen.push_back(list.ItemIndex()); };
    list.SetItems({"Question/Question 3.txt: ошибка", "Pic/Pic 4.bmp: 北京", "третья"});
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(1), "Pic/Pic 4.bmp: 北京");
    EXPECT_EQ(list.Item(3), "");
    EXPECT_EQ(list.ItemIndex(), -1);
    list.SetItemIndex(2);
    EXPECT_EQ(list.ItemIndex(), 2);
    testing::ProcessEvents();
    EXPECT_TRUE(chosen.empty()) << "the program's own choice";

    testing::ClickItem(list, 1);
    ASSERT_EQ(testing::Focused(), &list);
    testing::Press(testing::Key::Down);
    EXPECT_EQ(chosen, (std::vector<int>{1, 2}));

    list.SetItems({"одна"});
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.ItemIndex(), -1) << "new lines, none chosen";
    EXPECT_EQ(chosen.size(), 2u);
}

// A line longer than the list is wide is drawn whole, over several rows of the list's width.
TEST_F(Editing, AListsLongLineWrapsOntoRowsOfItsOwn) {
    TListBox& list = *form_->List;
    std::string longLine = "ошибка: Question/Question 3.txt:";
    for (int i = 0; i < 12; ++i) longLine += " слово";
    list.SetItems({"коротко", longLine, "тоже коротко"});
    testing::ProcessEvents();
    const TRect shortRow = testing::ItemBounds(list, 0), longRow = testing::ItemBounds(list, 1);
    const TRect box = testing::Bounds(list);
    EXPECT_GE(longRow.Height, 2 * shortRow.Height) << shortRow.Height << " " << longRow.Height;
    EXPECT_LE(longRow.Width, box.Width);
    EXPECT_EQ(testing::ItemBounds(list, 2).Top, longRow.Top + longRow.Height);
}

// A button's caption changed is the one shown, as a question's mark in the editor's buttons.
TEST_F(Editing, AButtonShowsItsNewCaption) {
    auto* button = new TButton(form_, 8, 160, 60, 25, "3");
    EXPECT_EQ(testing::ShownCaption(*button), "3");
    button->SetCaption("3 !");
    EXPECT_EQ(button->Caption(), "3 !");
    EXPECT_EQ(testing::ShownCaption(*button), "3 !");
    EXPECT_EQ(testing::ShownCaption(*form_->Check), "\xC0");
}

// A file dropped on a picture area that takes files reaches its handler with its whole path; a
// failure in the handler is reported as any handler's is.
TEST_F(Editing, APictureAreaTakesAFileDroppedOnIt) {
    auto* area = new TImage(form_, 200, 160, 64, 48);
    std::vector<std::string> dropped;
    area->AcceptFiles([&](const std::string& path) { dropped.push_back(path); });
    const std::string path = "/tmp/Фото класса/карта мира.jpg";
    testing::DropFile(*area, path);
    EXPECT_EQ(dropped, std::vector<std::string>{path});

    std::vector<std::string> reported;
    Application->SetErrorReporter([&](const std::string& text) { reported.push_back(text); });
    area->AcceptFiles([](const std::string&) { throw std::runtime_error("no"); });
    testing::DropFile(*area, path);
    Application->SetErrorReporter(nullptr);
    EXPECT_EQ(reported.size(), 1u);
}

// A picture set is drawn when events are next delivered, or at once when its area is repainted:
// what a handler shows before a longer step is on screen during that step.
TEST_F(Editing, ARepaintedPictureIsDrawnAtOnce) {
    auto* area = new TImage(form_, 200, 160, 64, 48);
    testing::ProcessEvents();
    const auto picture = std::make_shared<const TBitmap>(
        TBitmap{64, 48, std::vector<std::uint32_t>(64 * 48, 0xFF102030u)});
    EXPECT_EQ(testing::DrawnDuring(*area, [&] { area->SetPicture(picture); }), 0);
    EXPECT_EQ(testing::DrawnDuring(*area, [&] { area->Repaint(); }), 1);
    EXPECT_EQ(testing::DrawnDuring(*area, [] { testing::ProcessEvents(); }), 0)
        << "drawn again when events came";
    area->SetPicture(std::make_shared<const TBitmap>());
    EXPECT_EQ(testing::DrawnDuring(*area, [] { testing::ProcessEvents(); }), 1)
        << "a picture set is drawn when events come";
}

// A disabled button is shown so and takes no click; enabled again, it does.
TEST_F(Editing, ADisabledButtonTakesNoClick) {
    int clicks = 0;
    auto* button = new TButton(form_, 8, 160, 60, 25, "OK");
    button->OnClick = [&] { ++clicks; };
    EXPECT_TRUE(button->Enabled());
    button->SetEnabled(false);
    EXPECT_FALSE(button->Enabled());
    testing::Click(*button);
    EXPECT_EQ(clicks, 0);
    button->SetEnabled(true);
    testing::Click(*button);
    EXPECT_EQ(clicks, 1);
}

// A chord runs its handler wherever the focus is, in a memo too, and once a press.
TEST_F(Editing, AShortcutRunsWhereverTheFocusIs) {
    std::vector<std::string> ran;
    form_->AddShortcut("Ctrl+S", [&] { ran.push_back("S"); });
    form_->AddShortcut("Ctrl+PgDown", [&] { ran.push_back("PgDown"); });
    testing::Click(*form_->Memo);
    ASSERT_EQ(testing::Focused(), form_->Memo);
    testing::PressShortcut("Ctrl+S");
    testing::PressShortcut("Ctrl+PgDown");
    testing::Click(*form_->List);
    testing::PressShortcut("Ctrl+S");
    EXPECT_EQ(ran, (std::vector<std::string>{"S", "PgDown", "S"}));
    EXPECT_EQ(form_->Memo->UnicodeText(), "") << "the memo took no key of them";
}

// A close request asks the form first: refused, the window
// stays shown; a failure in the question is reported and keeps it too; allowed, it closes.
TEST_F(Editing, ACloseRequestAsksTheFormFirst) {
    std::vector<std::string> reported;
    Application->SetErrorReporter([&](const std::string& text) { reported.push_back(text); });
    int asked = 0;
    form_->OnCloseQuery = [&] {
        ++asked;
        if (asked == 2) throw std::runtime_error("no disk");
        return asked == 3;
    };
    testing::RequestClose(*form_);
    EXPECT_TRUE(form_->Visible());
    testing::RequestClose(*form_);
    EXPECT_TRUE(form_->Visible());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("no disk"), std::string::npos) << reported[0];
    testing::RequestClose(*form_);
    EXPECT_FALSE(form_->Visible());
    EXPECT_EQ(asked, 3);
    Application->SetErrorReporter(nullptr);
}

}  // namespace
}  // namespace geotest::forms
