/*
 * Asks a modal yes, no or cancel question in a QMessageBox with captions of its own and returns
 * once it is answered.
 */
#include "forms/QuestionBox.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "forms/qt/Native.h"

namespace geotest::forms {

TAnswer AskYesNoCancel(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::Question, ToQt(caption), ToQt(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Qt's own words follow its translations, which the program does not load.
    box.button(QMessageBox::Yes)->setText(ToQt(YesCaption));
    box.button(QMessageBox::No)->setText(ToQt(NoCaption));
    box.button(QMessageBox::Cancel)->setText(ToQt(CancelCaption));
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as Cancel, so leaving without a choice is never taken for
    // Yes or No.
    box.setEscapeButton(QMessageBox::Cancel);
    box.setWindowModality(Qt::ApplicationModal);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return TAnswer::Yes;
        case QMessageBox::No:
            return TAnswer::No;
        // Cancel also covers a result that is neither Yes nor No.
        default:
            return TAnswer::Cancel;
    }
}

}  // namespace geotest::forms
