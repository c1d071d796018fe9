#pragma once
// The Qt backend's native objects behind the forms layer, and what its files share. Included
// only by forms/qt and by the Qt backend's own tests.

#ifndef GEOTEST_FORMS_BACKEND
#error "This is the Qt backend's own header: outside the backend, include the forms/ headers"
#endif

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QScrollArea>
#include <QString>
#include <QTranslator>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/Bitmap.h"

#include "forms/Graphics.h"

namespace geotest::forms {

class TForm;
class TImage;

struct NativeApplication {
    std::unique_ptr<QApplication> qt;
    QTranslator translator;  // Qt's own texts in Russian
};

// A form's top-level window: the frame's close and resizing come here.
class FormWindow : public QWidget {
  public:
    explicit FormWindow(TForm& form);
    TForm& Form() const { return form_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    TForm& form_;
};

struct NativeForm {
    FormWindow* window = nullptr;  // owned here
    QScrollArea* scroll = nullptr;
    QWidget* client = nullptr;  // the controls' parent, at least the design size
    QRect designPlace;          // the frame's place and outer size
};

struct NativeControl {
    QWidget* widget = nullptr;  // owned by the form's client area
};

// A picture area's widget, drawing the picture from its top-left corner.
class ImageWidget : public QWidget {
  public:
    using QWidget::QWidget;
    QImage picture;                        // reads shown's pixels
    std::shared_ptr<const TBitmap> shown;  // kept while picture reads it
    TImage* image = nullptr;               // told of a file dropped, once it takes drops

  protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

QString ToQt(const std::string& cp1251);
std::string FromQt(const QString& text);
QColor ColorOf(TColor color);
// The installed family a design face is drawn in, and whether it is another face (a
// substitute).
struct HostFace {
    QString family;
    bool replaced = false;
};
const HostFace& HostFaceOf(const std::string& name);
QFont MakeFont(const TFont& font);
void ApplyFont(QWidget* widget, const TFont& font);
// Places a new control's widget on its form's client area and shows it there.
void Place(QWidget* widget, int left, int top, int width, int height);
QWidget* ClientOf(TForm* form);

// X11 only (nothing elsewhere): a title and a border to move and resize by, and no buttons.
void AskForTitleAndBorderOnly(QWidget* window);
// X11 only: an empty title stays empty (Qt puts the application's name there).
void ClearNetWmName(QWidget* window);

}  // namespace geotest::forms
