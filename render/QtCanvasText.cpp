// Text on the QtCanvas, drawn as GDI draws a logical font: the height is the cell height (or,
// negative, the character height), the average width squeezes or stretches the glyphs, the
// escapement turns the text about the top-left corner of its cell, and a face name with a
// leading "@" (a vertical font) turns full-width characters a quarter turn so that a vertical
// line of kanji reads top to bottom with upright characters, and draws those that the font
// has vertical forms for (long-vowel mark, brackets, comma and full stop, ...) with these.
//
// The Windows face names that drawings use are drawn with their own fonts where these are
// installed (on Windows), and with the IPA Gothic fonts where not. Fonts and
// metrics are created once per logical font, and every single character is rendered once per
// font and escapement into a coverage mask that later draws blend from; the renderer draws
// texts one character at a time, so a redraw of the same view renders no glyph again.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTransform>

#include "render/QtCanvasText.h"

#include "render/QtCanvas.h"
#include "render/VerticalForms.h"

namespace {

// ---- Face names ----

struct FaceMapping {
    const char16_t* windowsName;
    const char* family;
};

// The Japanese faces of Windows and the installed IPA fonts drawn in their place. The IPA
// Gothic fonts have the Windows Gothic advances: half-width characters half an em, full-width
// characters one em; the proportional faces map to the proportional IPA font. No Mincho font
// is installed, so Mincho is drawn in Gothic.
constexpr FaceMapping kFaceMappings[] = {
    {u"ＭＳ ゴシック", "IPAGothic"},    {u"MS Gothic", "IPAGothic"},
    {u"ＭＳ 明朝", "IPAGothic"},        {u"MS Mincho", "IPAGothic"},
    {u"ＭＳ Ｐゴシック", "IPAPGothic"}, {u"MS PGothic", "IPAPGothic"},
    {u"ＭＳ Ｐ明朝", "IPAPGothic"},     {u"MS PMincho", "IPAPGothic"},
    {u"MS UI Gothic", "IPAPGothic"},
};

constexpr size_t kFaceCount = std::size(kFaceMappings);

// Which of the Windows faces are installed, asked once.
const std::array<bool, kFaceCount>& InstalledWindowsFaces() {
    static const std::array<bool, kFaceCount> installed = [] {
        std::array<bool, kFaceCount> a{};
        for (size_t i = 0; i < kFaceCount; ++i)
            a[i] = QFontDatabase::hasFamily(QString::fromUtf16(kFaceMappings[i].windowsName));
        return a;
    }();
    return installed;
}

// The family to draw a face name with, and whether it is one of the Japanese Gothic faces,
// whose cell is the em and whose half-width characters are half an em wide.
QString FamilyOf(const QString& face, bool& mapped) {
    for (size_t i = 0; i < kFaceCount; ++i) {
        const FaceMapping& m = kFaceMappings[i];
        if (face == QStringView(m.windowsName)) {
            mapped = true;
            return InstalledWindowsFaces()[i] ? face : QString::fromLatin1(m.family);
        }
    }
    mapped = false;
    return face;
}

bool IsHalfWidthUnit(char16_t c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F);
}

// ---- Fonts ----

constexpr int kMaxEm = 2000;        // pixels; larger fonts are drawn at this size
constexpr int kDefaultHeight = 13;  // a height of 0 asks for the default font

// A logical font made ready for drawing.
struct FontEntry {
    QFont font;
    std::optional<QFontMetricsF> fm;
    double ascent = 0.0;  // from the cell's top to the baseline, pixels
    double cell = 0.0;    // cell height, pixels
    double sx = 1.0;      // horizontal scale that gives the logical font's average width
    bool vertical = false;
    std::unordered_map<uint32_t, double> advances;  // unscaled advance per character
    // Vertical faces: the font Qt resolved, at this size, and its face's vertical forms; made
    // when the first character is turned.
    std::optional<QRawFont> raw;
    VerticalForms* forms = nullptr;

    double Advance(const QString& ch, uint32_t code) {
        auto it = advances.find(code);
        if (it != advances.end()) return it->second;
        const double a = fm->horizontalAdvance(ch);
        advances.emplace(code, a);
        return a;
    }

