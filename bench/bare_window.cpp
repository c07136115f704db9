// The reference for the start-up figures (bench/startup.sh): the least a Qt Widgets program
// does to show a window of the main window's size, a frameless empty QWidget of 692 x 456
// pixels, and nothing else. Its window class is "bare_window" (from its executable's name).

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.resize(692, 456);
    window.show();
    return QApplication::exec();
}
