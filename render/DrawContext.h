// DrawContext: everything a redraw reads besides the drawing and the canvas: the view, the
// display attributes with the layer states, the special-text values with the moment and the
// locale they show, where the pictures of image references come from, how curves are drawn,
// and the flag that stops the redraw. A canvas carries the context it is drawn with
// (Canvas::SetContext), and every drawing function reads it from there and from nowhere else,
// so that a redraw can run on a snapshot on other threads while the window goes on, and every
// band of a picture shows the same.
#pragma once

#include <atomic>

#include <QDateTime>
#include <QString>

#include "platform/Locale.h"
#include "render/ViewWindow.h"

class PictureSource;
class DisplayAttributes;

// The values special texts show in place of their tokens.
struct SpecialTextValues {
    QString fileName;
    QString time;
    QString m1;
    QString m2;
    double scale = 0.0;
    double factor = 0.0;
    QDateTime fileDate;
    // The moment the tokens of today's date and time show: the clock read once for a whole
    // picture by whoever starts it, so that all its bands, and all the parts of one text, show
    // the same time. Invalid (nobody read the clock): their date and time fields stay empty.
    QDateTime now;
    // How dates, times and numbers are written: the user's locale unless set otherwise.
    platform::LocaleSettings locale = platform::SystemLocale();
};

struct DrawContext {
    ViewWindow view;
    // The display attributes; null: the window's defaults (DefaultDisplayAttributes).
    const DisplayAttributes* attr = nullptr;
    // Where the pictures of image references come from; null: they are shown as hatched
    // frames. Asked from every thread that draws a band.
    PictureSource* pictures = nullptr;
    SpecialTextValues sp;
    // Set while the redraw is to stop; asked between entities. Null: it never stops so.
    const std::atomic<bool>* stop = nullptr;
    // A curve wholly inside the view is drawn from the device pixels of its points, the very
    // pixels of the full walk of its chords; off, every curve takes the full walk, for the
    // tests and measures that compare the two.
    bool fastCurves = true;
    // DrawAll skips, before any work, the entities whose drawing lies wholly outside the
    // view; off, it hands every visible entity to its drawing function. The pixels are the
    // same.
    bool viewCull = true;

    // The display attributes in force: attr, or the defaults.
    const DisplayAttributes& Attr() const;
    // Asked between entities: true when the redraw is to stop (what was drawn stays).
    bool Stopped() const { return stop && stop->load(std::memory_order_relaxed); }
};

// The context of a canvas that was given none: no view fitted, the default attributes.
const DrawContext& DefaultDrawContext();
// The window's default display attributes, made once.
const DisplayAttributes& DefaultDisplayAttributes();