    // The glyph of code's vertical form in this font, 0 when it has none.
    uint32_t VerticalGlyph(uint32_t code) {
        if (!forms) {
            raw.emplace(QRawFont::fromFont(font));
            forms = VerticalForms::ForFont(*raw);
        }
        return forms->GlyphOf(code);
    }
};

FontEntry MakeFontEntry(const LogFont& lf) {
    FontEntry e;
    QString face = lf.faceName;
    e.vertical = face.startsWith(u'@');
    if (e.vertical) face.remove(0, 1);
    bool mapped = false;
    const QString family = FamilyOf(face, mapped);
    if (!family.isEmpty()) e.font.setFamily(family);
    e.font.setBold(lf.weight >= 600);
    e.font.setItalic(lf.italic);
    e.font.setUnderline(lf.underline);
    e.font.setStrikeOut(lf.strikeOut);
    e.font.setStyleStrategy(QFont::PreferAntialias);

    // The em size: a negative height is the character height itself; a positive one the cell
    // height, which for the mapped faces (like the Windows Gothic fonts, without internal
    // leading) is the em and for other faces ascent plus descent.
    double em = kDefaultHeight;
    if (lf.height < 0) {
        em = -static_cast<double>(lf.height);
    } else if (lf.height > 0) {
        em = lf.height;
        if (!mapped) {
            QFont probe = e.font;
            probe.setPixelSize(100);
            const QFontMetricsF pm(probe);
            const double cell100 = pm.ascent() + pm.descent();
            if (cell100 > 0) em = lf.height * 100.0 / cell100;
        }
    }
    const int emPx = static_cast<int>(std::lround(std::clamp(em, 1.0, double(kMaxEm))));
    e.font.setPixelSize(emPx);
    e.fm.emplace(e.font);
    e.ascent = e.fm->ascent();
    e.cell = mapped ? emPx : e.fm->ascent() + e.fm->descent();

    const double natural = mapped ? emPx / 2.0 : e.fm->averageCharWidth();
    // The scale is bounded so that no character grows wider than a few thousand pixels.
    if (lf.width > 0 && natural > 0)
        e.sx = std::clamp(std::min(double(lf.width), 4000.0) / natural, 0.01, 100.0);
    return e;
}

// The logical font the canvas font stands for.
LogFont LogFontOf(const CanvasFont& f) {
    if (f.hasHandle) return f.handle;
    LogFont lf;
    lf.height = f.height;
    lf.weight = (f.style & kFontBold) ? 700 : 400;
    lf.italic = (f.style & kFontItalic) != 0;
    lf.underline = (f.style & kFontUnderline) != 0;
    lf.strikeOut = (f.style & kFontStrikeOut) != 0;
    lf.faceName = f.name;
    return lf;
}

