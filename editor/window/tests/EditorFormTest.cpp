// Suite: the editor's window as a teacher uses it, through the forms' driver: a question shown as
// the pupil sees it, typing and ticking reaching the set, the findings listed as check words them
// and leading to their question, a save writing the change, refusing on an error and a character
// Windows-1251 has no byte for, and closing asking about what is unsaved.
#include "editor/window/EditorForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/Check.h"
#include "editor/NewSet.h"
#include "forms/Application.h"
#include "forms/testing/Driver.h"
#include "platform/Cp1251.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "platform/PictureFiles.h"
#include "screens/Unit2.h"
#include "testing/Sample.h"
#include "testing/Slurp.h"
#include "testing/SolidBitmap.h"
#include "testing/TempDir.h"

namespace geotest::editor {
namespace {

namespace fs = std::filesystem;
using forms::Application;
using forms::TAnswer;
using testing::Slurp;
using testing::TempDir;

// The lines of the findings list.
std::vector<std::string> Lines(const forms::TListBox& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Item(i));
    return lines;
}

class EditorWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::CopySample(dir_);
        Application->SetErrorReporter([this](const std::string& text) { said_.push_back(text); });
    }
    void TearDown() override {
        if (form_ != nullptr) {
            form_->OnCloseQuery = nullptr;
            form_->Hide();
        }
        Application->SetErrorReporter(nullptr);
        Application->SetAnswerer(nullptr);
    }
    // The window on the set in dir_, shown.
    TEditorForm& Open() {
        Application->CreateForm(form_);
        form_->Show();
        EXPECT_TRUE(forms::testing::WaitUntilActive(*form_));
        return *form_;
    }
    std::string Key(int n) const {
        return Slurp(dir_.Path() / ("Answer/Answer " + std::to_string(n) + ".txt"));
    }
    std::string Text(int n) const {
        return Slurp(dir_.Path() / ("Question/Question " + std::to_string(n) + ".txt"));
    }

    TempDir dir_;
    TEditorForm* form_ = nullptr;
    std::vector<std::string> said_;
};

TEST_F(EditorWindow, ShowsEachQuestionAsThePupilsScreenDoes) {
    TEditorForm& form = Open();
    EditedSet sample = EditedSet::Open();
    for (const int n : {1, 3, 15}) {
        SCOPED_TRACE(n);
        if (n != 1) forms::testing::Click(*form.QuestionButtons[static_cast<std::size_t>(n - 1)]);
        EXPECT_EQ(form.Current(), n);
        EXPECT_EQ(form.TextMemo->UnicodeText(), sample.Question(n).Text);
        EXPECT_EQ(form.QuestionLabel->Caption(), Utf8ToCp1251("Вопрос " + std::to_string(n)));
        for (int k = 0; k < OptionCount; ++k)
            EXPECT_EQ(form.TickBoxes[static_cast<std::size_t>(k)]->Checked(),
                      sample.Question(n).Ticks[k])
                << k;
        // The top-left part of the picture, at the pupil's area size.
        EXPECT_EQ(form.Picture->Width(), PictureAreaWidth);
        EXPECT_GT(form.Picture->Picture().Width, 0);
    }
    EXPECT_EQ(Lines(*form.FindingsList),
              std::vector<std::string>{"Ошибок и замечаний нет: тест можно проводить."});
    EXPECT_TRUE(said_.empty());
}

// The picture shown is what the pupil's program shows for the file: the top-left part of a larger
// one, nothing for one missing or one that cannot be read (the findings say why).
TEST_F(EditorWindow, ShowsThePictureThePupilsProgramShows) {
    dir_.Write("Pic/Pic 2.bmp", testing::SolidBitmap(400, 300, 0x30A050u));
    fs::remove(dir_.Path() / "Pic/Pic 3.bmp");
    dir_.Write("Pic/Pic 4.bmp", "not a picture");
    TEditorForm& form = Open();
    for (const int n : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(n);
        forms::testing::Click(*form.QuestionButtons[static_cast<std::size_t>(n - 1)]);
        const TBitmap& shown = form.Picture->Picture();
        if (n == 3 || n == 4) {
            EXPECT_EQ(shown.Width, 0);
            continue;
        }
        const TBitmap pupils = LoadBitmapFile(PicturePath(n), PictureAreaWidth, PictureAreaHeight);
        ASSERT_EQ(shown.Width, PictureAreaWidth);
        EXPECT_EQ(shown.Height, PictureAreaHeight);
        EXPECT_EQ(shown.Pixels, pupils.Pixels);
        if (n == 2) {
            EXPECT_EQ(shown.Pixels[0], 0xFF30A050u);
        }
    }
}

