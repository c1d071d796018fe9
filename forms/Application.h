#pragma once
// The one application object: the event loop, the forms it owns, the error report, the end of
// the program.
//
// Every exception that leaves an event handler (a click, a form's creation handler) is caught
// where this layer called the handler and shown by the error report; the program goes on.
// Backend hooks (each of forms/qt and forms/win32 defines them): TApplication: its constructor
// and destructor, HasDesktop, UseOffscreen, HasTaskBarEntry, SetIcon, Run, EndLoop.
// Shared by both, in forms/Application.cpp: Adopt, FormClosed, RunHandler, ShowException,
// Terminate.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/FileDialog.h"
#include "forms/Form.h"
#include "forms/QuestionBox.h"

namespace geotest::forms {

struct NativeApplication;

class TApplication {
  public:
    // Whether there is a desktop to show windows on (backend). False on Linux outside a graphical
    // session, where the toolkit would abort; the caller says so and ends instead. Sets *display
    // to the display that cannot be reached, or leaves it empty when none is named.
    static bool HasDesktop(std::string* display);

    // From now on the forms are drawn off screen only: nothing is shown and no display is
    // needed, but Snapshot draws them as on screen (backend). Call before the application.
    static void UseOffscreen();

    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize() {}
    // The caption of error boxes (and the task bar entry); empty stays empty.
    std::string Title;

    // Creates a form, runs its creation handler and reports that handler's failure. The first
    // form created is the main window.
    template <typename Form>
    void CreateForm(Form*& reference) {
        reference = new Form();
        Adopt(reference);
        RunHandler([&] { reference->FormCreate(); });
    }

    // The icon of the application and of every window: 32 x 32 pixels, as XPM lines.
    void SetIcon(const char* const* xpm);

    // Runs the event loop, showing the main form first; returns the exit code. Logging off or
    // shutting down ends it with 0.
    int Run();
    // Ends the event loop with an exit code.
    void EndLoop(int exitCode);

    // Runs an event handler, reporting whatever failure leaves it.
    void RunHandler(const std::function<void()>& handler);

    // The error report: a modal stop box with the message (full stop added by the rule), the
    // title as its caption and one OK button.
    void ShowException(const std::string& message);

    // Ends the process at once with exit code 0, as an exit button does.
    void Terminate();

    // Asks text in the question box (Да, Нет, Отмена) under the title as its caption.
    TAnswer Ask(const std::string& text);
    // Asks for a file to open in the system's dialog: its path (UTF-8), or nothing on Отмена.
    std::optional<std::string> ChooseFile(const std::string& caption,
                                          const std::vector<TFileFilter>& filters);
    // Asks for a folder in the system's dialog: its path (UTF-8), or nothing on Отмена.
    std::optional<std::string> ChooseFolder(const std::string& caption);

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
    const std::vector<std::unique_ptr<TForm>>& Forms() const { return forms_; }

    // A close request reached form, which hides: the main window's close ends the
    // event loop; another window's only hides it, unless no window of the program is left
    // shown and the program has no task-bar entry to end it by (X11).
    void FormClosed(const TForm& form);

    // Whether the program has a task-bar entry of its own, apart from its windows: on Windows
    // the application's window, whose Close closes the main window even while it is hidden.
    bool HasTaskBarEntry() const;

    // Tests collect error reports instead of showing boxes, see exits instead of exiting, and
    // start again with no forms.
    using Reporter = std::function<void(const std::string& shownText)>;
    void SetErrorReporter(Reporter reporter) { reporter_ = std::move(reporter); }
    // Tests answer questions instead of a person at a box.
    using Answerer = std::function<TAnswer(const std::string& text)>;
    void SetAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }
    // Tests choose the files and folders instead of a person at the dialog.
    using FileChooser = std::function<std::optional<std::string>(const std::string& caption)>;
    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    void SetTerminator(std::function<void()> terminator) { terminator_ = std::move(terminator); }
    void DestroyForms() { forms_.clear(); }

    NativeApplication& Native() const { return *native_; }

  private:
    void Adopt(TForm* form);

    std::unique_ptr<NativeApplication> native_;
    std::vector<std::unique_ptr<TForm>> forms_;
    Reporter reporter_;
    Answerer answerer_;
    FileChooser chooser_;
    std::function<void()> terminator_;
};

// The process's application object.
extern TApplication* Application;

}  // namespace geotest::forms