size_t HashOf(const LogFont& lf) {
    size_t h = qHash(lf.faceName);
    for (int v :
         {lf.height, lf.width, lf.weight, int(lf.italic), int(lf.underline), int(lf.strikeOut)})
        h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

bool SameFont(const LogFont& a, const LogFont& b) {
    return a.height == b.height && a.width == b.width && a.weight == b.weight &&
           a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut &&
           a.faceName == b.faceName;
}

// ---- Glyph masks ----

// The coverage of one rendered character, cropped to the pixels it marks.
struct GlyphMask {
    int w = 0;  // 0 when the character leaves no mark
    int h = 0;
    int ox = 0;  // position of the mask's top-left relative to the TextOut point
    int oy = 0;
    std::vector<uint8_t> cov;  // w * h coverage values, row by row
    // Per row, the first and one past the last marked column: blending skips the rest.
    std::vector<std::pair<int, int>> spans;
};

// Draws a glyph of the font by its index, with the font's underline and strike-out, its
// baseline at y.
void DrawGlyph(QPainter& p, FontEntry& e, uint32_t glyph, double y) {
    QGlyphRun run;
    run.setRawFont(*e.raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    run.setUnderline(e.font.underline());
    run.setStrikeOut(e.font.strikeOut());
    p.drawGlyphRun(QPointF(0, y), run);
}

// Draws one character in the text frame: origin at the top-left of its cell, x along the
// text, y down the cell. Returns the advance.
double PaintChar(QPainter& p, FontEntry& e, const QString& ch, uint32_t code, double x0) {
    const double natural = e.Advance(ch, code);
    const double adv = natural * e.sx;
    const bool turned = e.vertical && !(ch.size() == 1 && IsHalfWidthUnit(ch[0].unicode())) &&
                        natural > 0 && e.cell > 0;
    // A turned character with a vertical form is drawn with that glyph, in the same cell.
    const uint32_t verticalGlyph = turned && code != 0 ? e.VerticalGlyph(code) : 0;
    p.save();
    if (turned) {
        // A vertical font turns a full-width character a quarter turn to the left inside its
        // cell: its width spans the cell's height and its height the advance. A vertical form
        // spans the cell's height with its own advance, which a proportional face may give
        // another width than the character's.
        double across = natural;
        if (verticalGlyph != 0) {
            QPointF glyphAdvance;
            if (e.raw->advancesForGlyphIndexes(&verticalGlyph, &glyphAdvance, 1) &&
                glyphAdvance.x() > 0)
                across = glyphAdvance.x();
        }
        p.translate(x0, e.cell);
        p.rotate(-90);
        p.scale(e.cell / across, adv / e.cell);
    } else {
        p.translate(x0, 0);
        p.scale(e.sx, 1.0);
    }
    if (verticalGlyph != 0)
        DrawGlyph(p, e, verticalGlyph, e.ascent);
    else
        p.drawText(QPointF(0, e.ascent), ch);
    p.restore();
    return adv;
}

// The escapement turns the text counter-clockwise on the screen.
QTransform EscapementTransform(int escapement) {
    QTransform t;
    t.rotate(-escapement / 10.0);
    return t;
}

// A blank w x h coverage picture over a buffer kept from glyph to glyph: large glyphs would
// otherwise map, fault in and unmap fresh memory every time. Valid until the next call.
QImage ScratchMask(int w, int h) {
    thread_local std::vector<uchar> buffer;
    const qsizetype bpl = (static_cast<qsizetype>(w) + 7) & ~qsizetype(7);
    const size_t bytes = static_cast<size_t>(bpl) * static_cast<size_t>(h);
    if (buffer.size() < bytes) buffer.resize(bytes);
    std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(bytes), uchar(0));
    return QImage(buffer.data(), w, h, bpl, QImage::Format_Alpha8);
}

// The first and one past the last non-zero byte of a row of n bytes; first == last when the
// row is blank. Blank stretches are passed over eight bytes at a time.
std::pair<int, int> MarkedSpan(const uchar* row, int n) {
    int first = 0;
    while (first + 8 <= n) {
        uint64_t word;
        std::memcpy(&word, row + first, 8);
        if (word != 0) break;
        first += 8;
    }
    while (first < n && row[first] == 0) ++first;
    if (first == n) return {n, n};
    int last = n;
    while (last - 8 >= first) {
        uint64_t word;
        std::memcpy(&word, row + last - 8, 8);
        if (word != 0) break;
        last -= 8;
    }
    while (row[last - 1] == 0) --last;
    return {first, last};
}

GlyphMask RenderGlyph(FontEntry& e, int escapement, const QString& ch, uint32_t code) {
    GlyphMask g;
    const double adv = e.Advance(ch, code) * e.sx;
    const double margin = e.cell * 0.5 + 2;
    const QTransform rot = EscapementTransform(escapement);
    const QRectF frame(-margin, -margin, std::max(adv, e.cell) + 2 * margin, e.cell + 2 * margin);
    const QRectF box = rot.mapRect(frame);
    const int x0 = static_cast<int>(std::floor(box.left()));
    const int y0 = static_cast<int>(std::floor(box.top()));
    const int w = static_cast<int>(std::ceil(box.right())) - x0;
    const int h = static_cast<int>(std::ceil(box.bottom())) - y0;
    if (w <= 0 || h <= 0) return g;
    QImage img = ScratchMask(w, h);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(QColor(0, 0, 0, 255));
        p.translate(-x0, -y0);
        p.setTransform(rot, true);
        p.setFont(e.font);
        PaintChar(p, e, ch, code, 0.0);
    }
    // Keep only the rows and columns the glyph marked: the marked span of every row, found a
    // word at a time (most of the picture is the blank margin around the glyph).
    thread_local std::vector<std::pair<int, int>> rowSpans;
    rowSpans.resize(static_cast<size_t>(h));
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        const auto span = MarkedSpan(img.constScanLine(y), w);
        rowSpans[static_cast<size_t>(y)] = span;
        if (span.first >= span.second) continue;
        minX = std::min(minX, span.first);
        maxX = std::max(maxX, span.second - 1);
        minY = std::min(minY, y);
        maxY = y;
    }
    if (maxX < 0) return g;
    g.w = maxX - minX + 1;
    g.h = maxY - minY + 1;
    g.ox = x0 + minX;
    g.oy = y0 + minY;
    g.cov.resize(static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
    g.spans.resize(static_cast<size_t>(g.h));
    for (int y = 0; y < g.h; ++y) {
        const uchar* row = img.constScanLine(minY + y) + minX;
        std::copy(row, row + g.w, g.cov.begin() + static_cast<std::ptrdiff_t>(y) * g.w);
        const auto [first, last] = rowSpans[static_cast<size_t>(minY + y)];
        g.spans[static_cast<size_t>(y)] =
            first < last ? std::pair(first - minX, last - minX) : std::pair(0, 0);
    }
    return g;
}

