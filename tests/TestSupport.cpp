/*
 * Helpers for tests: one process-wide GUI application, fixture paths under the test-data
 * directory, and whole-file reads and writes.
 */
#include "tests/TestSupport.h"

#include <QFile>
#include <QGuiApplication>

void EnsureGuiApp() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because the application keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "vantle_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

QString TestData(const QString& name) {
    return QStringLiteral(VANTLE_TEST_DATA "/") + name;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}
