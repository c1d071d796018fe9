// The floor of start-up: the thinnest Qt Widgets program, one empty window of the start
// screen's size and caption.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8("Тест по географии"));
    window.resize(360, 250);
    window.move(361, 144);
    window.show();
    return QApplication::exec();
}
