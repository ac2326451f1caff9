/*
 * Fallbacks for a canvas or a context that was given none: a default context and default display
 * attributes, each built on first use and shared by every caller.
 */
#include "render/DrawContext.h"

#include <memory>

#include "render/Canvas.h"
#include "render/DisplayAttributes.h"

const DisplayAttributes& DefaultDisplayAttributes() {
    // A function-local static is initialised once, even when it is first called from several
    // threads.
    static const std::unique_ptr<DisplayAttributes> defaults = CreateDisplayAttributes();
    return *defaults;
}

const DisplayAttributes& DrawContext::Attr() const {
    return attr ? *attr : DefaultDisplayAttributes();
}

const DrawContext& DefaultDrawContext() {
    static const DrawContext context;
    return context;
}

const DrawContext& Canvas::Context() const {
    return context_ ? *context_ : DefaultDrawContext();
}

const ViewWindow& Canvas::View() const {
    return Context().view;
}