// The question's text box, picture area and tick boxes lie as on the pupil's question screen,
// moved together, at the same sizes; no control lies on another.
TEST_F(EditorWindow, LaysTheQuestionOutAsThePupilsScreenDoes) {
    TEditorForm& form = Open();
    const screens::TForm2 pupil;
    using forms::testing::Bounds;
    const forms::TRect memo = Bounds(*form.TextMemo), pupilMemo = Bounds(*pupil.Memo1);
    const int dx = memo.Left - pupilMemo.Left, dy = memo.Top - pupilMemo.Top;
    const auto moved = [&](forms::TRect r) {
        r.Left += dx;
        r.Top += dy;
        return r;
    };
    EXPECT_EQ(memo, moved(pupilMemo));
    EXPECT_EQ(Bounds(*form.Picture), moved(Bounds(*pupil.Image1)));
    const auto boxes = pupil.CheckBoxes();
    for (std::size_t k = 0; k < boxes.size(); ++k)
        EXPECT_EQ(Bounds(*form.TickBoxes[k]), moved(Bounds(*boxes[k]))) << k;

    const auto& controls = form.Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const forms::TRect a = Bounds(*controls[i]);
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const forms::TRect b = Bounds(*controls[j]);
            const bool apart = a.Left + a.Width <= b.Left || b.Left + b.Width <= a.Left ||
                               a.Top + a.Height <= b.Top || b.Top + b.Height <= a.Top;
            EXPECT_TRUE(apart) << i << " and " << j << " overlap";
        }
    }
}

TEST_F(EditorWindow, TypingAndTickingAreSavedAndNothingElseIsWritten) {
    const std::string key4 = Key(4), text2 = Text(2);
    TEditorForm& form = Open();
    forms::testing::Click(*form.QuestionButtons[2]);
    forms::testing::Click(*form.TextMemo);
    forms::testing::TypeUnicode("Ещё");
    for (auto* box : form.TickBoxes) {
        if (box->Checked()) forms::testing::Click(*box);
    }
    forms::testing::Click(*form.TickBoxes[9]);  // К alone
    EXPECT_TRUE(form.Set().Question(3).TextChanged);
    EXPECT_TRUE(form.Set().Question(3).KeyChanged);
    forms::testing::Click(*form.SaveButton);
    EXPECT_TRUE(said_.empty()) << said_[0];
    EXPECT_EQ(Key(3), "\xCA\r\n");
    EXPECT_NE(Text(3).find(Utf8ToCp1251("Ещё")), std::string::npos);
    EXPECT_EQ(Key(4), key4);
    EXPECT_EQ(Text(2), text2);
    EXPECT_FALSE(form.Set().Changed()) << "saved: nothing left to save";
    EXPECT_EQ(form.Current(), 3);
}

TEST_F(EditorWindow, AFindingNamesItsQuestionAndChoosingItGoesThere) {
    fs::remove(dir_.Path() / "Pic/Pic 4.bmp");
    TEditorForm& form = Open();
    const std::vector<std::string> lines = Lines(*form.FindingsList);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("ошибка: Pic/Pic 4.bmp: ", 0), 0u) << lines[0];
    EXPECT_EQ(form.QuestionButtons[3]->Caption(), "4 !");
    EXPECT_EQ(form.QuestionButtons[2]->Caption(), "3");
    forms::testing::ClickItem(*form.FindingsList, 0);
    EXPECT_EQ(form.Current(), 4);

    // And a save is refused, said so, nothing written.
    forms::testing::Click(*form.TickBoxes[0]);
    const std::string key4 = Key(4);
    EXPECT_FALSE(form.Save());
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_NE(said_[0].find(Utf8ToCp1251("в тесте есть ошибки")), std::string::npos);
    EXPECT_EQ(Key(4), key4);
}