// ---- Blending ----

// One pixel: out = c·a + d·(1 − a) per channel, rounded, alpha included.
inline uint32_t BlendPixel(uint32_t d, uint32_t color, uint32_t a) {
    const uint32_t ia = 255 - a;
    const uint32_t r = (((color >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * ia + 127) / 255;
    const uint32_t g = (((color >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia + 127) / 255;
    const uint32_t b = ((color & 0xFF) * a + (d & 0xFF) * ia + 127) / 255;
    const uint32_t oa = a + ((d >> 24) * ia + 127) / 255;
    return (oa << 24) | (r << 16) | (g << 8) | b;
}

#if defined(__SSE2__)
// Four pixels at once, each channel exactly as BlendPixel does it: c·a + d·(255 − a) + 127 is
// at most 65152 and fits 16 bits, and for x below 65535, x / 255 is (x + 1 + (x >> 8)) >> 8.
// The alpha channel takes the colour's alpha of 255, so a·255 / 255 adds a exactly.
inline void Blend4(uint32_t* row, const uint8_t* cov, __m128i color16) {
    uint32_t a4;
    std::memcpy(&a4, cov, 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i v255 = _mm_set1_epi16(255), v127 = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
    __m128i a = _mm_cvtsi32_si128(static_cast<int>(a4));
    a = _mm_unpacklo_epi8(a, a);
    a = _mm_unpacklo_epi16(a, a);  // each coverage byte four times, one per channel
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    auto half = [&](__m128i dh, __m128i ah) {
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(color16, ah),
                                  _mm_mullo_epi16(dh, _mm_sub_epi16(v255, ah)));
        x = _mm_add_epi16(x, v127);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i lo = half(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row), _mm_packus_epi16(lo, hi));
}
#endif

// Blends n pixels of a row with their coverage in the opaque colour. Coverage 0 leaves a pixel
// as it is and 255 gives the colour itself, exactly as the blend would: runs of such pixels
// (the blank inside a glyph and the inside of its strokes, most of a large glyph) are passed
// over or filled without blending.
void BlendCoverage(uint32_t* row, const uint8_t* cov, int n, uint32_t color) {
    color |= 0xFF000000u;
#if defined(__SSE2__)
    const __m128i color16 =
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), _mm_setzero_si128());
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t word;
        std::memcpy(&word, cov + i, 4);
        if (word == 0) continue;
        if (word == ~uint32_t(0)) {
            std::fill(row + i, row + i + 4, color);
            continue;
        }
        Blend4(row + i, cov + i, color16);
    }
    if (i < n) {
        // The last one to three pixels, blended in a copy whose other coverage is 0: most
        // glyph rows are only a few pixels wide.
        uint32_t px[4] = {};
        uint8_t c[4] = {};
        // Copied one by one: a loop here would become a call to memmove.
        uint32_t* at = row + i;
        const uint8_t* m = cov + i;
        const int r = n - i;
        px[0] = at[0];
        c[0] = m[0];
        if (r > 1) px[1] = at[1], c[1] = m[1];
        if (r > 2) px[2] = at[2], c[2] = m[2];
        Blend4(px, c, color16);
        at[0] = px[0];
        if (r > 1) at[1] = px[1];
        if (r > 2) at[2] = px[2];
    }
#else
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, cov + i, 8);
        if (word == 0) continue;
        if (word == ~uint64_t(0)) {
            std::fill(row + i, row + i + 8, color);
            continue;
        }
        for (int k = i; k < i + 8; ++k) row[k] = BlendPixel(row[k], color, cov[k]);
    }
    for (; i < n; ++i) row[i] = BlendPixel(row[i], color, cov[i]);
