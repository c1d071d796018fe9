#include "forms/ErrorBox.h"

#include <QMessageBox>

#include "forms/qt/Native.h"

namespace geotest::forms {

void ShowErrorBox(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::Critical, ToQt(caption), ToQt(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.winId();  // the native window exists from here on
    if (caption.empty()) ClearNetWmName(&box);
    box.exec();
}

}  // namespace geotest::forms
