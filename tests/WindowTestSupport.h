// Shared set-up of the tests that run the real main window on the offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>
#include <QTest>

#include "tests/TestSupport.h"
#include "ui/MainWindow.h"

// The view window and scale, to compare before and after an operation.
struct View {
    double minX, minY, maxX, maxY, scale;
    bool operator==(const View&) const = default;
};

inline View CurrentView(const EditorCore& core) {
    const ViewWindow& v = core.View();
    return {v.ViewMinX, v.ViewMinY, v.ViewMaxX, v.ViewMaxY, v.ViewScale};
}

// Widgets need a QApplication (not the QGuiApplication of EnsureGuiApp). Made once per
// process; the platform is the offscreen one unless the environment names another.
inline void EnsureWidgetApp() {
    if (QCoreApplication::instance()) return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vantle_window_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The window of a program started from dir, where JWC_TEMP.TXT holds exchange: shown,
// exposed and painted, its first picture (drawn in the background) on screen.
inline std::unique_ptr<MainWindow> OpenWindowOn(const QTemporaryDir& dir,
                                                const QByteArray& exchange) {
    EnsureWidgetApp();
    WriteAll(dir.filePath("JWC_TEMP.TXT"), exchange);
    auto form = std::make_unique<MainWindow>();
    form->core().SetExecutablePath(dir.filePath("vantle"));
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
    form->core().FinishRedraw();
    return form;
}