#endif
}

// ---- The cache ----

class TextCache {
  public:
    // The entry of a logical font; the last one asked for is answered without hashing.
    int EntryOf(const LogFont& lf) {
        if (lastId_ >= 0 && SameFont(lf, lastLf_)) return lastId_;
        const size_t h = HashOf(lf);
        auto range = byHash_.equal_range(h);
        for (auto it = range.first; it != range.second; ++it) {
            if (SameFont(keys_[static_cast<size_t>(it->second)], lf))
                return Remember(lf, it->second);
        }
        if (entries_.size() >= kMaxEntries) Clear();
        const int id = static_cast<int>(entries_.size());
        entries_.push_back(MakeFontEntry(lf));
        keys_.push_back(lf);
        byHash_.emplace(HashOf(lf), id);
        return Remember(lf, id);
    }

    FontEntry& Entry(int id) { return entries_[static_cast<size_t>(id)]; }

    const GlyphMask& Glyph(int id, int escapement, const QString& ch, uint32_t code) {
        const uint64_t key =
            (static_cast<uint64_t>(id) << 44) | (static_cast<uint64_t>(escapement) << 32) | code;
        Recent& recent = recent_[(key * 0x9E3779B97F4A7C15u) >> (64 - kRecentBits)];
        if (recent.key == key) return *recent.glyph;
        auto it = glyphs_.find(key);
        if (it == glyphs_.end()) {
            if (glyphBytes_ > kMaxGlyphBytes) ClearGlyphs();
            GlyphMask g = RenderGlyph(Entry(id), escapement, ch, code);
            glyphBytes_ += g.cov.size() + g.spans.size() * sizeof(g.spans[0]) + 64;
            it = glyphs_.emplace(key, std::move(g)).first;
        }
        // The map's elements stay where they are until it is cleared.
        recent = Recent{key, &it->second};
        return it->second;
    }

    void Clear() {
        entries_.clear();
        keys_.clear();
        byHash_.clear();
        ClearGlyphs();
        lastId_ = -1;
    }

  private:
    static constexpr size_t kMaxEntries = 4096;
    static constexpr size_t kMaxGlyphBytes = size_t(64) << 20;

    void ClearGlyphs() {
        glyphs_.clear();
        glyphBytes_ = 0;
        recent_.fill(Recent{});
    }

    int Remember(const LogFont& lf, int id) {
        lastLf_ = lf;
        lastId_ = id;
        return id;
    }

    std::vector<FontEntry> entries_;
    std::vector<LogFont> keys_;
    std::unordered_multimap<size_t, int> byHash_;
    std::unordered_map<uint64_t, GlyphMask> glyphs_;
    size_t glyphBytes_ = 0;
    // The glyphs drawn lately, by a hash of their key: a redraw draws the same few hundred
    // glyphs over and over, and finds most of them here without searching the map.
    static constexpr int kRecentBits = 10;
    struct Recent {
        uint64_t key = ~uint64_t(0);  // no glyph's key
        const GlyphMask* glyph = nullptr;
    };
    std::array<Recent, size_t(1) << kRecentBits> recent_{};
    LogFont lastLf_;
    int lastId_ = -1;
};

// Every thread's cache, listed for the process: a cache stays reachable (and is never
// destroyed, so no font outlives the application object in a destructor) after its thread
// ends, and all of them can be emptied at once.
struct CacheList {
    std::mutex lock;
    std::vector<TextCache*> caches;
};

CacheList& AllCaches() {
    static auto* list = new CacheList;
    return *list;
}

// One cache per drawing thread, since bands of a picture are drawn at the same time. Fonts do
// not depend on the canvas, and the editor replaces its canvas picture on every full redraw.
TextCache& Cache() {
    thread_local TextCache* cache = [] {
        auto* c = new TextCache;
        CacheList& all = AllCaches();
        std::lock_guard<std::mutex> lock(all.lock);
        all.caches.push_back(c);
        return c;
    }();
    return *cache;
}

