// The floor of any window that shows text: the empty main window with one label in it.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Family name:")));
    window.resize(510, 709);
    window.show();
    return application.exec();
}
