// A scope for the process-wide state that the renderer and the view code share: tests that
// set the view, the extents, the redraw flags, the display attributes or the Esc key state
// leave them as they found them, and start from a known state whatever ran before.
#pragma once

#include <memory>

#include "render/UnitGraAtt.h"

class ProcessStateScope {
  public:
    // Saves the view (and the previous view), the extents, the redraw flags, DrawAttr,
    // DrawPictures and the Esc override. Then clears the redraw flags, installs fresh default
    // display attributes owned by the scope and releases Esc, so that a key held on the
    // machine cannot cut a redraw short.
    ProcessStateScope();
    // Puts everything saved back.
    ~ProcessStateScope();
    ProcessStateScope(const ProcessStateScope&) = delete;
    ProcessStateScope& operator=(const ProcessStateScope&) = delete;

    // The display attributes the scope installed as DrawAttr.
    TgraAttribute& Attr() { return *attr_; }
    // The view with its lower left corner at (minX, minY), scale pixels per world unit and a
    // picture of w x h pixels.
    static void SetView(double minX, double minY, double scale, int w, int h);
    // The Esc state for what follows: true held, false released.
    static void HoldEsc(bool held);

  private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
    std::unique_ptr<TgraAttribute> attr_;
};
