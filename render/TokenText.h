// Special text: a text entity whose whole text is one of a fixed set of tokens is drawn with a
// value in its place (the drawing's file and folder names, today's or the file's date and
// time in many forms, the drawing scale, fixed texts). Only the screen shows the value; the
// entity keeps its token.
#pragma once

#include <QDateTime>
#include <QString>

#include "render/DrawContext.h"

struct SpecialTextResult {
    QString text;          // the text to draw
    double d = 0.0;        // the spacing to draw it with
    bool special = false;  // the text was a token (or begins with "%%"): no control codes
};

// Substitutes the token that makes up the whole of text. w and d are the character width and
// spacing of the text; the date tokens with an extension digit ("$j3") return a wider spacing.
// Reads only sp: the values it gives the tokens, the moment (now) and the locale.
SpecialTextResult SubstSpecialText(const SpecialTextValues& sp, const QString& text, double w,
                                   double d);

// The drawing file's date for fileDate: the last-modified time of the named file, reduced
// to the two-second resolution of a packed file date. A name that is empty or names no
// readable file gives now (the caller's reading of the clock), reduced the same way, so that
// the file-date tokens of an unsaved drawing show the moment it is being drawn.
QDateTime FileDateOf(const QString& fileName, const QDateTime& now);
