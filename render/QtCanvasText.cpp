// Text on the QtCanvas: the canvas font drawn and measured through QPainter.
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "render/QtCanvas.h"

namespace {

QFont QFontOf(const CanvasFont& f) {
    QFont q(f.hasHandle ? f.handle.faceName : f.name);
    const int h = f.hasHandle ? f.handle.height : f.height;
    q.setPixelSize(h == 0 ? 13 : (h < 0 ? -h : h));
    const int style = f.style;
    q.setBold(f.hasHandle ? f.handle.weight >= 600 : (style & kFontBold) != 0);
    q.setItalic(f.hasHandle ? f.handle.italic : (style & kFontItalic) != 0);
    q.setUnderline(f.hasHandle ? f.handle.underline : (style & kFontUnderline) != 0);
    q.setStrikeOut(f.hasHandle ? f.handle.strikeOut : (style & kFontStrikeOut) != 0);
    return q;
}

}  // namespace

void QtCanvas::TextOut(int x, int y, const QString& text) {
    QPainter p(img_);
    const QFont qf = QFontOf(font);
    p.setFont(qf);
    p.setPen(QColor::fromRgb(ToRgb32(font.color)));
    p.translate(x, y);
    if (font.hasHandle) p.rotate(-font.handle.escapement / 10.0);
    p.drawText(0, QFontMetrics(qf).ascent(), text);
}

QSize QtCanvas::TextExtent(const QString& text) {
    const QFontMetrics fm(QFontOf(font));
    return {fm.horizontalAdvance(text), fm.height()};
}
