/*
 * Shows Qt's file and folder choosers over the active window and turns the chosen path into UTF-8.
 * Each call blocks until the person answers; a cancelled dialog gives an empty path, returned as
 * nullopt.
 */
#include "forms/FileDialog.h"

#include <QFileDialog>

#include "forms/qt/Native.h"

namespace geotest::forms {

std::optional<std::string> ChooseFileToOpen(const std::string& caption,
                                            const std::vector<TFileFilter>& filters) {
    QStringList kinds;
    // Qt wants each kind as a name with its patterns in brackets, joined by ";;": "Texts" with
    // "*.txt *.asc" becomes "Texts (*.txt *.asc)".
    for (const TFileFilter& filter : filters)
        kinds << ToQt(filter.Name) + " (" + QString::fromStdString(filter.Patterns) + ")";
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), ToQt(caption),
                                                        QString(), kinds.join(";;"));
    if (chosen.isEmpty()) return std::nullopt;
    const QByteArray utf8 = chosen.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::optional<std::string> ChooseFolderToOpen(const std::string& caption) {
    const QString chosen =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), ToQt(caption));
    if (chosen.isEmpty()) return std::nullopt;
    const QByteArray utf8 = chosen.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace geotest::forms
