/*
 * Runs the window in which a teacher edits a set of questions, and starts the program around it.
 * The set in memory, set_, is what the controls show and change; folder_ holds the lock on the
 * folder it belongs to, and the process's current directory has to be that same folder. An edit
 * goes from a control into set_, then through UpdateFindings to ShowFindings, which rebuilds the
 * list of findings, the marks on the question buttons and the pupil's view if it is open. Opening
 * or saving ends in Reload, which reads the set from disk again.
 */
#include "editor/window/EditorForm.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "check/Check.h"
#include "desktop/geotest.xpm"
#include "editor/NewSet.h"
#include "editor/SaveSource.h"
#include "forms/Application.h"
#include "platform/Cp1251.h"
#include "platform/Failure.h"
#include "platform/HostPaths.h"
#include "platform/HostText.h"
#include "tools/Cli.h"
#include "tools/WholeFile.h"

namespace geotest::editor {

using namespace forms;
namespace fs = std::filesystem;

namespace {

// A text written in UTF-8 source, as the Windows-1251 the forms take.
std::string InCp1251Text(std::string_view utf8) {
    return Utf8ToCp1251(utf8);
}

// The question a finding's file belongs to, 0 for the set as a whole.
int QuestionOf(const std::string& shownFile) {
    // A finding names its file by the path shown to the teacher, so each question's three formed
    // paths are put through ShownPath before they are compared.
    for (int n = 1; n <= QuestionCount; ++n) {
        for (const std::string& formed : {QuestionTextPath(n), PicturePath(n), AnswerKeyPath(n)})
            if (FoldedName(check::ShownPath(formed)) == FoldedName(shownFile)) return n;
    }
    return 0;
}

// A character the text cannot be saved with, and where it stands.
std::string UnwritableLine(int n, const Unwritable& at) {
    // The character is quoted with EncodeUtf8 and the line stays UTF-8, since by definition this
    // character has no Windows-1251 form to convert to.
    return "ошибка: " + check::ShownPath(QuestionTextPath(n)) + ": знака «" + EncodeUtf8(at.Char) +
           "» (строка " + std::to_string(at.Line) + ", знак " + std::to_string(at.Column) +
           ") нет в кодировке Windows-1251, в которой тест хранится: замените его";
}

}  // namespace

TEditorForm::TEditorForm() {
    SetCaption(InCp1251Text("Редактор теста"));
    SetBounds(100, 60, 832, 582);
    SetColor(TColor::clBtnFace);
    SetFont({"MS Sans Serif", 11, TColor::clWindowText});

    for (int n = 1; n <= QuestionCount; ++n) {
        // The buttons stand 40 pixels apart and are 38 wide: question 1 starts at 8 and question
        // 15 at 568, ending at 606, clear of the Open button at 640.
        auto* button = new TButton(this, 8 + 40 * (n - 1), 8, 38, 25, std::to_string(n));
        button->SetAccessibleName(InCp1251Text("Вопрос ") + std::to_string(n));
        // n is captured by value, so each button keeps its own number after the loop has moved on.
        button->OnClick = [this, n] { ShowQuestion(n); };
        QuestionButtons[static_cast<std::size_t>(n - 1)] = button;
    }
    // The pupil's question screen, 32 pixels lower: the same boxes at the same sizes.
    TextMemo = new TMemo(this, 8, 40, 481, 321, "");
    TextMemo->SetFont({"MS Sans Serif", 19, TColor::clWindowText});
    TextMemo->SetAccessibleName(InCp1251Text("Текст вопроса"));
    TextMemo->OnChange = [this] { TextChanged(); };
    Picture = new TImage(this, 496, 40, PictureAreaWidth, PictureAreaHeight);
    Picture->SetAccessibleName(InCp1251Text("Рисунок"));
    Picture->AcceptFiles([this](const std::string& file) { TakePicture(file); });
    QuestionLabel = new TLabel(this, 496, 296, 60, 13, "");
    for (int k = 1; k <= OptionCount; ++k) {
        // Boxes fill column by column, two to a column: k = 1 and 2 share column 0, in rows 0 and
        // 1, while k = 10 falls in column 4, row 1, at (656, 344).
        const int column = (k - 1) / 2, row = (k - 1) % 2;
        const std::string letter(OptionLetters[static_cast<std::size_t>(k - 1)]);
        auto* box = new TCheckBox(this, 496 + 40 * column, 320 + 24 * row, 33, 17, letter);
        box->SetAccessibleName(InCp1251Text("Верный ответ ") + letter);
        box->OnClick = [this] { TicksChanged(); };
        TickBoxes[static_cast<std::size_t>(k - 1)] = box;
    }
    PictureButton = new TButton(this, 744, 288, 75, 25, InCp1251Text("Рисунок…"));
    PictureButton->OnClick = [this] { ChoosePicture(); };
    PupilViewButton = new TButton(this, 592, 288, 144, 25, InCp1251Text("Как увидит ученик"));
    PupilViewButton->OnClick = [this] { ShowAsPupil(); };
    SaveButton = new TButton(this, 744, 336, 75, 25, InCp1251Text("Сохранить"));
    SaveButton->OnClick = [this] { Save(); };
    OpenButton = new TButton(this, 640, 8, 80, 25, InCp1251Text("Открыть…"));
    OpenButton->OnClick = [this] { ChooseFolder(); };
    NewTestButton = new TButton(this, 726, 8, 93, 25, InCp1251Text("Новый тест…"));
    NewTestButton->OnClick = [this] { NewTest(); };
    AccessLabel = new TLabel(this, 8, 370, 811, 13, "");
    FindingsList = new TListBox(this, 8, 388, 811, 124);
    FindingsList->SetAccessibleName(InCp1251Text("Проверка"));
    FindingsList->OnSelect = [this] { FindingChosen(); };
    SaveAsTextButton = new TButton(this, 8, 520, 160, 25, InCp1251Text("Сохранить как текст…"));
    SaveAsTextButton->OnClick = [this] { SaveAsText(); };
    SaveElsewhereButton =
        new TButton(this, 176, 520, 192, 25, InCp1251Text("Сохранить в другую папку…"));
    SaveElsewhereButton->OnClick = [this] { SaveElsewhere(); };
    StatusLabel = new TLabel(this, 376, 526, 443, 13, "");

    // The order is spelled out because it differs from the order of creation: the Open and
    // new-test buttons come straight after the question numbers, ahead of the text. A control
    // added to the form needs its place here too.
    SetTabOrder({QuestionButtons[0],  QuestionButtons[1],  QuestionButtons[2],
                 QuestionButtons[3],  QuestionButtons[4],  QuestionButtons[5],
                 QuestionButtons[6],  QuestionButtons[7],  QuestionButtons[8],
                 QuestionButtons[9],  QuestionButtons[10], QuestionButtons[11],
                 QuestionButtons[12], QuestionButtons[13], QuestionButtons[14],
                 OpenButton,          NewTestButton,       TextMemo,
                 TickBoxes[0],        TickBoxes[1],        TickBoxes[2],
                 TickBoxes[3],        TickBoxes[4],        TickBoxes[5],
                 TickBoxes[6],        TickBoxes[7],        TickBoxes[8],
                 TickBoxes[9],        PictureButton,       PupilViewButton,
                 SaveButton,          FindingsList,        SaveAsTextButton,
                 SaveElsewhereButton});
    // Closing the window goes through the same question about unsaved changes as ChooseFolder
    // does.
    OnCloseQuery = [this] { return MayClose(); };
    AddShortcut("Ctrl+S", [this] { Save(); });
    AddShortcut("Ctrl+PgUp", [this] { Step(-1); });
    AddShortcut("Ctrl+PgDown", [this] { Step(+1); });
}

void TEditorForm::FormCreate() {
    OpenCurrentFolder();
}

// Works on the process's current directory, so a caller must have entered the folder first. It
// also ends in Reload, which drops unsaved edits: ChooseFolder calls MayClose beforehand for that
// reason.
void TEditorForm::OpenCurrentFolder() {
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    // The old lock goes first: opening the same folder again must not find it busy.
    folder_ = SetFolder{};
    // Taken before it is read: a save stopped midway is completed first, so the set opens whole.
    folder_ = SetFolder::Take(here);
    Reload(1);
}

// Replaces set_ with what the disk holds and shows question n. ShowControls is used rather than
// ShowQuestion because ShowFindings, called last, refreshes the pupil's view itself; the marks
// that ShowControls draws from the old worst_ are also redrawn there.
void TEditorForm::Reload(int n) {
    std::vector<check::Finding> findings;
    std::error_code ec;
    // An error does not stop the reload: ec travels on to ShowFindings, which gives it a line of
    // its own in the list.
    set_ = OpenChecked(folder_.Path(), findings, ec);
    checkCopy_.Reset();  // the set on disk is new
    ShowFolderState();
    ShowControls(n);
    ShowFindings(findings, ec);
}

void TEditorForm::ShowFolderState() {
    const fs::path& here = folder_.Path();
    const bool holdsSet = HoldsSet(here);
    SetCaption(InCp1251Text("Редактор теста — " + HostPathOf(here)));
    // Cleared first because a writable folder that already holds a set has no message, and the
    // previous folder's text would otherwise stay.
    AccessLabel->SetCaption("");
    // A new test can be started only where there is no set yet and the lock is held. NewTest
    // relies on the first condition for its blank questions.
    NewTestButton->SetEnabled(!holdsSet && folder_.Access() == FolderAccess::Writable);
    switch (folder_.Access()) {
        case FolderAccess::Writable:
            if (!holdsSet)
                AccessLabel->SetCaption(
                    InCp1251Text("В этой папке теста нет: заполните пятнадцать вопросов или "
                                 "нажмите «Новый тест…», чтобы начать с копии примера."));
            break;
        case FolderAccess::Busy:
            AccessLabel->SetCaption(InCp1251Text(
                "Тест открыт только для просмотра: в эту папку сейчас пишет другая программа "
                "(редактор или geotest-cli build)."));
            break;
        case FolderAccess::ReadOnly:
            AccessLabel->SetCaption(
                InCp1251Text("Тест открыт только для просмотра: в эту папку нельзя записывать."));
            break;
    }
}

// For moves between questions: besides the form's own controls it redraws the pupil's view, but
// only if that window is open, so that moving about does not bring up a closed one.
void TEditorForm::ShowQuestion(int n) {
    ShowControls(n);
    if (pupilView_ != nullptr && pupilView_->Visible()) ShowAsPupil();
}

void TEditorForm::ShowControls(int n) {
    const EditedQuestion& question = set_.Question(n);
    // Set before the controls are filled, since TextChanged and TicksChanged write to question
    // current_ and ShowMarks puts the brackets around it.
    current_ = n;
    QuestionLabel->SetCaption(InCp1251Text("Вопрос ") + std::to_string(n));
    TextMemo->SetUnicodeText(question.Text);
    ShowPicture(n);
    for (int k = 0; k < OptionCount; ++k)
        TickBoxes[static_cast<std::size_t>(k)]->SetChecked(question.Ticks[k]);
    ShowMarks();
}

void TEditorForm::ShowPicture(int n) {
    // A picture taken in this session wins over the one read from disk, so an unsaved replacement
    // is what the teacher sees.
    const EditedQuestion& question = set_.Question(n);
    // A picture that cannot be read shows nothing; the findings say why.
    Picture->SetPicture(question.ImportedPicture != nullptr ? question.ImportedPicture
                                                            : question.OpenedPicture);
}

// Serves both the shortcuts and the pupil's view. There is no wrapping round: at question 1 a step
// of -1 gives 0, which is ignored, as is a step past the last question.
void TEditorForm::Step(int step) {
    const int n = current_ + step;
    if (n >= 1 && n <= QuestionCount) ShowQuestion(n);
}

void TEditorForm::ShowMarks() {
    for (int n = 1; n <= QuestionCount; ++n) {
        // worst_ is indexed by the question number itself, slot 0 being the set as a whole, while
        // QuestionButtons starts at 0 for question 1. If question 3 is current and has an error,
        // its button reads "[3 !]"; with only a warning and not current, "3 ?".
        const check::Severity level = worst_[static_cast<std::size_t>(n)];
        const std::string mark = std::to_string(n) + (level == check::Severity::Error     ? " !"
                                                      : level == check::Severity::Warning ? " ?"
                                                                                          : "");
        const std::string caption = n == current_ ? "[" + mark + "]" : mark;
        // Showing a question changes two captions of fifteen: the others are left as they are.
        TButton& button = *QuestionButtons[static_cast<std::size_t>(n - 1)];
        if (button.Caption() != caption) button.SetCaption(caption);
    }
}

void TEditorForm::ShowAsPupil() {
    std::error_code ec;
    // The screen is made before the window is touched, so on an error an open view keeps its last
    // picture and a first call creates no window. The screen comes from set_, unsaved edits
    // included.
    const TBitmap screen = PupilScreenOf(checkCopy_, folder_.Path(), set_, current_, ec);
    if (ec) {
        Application->ShowException(
            InCp1251Text("Экран ученика не показан: " + cli::FailureText(ec)));
        return;
    }
    // The window is created on first use and kept for later calls. Its steps come back through
    // Step and ShowQuestion to this method, which is how the view follows the question it asked
    // for.
    if (pupilView_ == nullptr) {
        Application->CreateForm(pupilView_);
        pupilView_->OnStep = [this](int step) { Step(step); };
    }
    pupilView_->ShowScreen(current_, screen);
    pupilView_->Show();
}

void TEditorForm::ChooseFolder() {
    const std::optional<std::string> folder =
        Application->ChooseFolder(InCp1251Text("Папка теста"));
    // MayClose may save, so it has to be asked before EnterFolder, while folder_ and the current
    // directory still agree. A cancelled choice, a cancelled question or a failed save leaves the
    // open set as it was.
    if (!folder || !MayClose()) return;
    std::string why;
    if (!EnterFolder(*folder, why)) {
        Application->ShowException(InCp1251Text("Папка не открыта: " + why));
        return;
    }
    OpenCurrentFolder();
}

void TEditorForm::NewTest() {
    switch (Application->Ask(InCp1251Text(
        "Начать новый тест с копии примера? «Да» — пример, который можно изменить; «Нет» — "
        "пятнадцать пустых вопросов."))) {
        case TAnswer::Yes: {
            // Holds the reason for the case where SampleFolder is unset: the || then skips
            // CopySetInto, and nothing else would fill it in.
            std::string why = "пример не установлен вместе с редактором";
            if (!SampleFolder || !CopySetInto(set_, *SampleFolder, why)) {
                Application->ShowException(InCp1251Text("Пример не взят: " + why));
                return;
            }
            break;
        }
        case TAnswer::No:
            // Open reads the current folder. It gives blank questions here because the button is
            // enabled only when that folder holds no set.
            set_ = EditedSet::Open();
            break;
        case TAnswer::Cancel:
            return;
    }
    ShowControls(1);
    UpdateFindings();
}

void TEditorForm::ChoosePicture() {
    const std::optional<std::string> file = Application->ChooseFile(
        InCp1251Text("Рисунок к вопросу ") + std::to_string(current_),
        {{InCp1251Text("Рисунки"), "*.png *.jpg *.jpeg *.gif *.bmp *.PNG *.JPG *.JPEG *.GIF *.BMP"},
         {InCp1251Text("Все файлы"), "*"}});
    if (file) TakePicture(*file);
}

// Reached from the file dialog and from files given to the picture box itself; either way the
// picture goes to the current question.
void TEditorForm::TakePicture(const std::string& file) {
    std::string why;
    // Only the picture changes, and it is seen as soon as it is fitted: its file and the whole
    // set's check with it come after.
    const bool taken = set_.SetPicture(current_, FsPath(file), why, [this](const auto& picture) {
        Picture->SetPicture(picture);
        Picture->Repaint();
    });
    if (!taken) {
        ShowPicture(current_);  // the one it has, if the new one was shown before it failed
        Application->ShowException(InCp1251Text("Рисунок не взят: " + why));
        return;
    }
    UpdateFindings();
}

void TEditorForm::TextChanged() {
    // UpdateFindings, which follows, refreshes the list, the marks and the pupil's view but does
    // not refill TextMemo, so typing is not disturbed by the check it sets off.
    set_.SetText(current_, TextMemo->UnicodeText());
    UpdateFindings();
}

void TEditorForm::TicksChanged() {
    TOptionTicks ticks{};
    // The boxes are read together, whichever was clicked, because SetTicks takes the question's
    // whole set of ticks.
    for (int k = 0; k < OptionCount; ++k)
        ticks[k] = TickBoxes[static_cast<std::size_t>(k)]->Checked();
    set_.SetTicks(current_, ticks);
    UpdateFindings();
}

void TEditorForm::UpdateFindings() {
    std::error_code ec;
    // Checks the set as edited, not as last saved. checkCopy_ is shared with PupilScreenOf and
    // carried from call to call; Reload resets it when the set on disk changes.
    const std::vector<check::Finding> findings = CheckEdited(checkCopy_, folder_.Path(), set_, ec);
    ShowFindings(findings, ec);
}

void TEditorForm::ShowFindings(const std::vector<check::Finding>& findings, std::error_code ec) {
    std::vector<std::string> lines;
    findingQuestions_.clear();
    worst_ = {};
    // The one way a line enters the list: it keeps lines and findingQuestions_ in step, so
    // FindingChosen can turn a row into a question. The comparison relies on severities rising
    // from Ok through Warning to Error: a warning and then an error on question 4 leave Error in
    // worst_[4], and a later warning does not lower it.
    const auto add = [&](std::string line, int n, check::Severity level) {
        lines.push_back(std::move(line));
        findingQuestions_.push_back(n);
        check::Severity& mark = worst_[static_cast<std::size_t>(n)];
        if (level > mark) mark = level;
    };
    // These are looked for in set_ directly and listed ahead of the check's findings; the message
    // for an Unwritable save refers the teacher to them.
    for (int n = 1; n <= QuestionCount; ++n) {
        for (const Unwritable& at : UnwritableCharacters(set_.Question(n).Text))
            add(UnwritableLine(n, at), n, check::Severity::Error);
    }
    if (ec)
        add("ошибка: .: набор не удалось проверить: " + cli::FailureText(ec), 0,
            check::Severity::Error);
    for (const check::Finding& finding : findings) {
        if (finding.Level == check::Severity::Ok) continue;
        add(cli::CheckLine(finding, "."), QuestionOf(finding.File), finding.Level);
    }
    // An empty list could be a check not yet made: the teacher is told it found nothing.
    if (lines.empty()) add("Ошибок и замечаний нет: тест можно проводить.", 0, check::Severity::Ok);
    FindingsList->SetItems(lines);
    // Only now, when worst_ is complete, can the buttons be marked.
    ShowMarks();
    if (pupilView_ != nullptr && pupilView_->Visible()) ShowAsPupil();
}

void TEditorForm::FindingChosen() {
    const int line = FindingsList->ItemIndex();
    // With no row selected the index is negative, and findingQuestions_ must not be read.
    if (line < 0 || line >= static_cast<int>(findingQuestions_.size())) return;
    const int n = findingQuestions_[static_cast<std::size_t>(line)];
    // Lines about the whole set carry 0 and lead nowhere. ShowQuestion does not rebuild the list,
    // so the chosen row stays in place.
    if (n > 0 && n != current_) ShowQuestion(n);
}

// Writes set_ as it stands, unsaved edits included, into the chosen folder. The editor stays with
// its own folder and the set still counts as changed, so closing will ask about saving as before.
void TEditorForm::SaveAsText() {
    const std::optional<std::string> folder =
        Application->ChooseFolder(InCp1251Text("Папка для теста в виде текста"));
    if (!folder) return;
    std::vector<SourceProblem> problems;
    std::string why;
    const std::string notSaved = "Тест не сохранён как текст: ";
    switch (SaveSourceTo(FsPath(*folder), set_, problems, why)) {
        case SourceOutcome::Saved:
            StatusLabel->SetCaption(InCp1251Text(
                "Сохранено как текст: " + HostPathOf(FsPath(*folder) / FsPath(SourceFileName))));
            return;
        case SourceOutcome::Problems: {
            // One reason a question: the rest follow from it.
            std::string said;
            // No question has number -1, so the first problem is always said. Only neighbours are
            // compared, which needs the problems grouped by question: for questions 4, 4, 9 the
            // message has two parts, one for 4 and one for 9.
            int last = -1;
            for (const SourceProblem& problem : problems) {
                if (problem.Question == last) continue;
                last = problem.Question;
                said += std::string(said.empty() ? "" : "; ") + "вопрос " +
                        std::to_string(problem.Question) + ": " + problem.What;
            }
            Application->ShowException(InCp1251Text(notSaved + said));
            return;
        }
        case SourceOutcome::Taken:
            Application->ShowException(InCp1251Text(notSaved + why + "; выберите другую папку"));
            return;
        case SourceOutcome::Failed:
            Application->ShowException(InCp1251Text(notSaved + why));
            return;
    }
}

void TEditorForm::SaveElsewhere() {
    const std::optional<std::string> folder =
        Application->ChooseFolder(InCp1251Text("Папка для копии теста"));
    if (!folder) return;
    const fs::path there = FsPath(*folder);
    if (HoldsSet(there)) {
        Application->ShowException(
            InCp1251Text("В папке «" + *folder + "» уже есть тест: выберите пустую папку"));
        return;
    }
    // Held in a local while the copy is made, so folder_ keeps its own lock and any early return
    // leaves the editor where it was. Take reports a busy or read-only folder through Access,
    // which must be looked at before writing.
    SetFolder to = SetFolder::Take(there);
    if (to.Access() != FolderAccess::Writable) {
        Application->ShowException(InCp1251Text(
            "Тест не сохранён: " + (to.Access() == FolderAccess::Busy
                                        ? "в папку «" + *folder + "» сейчас пишет другая программа"
                                        : "в папку «" + *folder + "» нельзя записывать")));
        return;
    }
    const SaveResult saved = SaveSetAs(folder_.Path(), set_, to);
    if (saved.Outcome != SaveOutcome::Saved) {
        SayNotSaved(saved);
        return;
    }
    std::string why;
    // The current directory has to move before folder_ does. If it cannot, the copy is already on
    // disk, but the editor goes on with the old folder and its lock.
    if (!EnterFolder(*folder, why)) {
        Application->ShowException(InCp1251Text("Тест сохранён, но папка не открыта: " + why));
        return;
    }
    // The new folder's lock, already held, in place of the old one.
    folder_ = std::move(to);
    Reload(current_);
    StatusLabel->SetCaption(InCp1251Text("Сохранено в папку: " + *folder));
}

// The result tells MayClose whether it may go on, so having nothing to save counts as success.
// After a real save the set is read back from disk with the same question in view.
bool TEditorForm::Save() {
    const SaveResult saved = SaveSet(folder_, set_);
    switch (saved.Outcome) {
        case SaveOutcome::Saved:
            Reload(current_);
            return true;
        case SaveOutcome::Unchanged:
            return true;
        default:
            SayNotSaved(saved);
            return false;
    }
}

// Shared by Save and SaveElsewhere. Only Failed leaves the switch for the message at the end, the
// one that quotes the system's error.
void TEditorForm::SayNotSaved(const SaveResult& saved) {
    switch (saved.Outcome) {
        case SaveOutcome::Saved:
        case SaveOutcome::Unchanged:
            return;
        case SaveOutcome::ReadOnly:
            Application->ShowException(
                InCp1251Text("Изменения не сохранены: тест открыт только для просмотра; его можно "
                             "сохранить в другую папку («Сохранить в другую папку…»)"));
            return;
        case SaveOutcome::Unwritable:
            Application->ShowException(
                InCp1251Text("Изменения не сохранены: в тексте есть знаки, которых нет в кодировке "
                             "Windows-1251 (они названы в списке внизу)"));
            return;
        case SaveOutcome::Refused:
            Application->ShowException(InCp1251Text(
                "Изменения не сохранены: в тесте есть ошибки (они названы в списке внизу)"));
            return;
        case SaveOutcome::Failed:
            break;
    }
    Application->ShowException(InCp1251Text("Изменения не сохранены (прежний тест цел): " +
                                            cli::FailureText(saved.Error)));
    return;
}

// True means the set in memory may be dropped: it is unchanged, has just been saved, or the
// teacher gave the changes up. Cancel and a save that did not succeed both give false, so the
// edits stay in the window.
bool TEditorForm::MayClose() {
    if (!set_.Changed()) return true;
    switch (Application->Ask(InCp1251Text("Сохранить изменения?"))) {
        case TAnswer::Yes:
            return Save();
        case TAnswer::No:
            return true;
        case TAnswer::Cancel:
            break;
    }
    return false;
}

fs::path DefaultSetFolder() {
#ifdef _WIN32
    // With PUBLIC unset the usual location stands in for it, which gives
    // C:\Users\Public\Documents\geotest.
    const char* shared = std::getenv("PUBLIC");
    return fs::path(shared != nullptr ? shared : "C:\\Users\\Public") / "Documents" / "geotest";
#else
    const char* home = std::getenv("HOME");
    // HOME=/home/teacher gives /home/teacher/geotest; without HOME the folder is taken relative to
    // the current directory.
    return fs::path(home != nullptr ? home : ".") / "geotest";
#endif
}

// Returns 1 when there is no desktop to open a window on, 2 when the folder cannot be entered, and
// otherwise what the application's Run returns. The desktop is tested before TApplication is
// constructed, so that case is reported on the terminal alone.
int RunEditor(int argc, char** argv) {
    if (std::string display; !TApplication::HasDesktop(&display)) {
        std::fprintf(stderr,
                     "geotest-editor: редактор открывается в окне, а показать его здесь негде: "
                     "нет графического сеанса рабочего стола (%s).\n",
                     display.empty() ? "переменная DISPLAY не задана"
                                     : ("недоступен дисплей " + display).c_str());
        return 1;
    }
    const std::string folder = argc > 1 ? argv[1] : HostPathOf(DefaultSetFolder());
    if (argc <= 1) {
        // The first start on this computer: the folder the pupils' program will read from.
        std::error_code ec;
        // The error is not examined here: if the folder could not be made, EnterFolder below fails
        // and reports it. A folder named on the command line is not created.
        fs::create_directories(FsPath(folder), ec);
    }
    TApplication application(argc, argv);
    application.Initialize();
    application.Title = InCp1251Text("Редактор теста");
    // Must come before the form is created, because FormCreate opens whatever the current
    // directory is.
    if (std::string why; !EnterFolder(folder, why)) {
        const std::string message = "Не удаётся открыть папку «" + folder + "»: " + why;
        std::fprintf(stderr, "geotest-editor: %s\n", message.c_str());
        // Started from a menu or a shortcut, no one reads the terminal.
        application.ShowException(InCp1251Text(message));
        return 2;
    }
    application.SetIcon(geotest_xpm);
    TEditorForm* form = nullptr;
    application.CreateForm(form);
    // If the program's own path is not known, SampleFolder stays unset and NewTest answers that
    // the sample is not installed. Setting it after CreateForm is soon enough, as only NewTest
    // reads it.
    if (const std::string self = ProgramFile(); !self.empty())
        form->SampleFolder = InstalledSample(FsPath(self));
    form->Show();
    return application.Run();
}

}  // namespace geotest::editor
