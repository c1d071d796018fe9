#pragma once
// The editor's window: one question at a time as the pupil's question screen shows it (its text
// box, picture area and ten tick boxes at the pupil's sizes), fifteen buttons to go between
// questions, the set's findings as check words them, and saving. Handlers call the editor's model
// (EditedSet, SaveSet) and then update the controls.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "check/Check.h"
#include "editor/EditedSet.h"
#include "editor/SaveSet.h"
#include "editor/window/PupilView.h"
#include "forms/Button.h"
#include "forms/CheckBox.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/Memo.h"

namespace geotest::editor {

class TEditorForm : public forms::TForm {
  public:
    TEditorForm();

    // Takes the data set in the current folder (its lock held while the window is open) and
    // shows question 1.
    void FormCreate() override;

    // The sample «Новый тест…» can start from; none: it offers only empty questions.
    std::optional<std::filesystem::path> SampleFolder;

    std::array<forms::TButton*, QuestionCount> QuestionButtons{};  // "1".."15"; "3 !" with an error
    forms::TMemo* TextMemo;
    forms::TImage* Picture;
    forms::TLabel* QuestionLabel;                            // "Вопрос 3"
    std::array<forms::TCheckBox*, OptionCount> TickBoxes{};  // А..К: the key
    forms::TButton* PictureButton;  // "Рисунок…": a picture file for this question
    forms::TButton* SaveButton;
    forms::TButton* OpenButton;     // "Открыть…": another folder's set
    forms::TButton* NewTestButton;  // "Новый тест…": offered where the folder holds no set
    forms::TButton* PupilViewButton;  // "Как увидит ученик"
    forms::TLabel* AccessLabel;       // why the set cannot be saved here, when it cannot
    forms::TListBox* FindingsList;
    forms::TButton* SaveAsTextButton;  // "Сохранить как текст…": the source and its pictures
    forms::TButton* SaveElsewhereButton;  // "Сохранить в другую папку…": a whole copy
    forms::TLabel* StatusLabel;           // where the last of those went

    int Current() const { return current_; }
    const EditedSet& Set() const { return set_; }
    // The question each line of FindingsList is about, 0 for the set as a whole.
    const std::vector<int>& FindingQuestions() const { return findingQuestions_; }

    void ShowQuestion(int n);
    // The question step after the one shown (-1: the one before), when there is one.
    void Step(int step);
    // Asks for another folder and opens its set in place of this one, asking first whether to
    // save unsaved changes. A folder without a set opens as fifteen empty questions.
    void ChooseFolder();
    // The pupil's question screen for the question shown, with the unsaved changes, in a window
    // of its own (made once, kept up to date while shown).
    void ShowAsPupil();
    TPupilViewForm* PupilView() const { return pupilView_; }
    // Where the folder holds no set: asks whether to start from a copy of the sample (Да) or
    // from fifteen empty questions (Нет). Nothing is written until the teacher saves.
    void NewTest();
    // Asks for a picture file (PNG, JPEG, GIF or BMP) and takes it for the question shown, fitted
    // as build fits it; says why when it cannot be used.
    void ChoosePicture();
    // Takes a picture file (UTF-8 path) for the question shown, as ChoosePicture does: one
    // dropped on the picture comes here.
    void TakePicture(const std::string& file);
    // Saves the changes; true when they are saved or there were none. Says why not otherwise.
    bool Save();
    // Asks for a folder and writes the test there as the one-file source and its pictures, which
    // geotest-cli build turns back into the same set; says why not when it cannot.
    void SaveAsText();
    // Asks for a folder without a set and saves the whole set as edited there, then edits that
    // one: the way on from a set opened read-only.
    void SaveElsewhere();
    // Asked on closing: with changes unsaved, whether to save them (Да), drop them (Нет) or stay
    // (Отмена).
    bool MayClose();

  private:
    void OpenCurrentFolder();
    // The set on disk is new (saved, or another folder's): read again, shown at question n.
    void Reload(int n);
    // Question n in the window's controls; ShowQuestion also brings the pupil's view along.
    void ShowControls(int n);
    void ShowPicture(int n);
    // The folder in the caption, and what can be done in it.
    void ShowFolderState();
    void TextChanged();
    void TicksChanged();
    void FindingChosen();
    // Checks the set as edited and shows what is found.
    void UpdateFindings();
    void ShowFindings(const std::vector<check::Finding>& findings, std::error_code ec);
    void SayNotSaved(const SaveResult& saved);
    // Each question button's number with its mark, the current one in brackets ("[3 !]").
    void ShowMarks();

    SetFolder folder_;
    EditedCopy checkCopy_;  // the set as a save would make it, for check and the pupil's view
    EditedSet set_;
    int current_ = 1;
    std::vector<int> findingQuestions_;
    TPupilViewForm* pupilView_ = nullptr;
    // The gravest finding of each question, by its number; at 0, the set's own.
    std::array<check::Severity, QuestionCount + 1> worst_{};
};

// The folder the editor opens with none given: the one the pupils' program starts in, ~/geotest
// on Linux, the shared Documents' geotest on Windows.
std::filesystem::path DefaultSetFolder();

// The whole program: geotest-editor [folder]; returns its exit code.
int RunEditor(int argc, char** argv);

}  // namespace geotest::editor
