#include "render/DrawContext.h"

#include <memory>

#include "render/Canvas.h"
#include "render/UnitGraAtt.h"

const TgraAttribute& DefaultDrawAttr() {
    static const std::unique_ptr<TgraAttribute> defaults = CreateDrawAttr();
    return *defaults;
}

const TgraAttribute& DrawContext::Attr() const {
    return attr ? *attr : DefaultDrawAttr();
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
