// The second floor of start-up: geotest's three windows written directly in Qt Widgets, with
// the faces the program ends up with named outright: the start screen shown, the question
// screen with question 1's text and picture loaded and the results screen made, both hidden.
// Run in the data set's folder.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <type_traits>

#include "platform/Cp1251.h"

namespace {

QFont Face(const char* family, int pixels) {
    QFont font(QString::fromUtf8(family));
    // Pixels rather than points, so the size does not change with the screen's DPI.
    font.setPixelSize(pixels);
    return font;
}

// Makes a child widget at a place inside its parent, which owns and deletes it. Types that have a
// (QString, QWidget*) constructor get the text; Picture has none, so it is built from the parent
// alone and the text is dropped. The choice must be made by if constexpr, since the first branch
// would not compile for Picture.
template <typename T>
T* Put(QWidget* parent, int x, int y, int w, int h, const char* text = "") {
    T* widget = nullptr;
    if constexpr (std::is_constructible_v<T, QString, QWidget*>)
        widget = new T(QString::fromUtf8(text), parent);
    else
        widget = new T(parent);
    widget->setGeometry(x, y, w, h);
    return widget;
}

QLabel* Caption(QWidget* parent, int x, int y, const char* text, const QFont& font) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setFont(font);
    label->move(x, y);
    // The size hint depends on the font, so this has to follow setFont.
    label->resize(label->sizeHint());
    return label;
}

// Draws its image unscaled from the top left corner; what exceeds the widget is cut off, and a
// null image draws nothing.
class Picture : public QWidget {
  public:
    using QWidget::QWidget;
    QImage image;

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString title = QString::fromUtf8("Тест по географии");
    // Labels take their colour from WindowText and edits from Text, so setting both lets one
    // palette serve the greeting and the humour memo.
    QPalette purple;
    purple.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x80));
    purple.setColor(QPalette::Text, QColor(0x80, 0x00, 0x80));

    // The windows are locals declared after app, so they and their children are destroyed before
    // it, as Qt requires.
    QWidget start;
    start.setWindowTitle(title);
    // Children given no font of their own, such as the edits and buttons, inherit this one.
    start.setFont(Face("Liberation Sans", 11));
    start.setGeometry(361, 144, 360, 250);
    Caption(&start, 8, 8, "Тест по географии", Face("Liberation Sans", 40));
    Caption(&start, 88, 56, "Мировое хозяйство", Face("Liberation Sans", 20));
    Caption(&start, 8, 88, "Фамилия:", start.font());
    Caption(&start, 8, 128, "Имя:", start.font());
    Caption(&start, 8, 168, "Отчество:", start.font());
    Caption(&start, 144, 120, "Желаем удачи!", Face("Z003", 36))->setPalette(purple);
    for (int y : {104, 144, 184}) Put<QLineEdit>(&start, 8, y, 121, 22);
    Put<QPushButton>(&start, 8, 216, 121, 25, "Начать тестирование");
    Put<QPushButton>(&start, 280, 216, 75, 25, "Выход");

    QWidget question;
    question.setWindowTitle(title);
    question.setFont(Face("Liberation Sans", 11));
    question.setGeometry(175, 178, 824, 338);
    auto* picture = Put<Picture>(&question, 496, 8, 320, 240);
    // Loaded although the window stays hidden, so that reading and decoding count towards
    // start-up. The path is relative to the current folder; a failed load leaves the image null.
    picture->image.load(QStringLiteral("Pic/Pic 1.Bmp"));
    QFile file(QStringLiteral("Question/Question 1.txt"));
    auto* text = Put<QPlainTextEdit>(&question, 8, 8, 481, 321);
    text->setFont(Face("Liberation Sans", 19));
    if (file.open(QIODevice::ReadOnly))
        // The project's own table: Qt 5 and Qt 6 name their decoders differently.
        text->setPlainText(
            QString::fromStdString(geotest::Cp1251ToUtf8(file.readAll().toStdString())));
    Caption(&question, 496, 264, "Вопрос: 1 из 15", question.font());
    Put<QPushButton>(&question, 744, 272, 75, 25, "Ответить");
    Put<QPushButton>(&question, 744, 304, 75, 25, "Выход");
    const char* letters[] = {"А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "К"};
    // Fills five columns of two, going down first: k = 5 is column 2, row 1, so its box stands at
    // x = 576, y = 312.
    for (int k = 0; k < 10; ++k)
        Put<QCheckBox>(&question, 496 + 40 * (k / 2), 288 + 24 * (k % 2), 33, 17, letters[k]);

    QWidget results;
    results.setWindowTitle(QString::fromUtf8("Результаты теста по географии"));
    results.setFont(Face("Liberation Sans", 11));
    results.setGeometry(373, 198, 377, 382);
    Caption(&results, 8, 0, "Серьёзно  : - |", Face("Liberation Sans", 19));
    Caption(&results, 8, 224, "С юмором  : - )", Face("Liberation Sans", 19));
    Put<QPlainTextEdit>(&results, 8, 32, 361, 185)->setFont(Face("Liberation Serif", 16));
    auto* humour = Put<QPlainTextEdit>(&results, 8, 256, 361, 89);
    humour->setFont(Face("Z003", 21));
    humour->setPalette(purple);
    Put<QPushButton>(&results, 296, 352, 75, 25, "Выход");

    // Only this window is shown. Qt ends exec when the last visible window closes, so the two
    // hidden ones do not keep the program running.
    start.show();
    return QApplication::exec();
}
