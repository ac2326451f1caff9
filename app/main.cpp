// The program's main block: the host CAD program starts it from its own directory, without
// arguments; it shows the main window and runs the message loop until the window closes.
#include <cstdio>
#include <cstring>

#include <QApplication>

#include "ui/MainWindow.h"

int main(int argc, char** argv) {
    // The two informational options answer without a window, so they need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts(
                "Usage: vantle  (started by the host CAD program; edits JWC_TEMP.TXT in the "
                "program's directory and takes no arguments)");
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("vantle " VANTLE_VERSION);
            return 0;
        }
    }

    // The window keeps its pixel sizes whatever the screen density.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(MainWindow::Title());

    MainWindow form;
    form.show();
    return QApplication::exec();
}
