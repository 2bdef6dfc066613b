// The editor's entry point. Start-up grows into CTSLApp; for now the window
// shell only.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Fennick - Untitled");
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
