// DrawContext: everything a redraw reads besides the drawing and the canvas: the view, the
// display attributes with the layer states, the special-text values, where the pictures of
// image references come from, and the flag that stops the redraw. A canvas carries the
// context it is drawn with (Canvas::SetContext), and every drawing function reads it from
// there, so that a redraw can run on a snapshot on another thread while the window goes on.
#pragma once

#include <atomic>

#include <QDateTime>
#include <QString>

#include "render/ViewWindow.h"

class PictureSource;
class DisplayAttributes;

// The values special texts show in place of their tokens.
struct SpecialTextValues {
    QString SpFileName;
    QString SpTime;
    QString SpM1;
    QString SpM2;
    double SpScale = 0.0;
    double SpFactor = 0.0;
    QDateTime SpFileDate;
};

struct DrawContext {
    ViewWindow view;
    // The display attributes; null: the window's defaults (DefaultDrawAttr).
    const DisplayAttributes* attr = nullptr;
    // Where the pictures of image references come from; null: they are shown as hatched
    // frames. Asked from every thread that draws a band.
    PictureSource* pictures = nullptr;
    SpecialTextValues sp;
    // Set while the redraw is to stop; asked between entities. Null: it never stops so.
    const std::atomic<bool>* stop = nullptr;

    // The display attributes in force: attr, or the defaults.
    const DisplayAttributes& Attr() const;
    // Asked between entities: true when the redraw is to stop (what was drawn stays).
    bool Stopped() const { return stop && stop->load(std::memory_order_relaxed); }
};

// The context of a canvas that was given none: no view fitted, the default attributes.
const DrawContext& DefaultDrawContext();
// The window's default display attributes, made once.
const DisplayAttributes& DefaultDrawAttr();