TEST_F(EditorWindow, ACharacterWithoutAByteIsNamedAsTypedAndStopsTheSave) {
    TEditorForm& form = Open();
    forms::testing::Click(*form.QuestionButtons[1]);
    forms::testing::Click(*form.TextMemo);
    const std::string before = Text(2);
    forms::testing::TypeUnicode("北");
    // Where the click put the caret: the line and the place in it, counted in characters.
    const std::string text = form.TextMemo->UnicodeText();
    const std::size_t at = text.find("北");
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t lineStart =
        text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    const int line = 1 + static_cast<int>(std::count(
                             text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    int column = 1;
    for (std::size_t i = lineStart; i < at; ++i)
        column += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    const std::vector<std::string> lines = Lines(*form.FindingsList);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "ошибка: Question/Question 2.txt: знака «北» (строка " + std::to_string(line) +
                  ", знак " + std::to_string(column) +
                  ") нет в кодировке Windows-1251, в которой тест хранится: замените его");
    EXPECT_EQ(form.QuestionButtons[1]->Caption(), "[2 !]");
    EXPECT_FALSE(form.Save());
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_NE(said_[0].find("Windows-1251"), std::string::npos);
    EXPECT_EQ(Text(2), before);
}

TEST_F(EditorWindow, TheKeyboardMovesBetweenQuestionsAndSaves) {
    TEditorForm& form = Open();
    forms::testing::Click(*form.TextMemo);
    forms::testing::PressShortcut("Ctrl+PgUp");
    EXPECT_EQ(form.Current(), 1) << "nothing before the first";
    for (int n = 2; n <= QuestionCount; ++n) {
        forms::testing::PressShortcut("Ctrl+PgDown");
        EXPECT_EQ(form.Current(), n);
    }
    forms::testing::PressShortcut("Ctrl+PgDown");
    EXPECT_EQ(form.Current(), QuestionCount) << "nothing after the last";
    forms::testing::PressShortcut("Ctrl+PgUp");
    EXPECT_EQ(form.Current(), QuestionCount - 1);
    forms::testing::Click(*form.TickBoxes[9]);
    const std::string key = Key(QuestionCount - 1);
    forms::testing::PressShortcut("Ctrl+S");
    EXPECT_NE(Key(QuestionCount - 1), key);
    EXPECT_FALSE(form.Set().Changed());
    EXPECT_TRUE(said_.empty());
}

// A photo chosen in the file dialog is shown fitted at once and saved as the set's bitmap; one
// that cannot be used is refused with build's reason and the picture stays; Отмена changes
// nothing.
TEST_F(EditorWindow, APictureChosenIsShownFittedAndSaved) {
    TBitmap photo{640, 480, std::vector<std::uint32_t>(640 * 480, 0xFF2040C0u)};
    dir_.Write("photo.png", EncodePng(photo));
    dir_.Write("broken.png", "not a picture");
    const std::string before = Slurp(dir_.Path() / "Pic/Pic 6.bmp");
    TEditorForm& form = Open();
    forms::testing::Click(*form.QuestionButtons[5]);
    std::vector<std::string> asked;
    std::optional<std::string> answer;
    Application->SetFileChooser([&](const std::string& caption) {
        asked.push_back(caption);
        return answer;
    });
    forms::testing::Click(*form.PictureButton);
    EXPECT_EQ(asked, std::vector<std::string>{Utf8ToCp1251("Рисунок к вопросу 6")});
    EXPECT_FALSE(form.Set().Changed()) << "Отмена";

    answer = dir_.HostPathOf("broken.png");
    const TBitmap shown = form.Picture->Picture();
    forms::testing::Click(*form.PictureButton);
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_EQ(said_[0].rfind(Utf8ToCp1251("Рисунок не взят: "), 0), 0u) << said_[0];
    EXPECT_EQ(form.Picture->Picture().Pixels, shown.Pixels);
    EXPECT_FALSE(form.Set().Changed());

    answer = dir_.HostPathOf("photo.png");
    forms::testing::Click(*form.PictureButton);
    // Fitted to the area's width: 320 x 240, the photo's colour from the top-left corner.
    EXPECT_EQ(form.Picture->Picture().Width, PictureAreaWidth);
    EXPECT_EQ(form.Picture->Picture().Pixels[0], 0xFF2040C0u);
    forms::testing::PressShortcut("Ctrl+S");
    EXPECT_EQ(said_.size(), 1u);
    EXPECT_NE(Slurp(dir_.Path() / "Pic/Pic 6.bmp"), before);
    TBitmap saved;
    std::string why;
    ASSERT_TRUE(ReadPictureFile(dir_.Path() / "Pic/Pic 6.bmp", saved, why)) << why;
    EXPECT_EQ(saved.Width, PictureAreaWidth);
    EXPECT_EQ(saved.Height, PictureAreaHeight);
}

// A file dropped on the picture is taken as one chosen in the dialog; one that cannot be used is
// refused with build's reason.
TEST_F(EditorWindow, APictureDroppedIsTakenAsOneChosen) {
    TBitmap photo{400, 300, std::vector<std::uint32_t>(400 * 300, 0xFF30A050u)};
    dir_.Write("снимок.png", EncodePng(photo));
    dir_.Write("broken.jpg", "not a picture");
    TEditorForm& form = Open();
    forms::testing::Click(*form.QuestionButtons[6]);
    forms::testing::DropFile(*form.Picture, dir_.HostPathOf("broken.jpg"));
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_EQ(said_[0].rfind(Utf8ToCp1251("Рисунок не взят: "), 0), 0u) << said_[0];
    EXPECT_FALSE(form.Set().Changed());
    forms::testing::DropFile(*form.Picture, dir_.HostPathOf("снимок.png"));
    EXPECT_EQ(said_.size(), 1u);
    ASSERT_NE(form.Set().Question(7).ImportedPicture, nullptr);
    EXPECT_EQ(form.Set().Question(7).ImportedPicture->Width, PictureAreaWidth);
    EXPECT_EQ(form.Picture->Picture().Pixels[0], 0xFF30A050u);
    EXPECT_EQ(form.Set().Question(6).ImportedPicture, nullptr) << "only the question shown";
}

// A picture taken is on screen as soon as it is fitted, before the whole set is checked again
// with it: the teacher does not wait on the check to see the photo.
TEST_F(EditorWindow, APictureTakenIsDrawnBeforeTheFindingsFollow) {
    TBitmap photo{400, 300, std::vector<std::uint32_t>(400 * 300, 0xFF30A050u)};
    dir_.Write("photo.png", EncodePng(photo));
    fs::remove(dir_.Path() / "Pic/Pic 6.bmp");
    TEditorForm& form = Open();
    forms::testing::Click(*form.QuestionButtons[5]);
    forms::testing::ProcessEvents();
    const std::vector<std::string> missing = Lines(*form.FindingsList);
    std::vector<std::string> listedWhenDrawn;
    std::uint32_t drawnCorner = 0;
    const int drawn = forms::testing::DrawnDuring(
        *form.Picture, [&] { form.TakePicture(dir_.HostPathOf("photo.png")); },
        [&] {
            if (!listedWhenDrawn.empty()) return;
            listedWhenDrawn = Lines(*form.FindingsList);
            drawnCorner = form.Picture->Picture().Pixels.at(0);
        });
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(drawnCorner, 0xFF30A050u);
    EXPECT_EQ(listedWhenDrawn, missing);
    EXPECT_NE(Lines(*form.FindingsList), missing) << "the missing picture is still listed";
}

// Closing with a change: Отмена stays, Нет leaves the files as they were, Да saves first.
TEST_F(EditorWindow, ClosingWithAChangeAsksWhetherToSaveIt) {
    const std::string key5 = Key(5);
    TEditorForm& form = Open();
    forms::testing::Click(*form.QuestionButtons[4]);
    forms::testing::Click(*form.TickBoxes[9]);
    std::vector<std::string> asked;
    TAnswer answer = TAnswer::Cancel;
    Application->SetAnswerer([&](const std::string& text) {
        asked.push_back(text);
        return answer;
    });
    forms::testing::RequestClose(form);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(asked, std::vector<std::string>{Utf8ToCp1251("Сохранить изменения?")});
    EXPECT_EQ(Key(5), key5);

    answer = TAnswer::Yes;
    forms::testing::RequestClose(form);
    EXPECT_FALSE(form.Visible());
    EXPECT_NE(Key(5), key5);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(EditorWindow, ClosingWithNoLeavesTheFilesAndUnchangedAsksNothing) {
    const std::string key5 = Key(5);
    TEditorForm& form = Open();
    std::vector<std::string> asked;
    Application->SetAnswerer([&](const std::string& text) {
        asked.push_back(text);
        return TAnswer::No;
    });
    EXPECT_TRUE(form.MayClose());
    EXPECT_TRUE(asked.empty()) << "nothing changed, nothing asked";
    forms::testing::Click(*form.QuestionButtons[4]);
    forms::testing::Click(*form.TickBoxes[9]);
    forms::testing::RequestClose(form);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(Key(5), key5);
}

// The current question's button is marked, with its finding's mark inside.
TEST_F(EditorWindow, TheCurrentQuestionsButtonIsMarked) {
    fs::remove(dir_.Path() / "Pic/Pic 3.bmp");
    TEditorForm& form = Open();
    const auto captions = [&] {
        std::vector<std::string> shown;
        for (auto* button : form.QuestionButtons) shown.push_back(button->Caption());
        return shown;
    };
    std::vector<std::string> want{"[1]", "2", "3 !"};
    for (int n = 4; n <= QuestionCount; ++n) want.push_back(std::to_string(n));
    EXPECT_EQ(captions(), want);
    forms::testing::Click(*form.QuestionButtons[2]);
    want[0] = "1";
    want[2] = "[3 !]";
    EXPECT_EQ(captions(), want);
    // The shown captions too, not only the model's.
    EXPECT_EQ(forms::testing::ShownCaption(*form.QuestionButtons[2]), "[3 !]");
    forms::testing::PressShortcut("Ctrl+PgDown");
    want[2] = "3 !";
    want[3] = "[4]";
    EXPECT_EQ(captions(), want);
}

// «Как увидит ученик» shows the pupil's screen with the unsaved change: the one the pupil's
// program draws once it is saved. It follows the teacher to the next question, and what the
// program would say of a broken question is said.
TEST_F(EditorWindow, ThePupilsViewShowsTheUnsavedQuestionAsThePupilsProgramWill) {
    TEditorForm& form = Open();
    forms::testing::Click(*form.QuestionButtons[2]);
    forms::testing::Click(*form.TextMemo);
    forms::testing::PressShortcut("Ctrl+PgUp");  // to 2 and back: the caret at the start
    forms::testing::PressShortcut("Ctrl+PgDown");
    forms::testing::TypeUnicode("Новая строка\n");
    forms::testing::Click(*form.PupilViewButton);
    TPupilViewForm* view = form.PupilView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Visible());
    EXPECT_EQ(view->Caption(), Utf8ToCp1251("Как увидит ученик: вопрос 3"));
    const TBitmap shown = view->Screen->Picture();
    EXPECT_TRUE(said_.empty()) << said_[0];
    {
        screens::TForm2 pupil;
        pupil.Show();
        EXPECT_EQ(forms::testing::ClientArea(*view), forms::testing::ClientArea(pupil))
            << "the window is the pupil's window's size";
    }

    const auto drawnByThePupilsProgram = [](int n) {
        screens::TForm2 pupil;
        pupil.ShowQuestion(n);
        return pupil.Snapshot();
    };
    EXPECT_FALSE(drawnByThePupilsProgram(3).Pixels == shown.Pixels)
        << "the change is not saved yet";
    const std::string question4 = Text(4);
    ASSERT_TRUE(form.Save()) << said_[0];
    const TBitmap saved = drawnByThePupilsProgram(3);
    EXPECT_EQ(saved.Width, shown.Width);
    EXPECT_TRUE(saved.Pixels == shown.Pixels);

    fs::remove(dir_.Path() / "Pic/Pic 4.bmp");
    forms::testing::PressShortcut("Ctrl+PgDown");
    EXPECT_EQ(view->Caption(), Utf8ToCp1251("Как увидит ученик: вопрос 4"));
    ASSERT_FALSE(said_.empty()) << "the pupil's program's error box for the missing picture";
    EXPECT_NE(said_.back().find("Pic 4.bmp"), std::string::npos) << said_.back();
    EXPECT_EQ(Text(4), question4);

    // Typing with the view open redraws it.
    const TBitmap before = view->Screen->Picture();
    forms::testing::Click(*form.TextMemo);
    forms::testing::TypeUnicode("Ещё строка\n");
    EXPECT_FALSE(view->Screen->Picture().Pixels == before.Pixels) << "the view follows the text";
}

class EditorFolders : public EditorWindow {
  protected:
    // A copy of the sample in a folder beside, its question 1's text changed.
    fs::path OtherSet() {
        const fs::path other = dir_.Path() / FsPath("другой тест");
        fs::create_directory(other);
        for (const std::string_view name : DataSetFolderNames)
            fs::copy(testing::kSample / std::string(name), other / std::string(name),
                     fs::copy_options::recursive);
        dir_.Write("другой тест/Question/Question 1.txt", Utf8ToCp1251("Другой вопрос\r\n"));
        return other;
    }
    void Choose(std::optional<std::string> folder) {
        Application->SetFileChooser([this, folder](const std::string& caption) {
            asked_.push_back(caption);
            return folder;
        });
    }
    std::vector<std::string> asked_;
};

// «Открыть…» takes the chosen folder's set in place of the first, whose lock it lets go; Отмена
// in the dialog changes nothing.
TEST_F(EditorFolders, OpenTakesAnotherFoldersSetAndLetsTheFirstGo) {
    const fs::path other = OtherSet();
    TEditorForm& form = Open();
    EXPECT_FALSE(form.NewTestButton->Enabled()) << "the folder holds a set";
    forms::testing::Click(*form.QuestionButtons[4]);

    Choose(std::nullopt);
    forms::testing::Click(*form.OpenButton);
    EXPECT_EQ(asked_, std::vector<std::string>{Utf8ToCp1251("Папка теста")});
    EXPECT_EQ(form.Current(), 5);
    EXPECT_EQ(SetFolder::Take(dir_.Path()).Access(), FolderAccess::Busy);

    Choose(HostPathOf(other));
    forms::testing::Click(*form.OpenButton);
    EXPECT_TRUE(said_.empty()) << said_[0];
    EXPECT_EQ(form.Current(), 1);
    EXPECT_EQ(form.TextMemo->UnicodeText(), "Другой вопрос");
    EXPECT_NE(form.Caption().find(Utf8ToCp1251(HostPathOf(other))), std::string::npos)
        << form.Caption();
    EXPECT_EQ(SetFolder::Take(dir_.Path()).Access(), FolderAccess::Writable) << "let go";
    EXPECT_EQ(SetFolder::Take(other).Access(), FolderAccess::Busy) << "held";
    // A save goes to the set now open.
    forms::testing::Click(*form.TickBoxes[9]);
    const std::string key1 = Key(1);
    forms::testing::PressShortcut("Ctrl+S");
    EXPECT_EQ(Key(1), key1);
    EXPECT_NE(Slurp(other / "Answer/Answer 1.txt"), key1);
    // The same folder again: its own lock does not make it busy.
    forms::testing::Click(*form.OpenButton);
    EXPECT_EQ(form.AccessLabel->Caption(), "");
    forms::testing::Click(*form.TickBoxes[8]);
    EXPECT_TRUE(form.Save());
    EXPECT_TRUE(said_.empty()) << said_[0];
}

// With unsaved changes it asks first: Отмена stays with them, Нет drops them and opens the other.
// A folder that cannot be entered is said so and the set stays.
TEST_F(EditorFolders, OpenAsksAboutUnsavedChangesFirst) {
    const fs::path other = OtherSet();
    const std::string key1 = Key(1);
    TEditorForm& form = Open();
    forms::testing::Click(*form.TickBoxes[9]);
    TAnswer answer = TAnswer::Cancel;
    std::vector<std::string> questions;
    Application->SetAnswerer([&](const std::string& text) {
        questions.push_back(text);
        return answer;
    });
    Choose(HostPathOf(other));
    forms::testing::Click(*form.OpenButton);
    EXPECT_EQ(questions, std::vector<std::string>{Utf8ToCp1251("Сохранить изменения?")});
    EXPECT_TRUE(form.Set().Changed());
    EXPECT_NE(form.TextMemo->UnicodeText(), "Другой вопрос");

    Choose(HostPathOf(dir_.Path() / FsPath("нет такой папки")));
    answer = TAnswer::No;
    forms::testing::Click(*form.OpenButton);
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_EQ(said_[0].rfind(Utf8ToCp1251("Папка не открыта: "), 0), 0u) << said_[0];
    EXPECT_EQ(SetFolder::Take(dir_.Path()).Access(), FolderAccess::Busy) << "still held";

    Choose(HostPathOf(other));
    forms::testing::Click(*form.OpenButton);
    EXPECT_EQ(form.TextMemo->UnicodeText(), "Другой вопрос");
    EXPECT_FALSE(form.Set().Changed());
    EXPECT_EQ(Key(1), key1) << "Нет: not saved";
}

// A folder without a set opens as fifteen empty questions and offers «Новый тест…»: Да starts
// from a copy of the sample, Нет from empty questions again, Отмена keeps what is there. Nothing
// is written until the save, which makes a set check passes.
TEST_F(EditorFolders, AFolderWithoutASetOffersANewTest) {
    const fs::path empty = dir_.Path() / FsPath("пусто");
    fs::create_directory(empty);
    std::string why;
    ASSERT_TRUE(EnterFolder(HostPathOf(empty), why)) << why;
    TEditorForm& form = Open();
    EXPECT_TRUE(form.NewTestButton->Enabled());
    EXPECT_NE(form.AccessLabel->Caption().find(Utf8ToCp1251("теста нет")), std::string::npos);
    for (int n = 1; n <= QuestionCount; ++n) EXPECT_EQ(form.Set().Question(n).Text, "") << n;
    EXPECT_NE(form.QuestionButtons[1]->Caption().find('!'), std::string::npos);

    TAnswer answer = TAnswer::Yes;
    Application->SetAnswerer([&](const std::string&) { return answer; });
    forms::testing::Click(*form.NewTestButton);
    ASSERT_EQ(said_.size(), 1u) << "no sample known";
    EXPECT_EQ(said_[0], Utf8ToCp1251("Пример не взят: пример не установлен вместе с редактором."));
    EXPECT_FALSE(form.Set().Changed());

    form.SampleFolder = testing::kSample;
    forms::testing::Click(*form.NewTestButton);
    EXPECT_EQ(said_.size(), 1u);
    EXPECT_FALSE(HoldsSet(empty)) << "nothing written before the save";
    EXPECT_EQ(Lines(*form.FindingsList),
              std::vector<std::string>{"Ошибок и замечаний нет: тест можно проводить."});
    answer = TAnswer::Cancel;
    forms::testing::Click(*form.NewTestButton);
    EXPECT_TRUE(form.Set().Changed()) << "Отмена keeps the copy";
    answer = TAnswer::No;
    forms::testing::Click(*form.NewTestButton);
    EXPECT_FALSE(form.Set().Changed()) << "Нет: empty questions again";
    answer = TAnswer::Yes;
    forms::testing::Click(*form.QuestionButtons[4]);
    forms::testing::Click(*form.NewTestButton);
    EXPECT_EQ(form.Current(), 1) << "a new test starts at its first question";

    forms::testing::PressShortcut("Ctrl+S");
    EXPECT_EQ(said_.size(), 1u);
    EXPECT_FALSE(form.NewTestButton->Enabled()) << "a set now";
    const EditedSet sample = [] {
        testing::TempDir copy;
        testing::CopySample(copy);
        return EditedSet::Open();
    }();
    for (int n = 1; n <= QuestionCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(form.Set().Question(n).Text, sample.Question(n).Text);
        EXPECT_EQ(form.Set().Question(n).Ticks, sample.Question(n).Ticks);
        TBitmap mine, theirs;
        // Each as the program finds it (the sample's "Pic 1.Bmp" among them).
        const auto found = [&](const fs::path& set) {
            return FsPath(ResolveFormedPathIn(HostPathOf(set), PicturePath(n)).HostPath);
        };
        ASSERT_TRUE(ReadPictureFile(found(empty), mine, why)) << why;
        ASSERT_TRUE(ReadPictureFile(found(testing::kSample), theirs, why)) << why;
        EXPECT_EQ(mine.Pixels, theirs.Pixels);
    }
    const auto findings = check::CheckDataSetIn(empty);
    ASSERT_TRUE(findings.has_value());
    for (const check::Finding& finding : *findings)
        EXPECT_EQ(finding.Level, check::Severity::Ok) << finding.File;
}

// «Сохранить как текст…» writes the source and its pictures into the chosen folder and says
// where; a folder that holds them already is refused, as is a text the source would not give
// back, with one reason for its question.
TEST_F(EditorFolders, SaveAsTextWritesTheSourceAndSaysWhere) {
    const fs::path out = dir_.Path() / FsPath("как текст");
    fs::create_directory(out);
    TEditorForm& form = Open();
    Choose(HostPathOf(out));
    forms::testing::Click(*form.SaveAsTextButton);
    EXPECT_TRUE(said_.empty()) << said_[0];
    EXPECT_EQ(asked_, std::vector<std::string>{Utf8ToCp1251("Папка для теста в виде текста")});
    EXPECT_EQ(form.StatusLabel->Caption(),
              Utf8ToCp1251("Сохранено как текст: " + HostPathOf(out / FsPath("тест.txt"))));
    EXPECT_TRUE(fs::is_regular_file(out / "pictures/15.bmp"));
    const std::string source = Slurp(out / FsPath("тест.txt"));

    forms::testing::Click(*form.SaveAsTextButton);
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_EQ(said_[0], Utf8ToCp1251("Тест не сохранён как текст: в папке уже есть «тест.txt» или "
                                     "«pictures»; выберите другую папку."));
    EXPECT_EQ(Slurp(out / FsPath("тест.txt")), source);

    forms::testing::Click(*form.QuestionButtons[3]);
    forms::testing::Click(*form.TextMemo);
    forms::testing::PressShortcut("Ctrl+PgUp");  // the caret at the text's start
    forms::testing::PressShortcut("Ctrl+PgDown");
    forms::testing::TypeUnicode("Вопрос 4\n");
    fs::remove_all(out);
    fs::create_directory(out);
    forms::testing::Click(*form.SaveAsTextButton);
    ASSERT_EQ(said_.size(), 2u);
    EXPECT_EQ(said_[1].rfind(Utf8ToCp1251("Тест не сохранён как текст: вопрос 4: "), 0), 0u)
        << said_[1];
    EXPECT_EQ(said_[1].find(Utf8ToCp1251("; вопрос 4")), std::string::npos) << said_[1];
    EXPECT_TRUE(fs::is_empty(out));
}

// A set another writer holds opens read-only; a save says where else it can go, and
// «Сохранить в другую папку…» puts the whole set with the change there and goes on editing
// that one. A folder that holds a set already is refused.
TEST_F(EditorFolders, AReadOnlySetIsSavedIntoAnotherFolder) {
    const std::string key3 = Key(3);
    std::optional<SetFolder> other = SetFolder::Take(dir_.Path());
    TEditorForm& form = Open();
    EXPECT_NE(form.AccessLabel->Caption().find(Utf8ToCp1251("только для просмотра")),
              std::string::npos);
    forms::testing::Click(*form.QuestionButtons[2]);
    forms::testing::Click(*form.TickBoxes[9]);
    EXPECT_FALSE(form.Save());
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_NE(said_[0].find(Utf8ToCp1251("«Сохранить в другую папку…»")), std::string::npos);

    Choose(HostPathOf(OtherSet()));
    forms::testing::Click(*form.SaveElsewhereButton);
    ASSERT_EQ(said_.size(), 2u);
    EXPECT_NE(said_[1].find(Utf8ToCp1251("уже есть тест")), std::string::npos) << said_[1];

    const fs::path copy = dir_.Path() / FsPath("копия");
    fs::create_directory(copy);
    Choose(HostPathOf(copy));
    forms::testing::Click(*form.SaveElsewhereButton);
    EXPECT_EQ(said_.size(), 2u) << said_.back();
    EXPECT_EQ(asked_.back(), Utf8ToCp1251("Папка для копии теста"));
    EXPECT_EQ(Slurp(copy / "Answer/Answer 3.txt"), "\xC1\r\n\xC5\r\n\xCA\r\n");  // Б Е К
    EXPECT_EQ(Key(3), key3) << "the set it came from is untouched";
    EXPECT_FALSE(form.Set().Changed());
    EXPECT_EQ(form.AccessLabel->Caption(), "") << "the copy is the teacher's to change";
    EXPECT_NE(form.Caption().find(Utf8ToCp1251(HostPathOf(copy))), std::string::npos);
    EXPECT_EQ(form.Current(), 3);
    EXPECT_EQ(SetFolder::Take(copy).Access(), FolderAccess::Busy) << "held by the editor";
    forms::testing::Click(*form.TickBoxes[0]);
    EXPECT_TRUE(form.Save()) << said_.back();
    EXPECT_EQ(Key(3), key3);
}

}  // namespace
}  // namespace geotest::editor