// The code of a single character (one code unit or one surrogate pair); 0 for longer texts.
uint32_t SingleCharCode(const QString& t) {
    if (t.size() == 1) return t[0].unicode();
    if (t.size() == 2 && t[0].isHighSurrogate() && t[1].isLowSurrogate())
        return QChar::surrogateToUcs4(t[0], t[1]);
    return 0;
}

int NormalEscapement(int e) {
    e %= 3600;
    return e < 0 ? e + 3600 : e;
}

}  // namespace

void ClearQtCanvasTextCache() {
    CacheList& all = AllCaches();
    std::lock_guard<std::mutex> lock(all.lock);
    for (TextCache* c : all.caches) c->Clear();
}

void QtCanvas::TextOut(int x, int y, const QString& text) {
    if (text.isEmpty()) return;
    TextCache& cache = Cache();
    // The renderer hands every character its logical font: used as it is, without a copy.
    LogFont built;
    const LogFont& lf = font.hasHandle ? font.handle : (built = LogFontOf(font));
    const int id = cache.EntryOf(lf);
    const int esc = NormalEscapement(lf.escapement);
    const uint32_t color = ToRgb32(font.color);

    const uint32_t code = SingleCharCode(text);
    if (code == 0) {
        // A longer text: drawn directly, character after character along the baseline.
        FontEntry& e = cache.Entry(id);
        QPainter p(img_);
        if (RowLo() > 0 || RowHi() < Height() - 1) p.setClipRect(ClipRows());
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(QColor::fromRgb(color));
        p.setFont(e.font);
        p.translate(x, y);
        p.setTransform(EscapementTransform(esc), true);
        double pos = 0.0;
        for (qsizetype i = 0; i < text.size();) {
            const int units = SingleCharCode(text.mid(i, 2)) > 0xFFFF ? 2 : 1;
            const QString ch = text.mid(i, units);
            pos += PaintChar(p, e, ch, SingleCharCode(ch), pos);
            i += units;
        }
        return;
    }

    const GlyphMask& g = cache.Glyph(id, esc, text, code);
    if (g.w == 0) return;
    Sync();
    // Blend the glyph's coverage in the font colour over the picture, over the marked span of
    // each row.
    // Far-off points (the renderer clamps them to the int range) must not overflow.
    const long long leftWide = static_cast<long long>(x) + g.ox;
    const long long topWide = static_cast<long long>(y) + g.oy;
    const int width = w_;
    if (leftWide >= width || leftWide + g.w <= 0 || topWide > rowHi_ || topWide + g.h <= rowLo_)
        return;
    const int left = static_cast<int>(leftWide);
    const int top = static_cast<int>(topWide);
    const int y0 = std::max(static_cast<int>(rowLo_), top);
    const int y1 = std::min(static_cast<int>(rowHi_) + 1, top + g.h);
    for (int py = y0; py < y1; ++py) {
        const int my = py - top;
        const auto [s0, s1] = g.spans[static_cast<size_t>(my)];
        const int x0 = std::max(left + s0, 0);
        const int x1 = std::min(left + s1, width);
        if (x0 >= x1) continue;
        const uint8_t* m = g.cov.data() + static_cast<std::ptrdiff_t>(my) * g.w + (x0 - left);
        uint32_t* row = Row(py) + x0;
        BlendCoverage(row, m, x1 - x0, color);
    }
}

QSize QtCanvas::TextExtent(const QString& text) {
    TextCache& cache = Cache();
    FontEntry& e = cache.Entry(cache.EntryOf(LogFontOf(font)));
    double width = 0.0;
    if (const uint32_t code = SingleCharCode(text); code != 0) {
        // One character, as proportional text measures them: no copy of the text.
        width = e.Advance(text, code) * e.sx;
    } else {
        for (qsizetype i = 0; i < text.size();) {
            const bool pair =
                i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
            const int units = pair ? 2 : 1;
            const QString ch = text.mid(i, units);
            width += e.Advance(ch, SingleCharCode(ch)) * e.sx;
            i += units;
        }
    }
    return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(e.cell))};
}
