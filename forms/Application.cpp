/*
 * Routes errors, questions and file choices to a test's hook when one is set, otherwise to the
 * real box or dialog, and decides when a closed window ends the event loop. What a handler throws
 * goes from RunHandler to ShowException, which rewrites the text first, so hook and box get the
 * same words.
 */
#include "forms/Application.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "forms/ErrorBox.h"
#include "forms/Form.h"
#include "platform/ErrorReport.h"

namespace geotest::forms {

TApplication* Application = nullptr;

void TApplication::Adopt(TForm* form) {
    // Takes ownership: the list deletes the form.
    forms_.emplace_back(form);
}

void TApplication::RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        ShowException(failure.what());
    }
}

void TApplication::ShowException(const std::string& message) {
    const std::string shown = ErrorReportText(message);
    if (reporter_) {
        reporter_(shown);
        return;
    }
    ShowErrorBox(shown, Title);
}

std::optional<std::string> TApplication::ChooseFile(const std::string& caption,
                                                    const std::vector<TFileFilter>& filters) {
    return chooser_ ? chooser_(caption) : ChooseFileToOpen(caption, filters);
}

std::optional<std::string> TApplication::ChooseFolder(const std::string& caption) {
    return chooser_ ? chooser_(caption) : ChooseFolderToOpen(caption);
}

TAnswer TApplication::Ask(const std::string& text) {
    return answerer_ ? answerer_(text) : AskYesNoCancel(text, Title);
}

void TApplication::Terminate() {
    if (terminator_) {
        terminator_();
        return;
    }
    // _Exit runs no destructors or exit handlers and need not flush streams, so buffered output is
    // written first.
    std::fflush(nullptr);
    std::_Exit(0);
}

void TApplication::FormClosed(const TForm& form) {
    if (MainForm() == &form) {
        EndLoop(0);
        return;
    }
    // Where the program has a task-bar entry, its Close is the way out.
    if (HasTaskBarEntry()) return;
    for (const auto& other : forms_) {
        // The closing form is skipped, so its own visibility does not matter here.
        if (other.get() != &form && other->Visible()) return;
    }
    EndLoop(0);
}

}  // namespace geotest::forms
