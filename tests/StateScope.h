// What a test of the renderer or the editor starts from: a drawing context of its own for its
// canvases (fresh default display attributes, no view until the test sets one), Esc released,
// and the Esc state put back as it was when the test ends, so that nothing a test sets reaches
// the next one.
#pragma once

#include <memory>

#include "render/DisplayAttributes.h"
#include "render/DrawContext.h"

class ProcessStateScope {
  public:
    // Saves the Esc override, releases Esc (a key held on the machine cannot cut an editor's
    // redraw short) and makes a context with fresh default display attributes.
    ProcessStateScope();
    // Puts the Esc override back.
    ~ProcessStateScope();
    ProcessStateScope(const ProcessStateScope&) = delete;
    ProcessStateScope& operator=(const ProcessStateScope&) = delete;

    // The display attributes of the context.
    DisplayAttributes& Attr() { return *attr_; }
    // The context the test's canvases draw with (Use), and its view.
    DrawContext& Context() { return context_; }
    ViewWindow& View() { return context_.view; }
    const ViewWindow& View() const { return context_.view; }
    // The view with its lower left corner at (minX, minY), scale pixels per world unit and a
    // picture of w x h pixels.
    void SetView(double minX, double minY, double scale, int w, int h) {
        context_.view.SetView(minX, minY, scale, w, h);
    }
    // Makes the canvas draw with this scope's context; returns it.
    template <class C>
    C& Use(C& canvas) {
        canvas.SetContext(&context_);
        return canvas;
    }
    // The Esc state for what follows: true held, false released.
    static void HoldEsc(bool held);

  private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
    std::unique_ptr<DisplayAttributes> attr_;
    DrawContext context_;
};
