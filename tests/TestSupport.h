// Shared test helpers.
#pragma once

#include <QByteArray>
#include <QString>

// Makes sure a QGuiApplication exists (on the offscreen platform when no display is set), for
// tests that need fonts or the event loop.
void EnsureGuiApp();

// Path of a fixture under tests/data.
QString TestData(const QString& name);

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);
