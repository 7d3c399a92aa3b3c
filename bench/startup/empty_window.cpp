// The yardstick of the start-up benchmark: an empty Qt main window with a title, the least a
// Qt program does before it is ready.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Varnolt");
    window.resize(900, 640);
    window.show();
    return app.exec();
}
