#pragma once
// Our forms and controls on Qt 6 Widgets, with the names and behaviour the screens are written
// against: an application object, forms (top-level windows laid out in client pixels at 96 ppi)
// and the controls they hold. Texts cross this boundary as Windows-1251 bytes; conversion to Qt
// text happens only here.
//
// Every exception that leaves an event handler (a click, a form's creation handler) is caught
// where this layer called the handler and shown by the error report; the program goes on.

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QTranslator;

namespace geotest::forms {

// Colours by their class-library names.
enum class TColor { clBtnFace, clWindowText, clPurple };

struct TFont {
    std::string Name;  // a face the host may lack: "MS Sans Serif" and "Mistral" are replaced
    int Height = 11;   // character height in pixels
    TColor Color = TColor::clWindowText;
};

enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };

class TForm;

// The one application object.
class TApplication {
public:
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

    // The icon of the application and of every window, as XPM lines.
    void SetIcon(const char* const* xpm);

    // Runs the event loop, showing the main form first; returns the exit code.
    int Run();

    // Runs an event handler, reporting whatever failure leaves it.
    void RunHandler(const std::function<void()>& handler);

    // The error report: a modal stop box with the message (full stop added by the rule).
    void ShowException(const std::string& message);

    // Ends the process at once with exit code 0, as an exit button does.
    void Terminate();

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
    // Whether any form but this one is shown.
    bool AnyFormShownBut(const TForm* form) const;

    // Tests collect error reports instead of showing boxes, see exits instead of exiting, and
    // start again with no forms.
    using Reporter = std::function<void(const std::string& shownText)>;
    void SetErrorReporter(Reporter reporter) { reporter_ = std::move(reporter); }
    void SetTerminator(std::function<void()> terminator) { terminator_ = std::move(terminator); }
    void DestroyForms() { forms_.clear(); }

private:
    void Adopt(TForm* form);

    std::unique_ptr<QApplication> qt_;
    std::unique_ptr<QTranslator> translator_;
    std::vector<std::unique_ptr<TForm>> forms_;
    Reporter reporter_;
    std::function<void()> terminator_;
};

// The process's application object.
extern TApplication* Application;

// A top-level window. Controls are placed in client coordinates inside a client area of the
// design size; a smaller window scrolls, a larger one leaves the controls where they are.
class TForm : public QWidget {
public:
    TForm();

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // Place of the frame and outer size, frame and title bar included.
    void SetBounds(int left, int top, int outerWidth, int outerHeight);
    void SetBorderIcons(std::initializer_list<TBorderIcon> icons);
    void SetColor(TColor color);
    void SetFont(const TFont& font);

    // Shows the window (where it was designed, or as near as the screen allows) and gives the
    // focus to the first control in tab order.
    void Show();
    void Hide() { setVisible(false); }
    bool Visible() const { return isVisible(); }

    // The parent of the form's controls.
    QWidget* Client() const { return client_; }
    // Controls in tab order; the first gets the focus when the form is shown.
    void SetTabOrder(std::initializer_list<QWidget*> controls);

    virtual void FormCreate() {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceOnScreen();

    QScrollArea* scroll_;
    QWidget* client_;
    QRect designPlace_;  // the frame's place and outer size
    std::vector<QWidget*> tabOrder_;
};

// What a screen reader says of a control: its name and, where it helps, a description.
void SetAccessibleText(QWidget* control, const std::string& name, const std::string& description = {});

// Places a control on a form's client area.
void Place(QWidget* control, int left, int top, int width, int height);
QFont MakeFont(const TFont& font);
QColor ColorOf(TColor color);
QString ToQt(const std::string& cp1251);
std::string FromQt(const QString& text);

class TLabel : public QLabel {
public:
    TLabel(TForm* owner, int left, int top, int width, int height, const std::string& caption);
    void SetCaption(const std::string& caption);
    std::string Caption() const { return FromQt(text()); }
    // A face the host replaced is made smaller where it would run wider than the design.
    void SetFont(const TFont& font);

private:
    int designWidth_;
};

class TEdit : public QLineEdit {
public:
    TEdit(TForm* owner, int left, int top, int width, int height);
    std::string Text() const { return FromQt(text()); }
};

// A push button that is never a default or cancel button: Enter and Space press it only while
// it has the keyboard focus.
class TButton : public QPushButton {
public:
    TButton(TForm* owner, int left, int top, int width, int height, const std::string& caption);
    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TCheckBox : public QCheckBox {
public:
    TCheckBox(TForm* owner, int left, int top, int width, int height, const std::string& caption);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
};

class TMemo;

// A memo's lines, as a list to change in place.
class TMemoLines {
public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}
    int Count() const;
    std::string operator[](int index) const;
    // Replaces the whole content with a question text; fails as LoadQuestionText does.
    void LoadFromFile(const std::string& formedPath);
    void Delete(int index);
    void Add(const std::string& line);

private:
    std::vector<QString> Get() const;
    void Set(const std::vector<QString>& lines);
    TMemo& memo_;
};

// An editable multi-line box that wraps at its width and has no scroll bars.
class TMemo : public QPlainTextEdit {
public:
    TMemo(TForm* owner, int left, int top, int width, int height, const std::string& text);
    void SetFont(const TFont& font);
    TMemoLines Lines{*this};
};

// A picture area: the bitmap is drawn at its own size from the top-left corner, clipped.
class TImage : public QWidget {
public:
    TImage(TForm* owner, int left, int top, int width, int height);
    // Decodes the part of the file the area can show; the picture changes only on success.
    void LoadFromFile(const std::string& formedPath);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

}  // namespace geotest::forms
