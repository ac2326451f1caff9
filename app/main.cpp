// The program's main block: the host CAD program starts it from its own directory, without
// arguments; it shows the main window and runs the message loop until the window closes.
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QFileInfo>

#include "editor/OptionsFile.h"
#include "platform/ProgramLog.h"
#include "ui/MainWindow.h"

namespace {

// The pen interface vantle.ini beside the program asks for (read before the application, whose
// platform it chooses): true for the older tablet interface (Wintab).
bool WintabAsked(const char* argv0) {
    const QString exe = QString::fromLocal8Bit(argv0 ? argv0 : "");
    OptionsFile options;
    options.SetFile(QFileInfo(exe).absolutePath() + QStringLiteral("/vantle.ini"));
    return options.Load().wintab;
}

}  // namespace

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
    // Some pens work only through the older tablet interface: Qt's Windows platform then
    // leaves Windows' pointer input alone and reads the tablet through Wintab. A platform
    // named in the environment is kept.
    const bool wintab = WintabAsked(argc > 0 ? argv[0] : nullptr);
#ifdef _WIN32
    if (wintab && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:nowmpointer");
#endif
    QApplication app(argc, argv);
    platform::LogLine(wintab ? "vantle: pen interface wintab" : "vantle: pen interface ink");
    QApplication::setApplicationDisplayName(MainWindow::Title());

    MainWindow form;
    form.show();
    return QApplication::exec();
}
