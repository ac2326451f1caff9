// Japanese text measurement in half-width units, surrogate pairs, path and word splitting,
// and the Japanese era of a date.
#pragma once

#include <array>

#include <QDate>
#include <QString>

double TextRunLength(const QString& text, double w, double d);
int SurrogateAt(const QString& text, int i);
int DisplayWidth(const QString& text);
int GapUnits(const QString& text);
// Splits a path at "\" and "/" (a doubled separator counts once) into parts[0..last].
// Returns the index of the last component.
int SplitPath(const QString& path, std::array<QString, 81>& parts, int last = 80);
QString NthWord(const QString& text, int n);
QString FileNameOf(const QString& path);
void EraOf(const QDate& date, QString& eraName, QString& eraYear);
