/*
 * Keeps the screen look of a drawing's attributes: the background, foreground and grey colours, a
 * pen table of colour, width and point radius, a 256-entry layer table and a 50-entry line-type
 * table. Pen and line-type numbers from the drawing are turned into table indices by PenIndex and
 * PatternIndex. Each table accessor checks its index against both the stored count and the vector
 * size, so an unknown number reads a fixed fallback and a write to it is dropped. Clear resets the
 * colours first and then refills each table, because the default pen colours copy the foreground
 * colour.
 */
#include "render/DisplayAttributes.h"

#include <cmath>

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;

// Screen colours of the drawing's own pens_ 1..9 on a white background.
constexpr std::array<int, 9> kPenColors = {0xC0C000, kBlack,   0x00C000, 0x00C0C0, 0xC000C0,
                                           0xFF0000, 0x808000, 0x8000FF, 0xFF80FF};
// The sixteen predefined SXF colours (pens_ 101..116).
constexpr std::array<int, 16> kSxfColors = {
    kBlack,   0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, kBlack,
    0x8000C0, 0x4080C0, 0x0080FF, 0x80C080, 0xFF8000, 0xFF4080, 0xC0C0C0, 0x808080};
// Widths and point radii of pens 1..9, in order; every other pen gets 0.18 and 0.2 from the loops
// below.
constexpr std::array<double, 9> kPenWidths = {0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.5, 0.01};
constexpr std::array<double, 9> kPenPointRadius = {0.2, 0.3, 0.4, 0.5, 0.5, 0.5, 0.5, 0.5, 0.2};

// Uppercase hexadecimal of n, e.g. 11 gives "B"; the layer labels only pass values 0..15.
QString HexDigit(int n) {
    return QString::number(n, 16).toUpper();
}

}  // namespace

// The counts are set with the vector sizes before Clear, because SetDefaultLayers and every bounds
// check read layerCount_ and the others; with a count left at 0 the defaults would fill nothing
// and every lookup would fall back.
DisplayAttributes::DisplayAttributes() {
    layers_.resize(kLayerCount);
    layerCount_ = kLayerCount;
    pens_.resize(kPenCount);
    penCount_ = kPenCount;
    patterns_.resize(kLineTypeCount);
    patternCount_ = kLineTypeCount;
    Clear();
}

DisplayAttributes::~DisplayAttributes() {
    layers_.clear();
    layerCount_ = 0;
    pens_.clear();
    penCount_ = 0;
    patterns_.clear();
    patternCount_ = 0;
}

// Pens 1..9 take the first nine slots and pens 101..356 follow them: 101 gives 9, 116 gives 24,
// 356 gives 264, the last of the 265 entries. 0, 10..100 and anything above 356 give -1, which
// every caller treats as no entry.
int DisplayAttributes::PenIndex(int jn) {
    if (jn >= 1 && jn <= 9) return jn - 1;
    if (jn >= 101 && jn <= 356) return jn - 92;
    return -1;
}

int DisplayAttributes::PatternIndex(int ltype) {
    if (ltype >= 1 && ltype <= 9) return ltype - 1;
    if (ltype >= 11 && ltype <= 19) return ltype - 2;
    if (ltype >= 31 && ltype <= 62) return ltype - 13;
    return -1;
}

void DisplayAttributes::Clear() {
    displayMode_ = false;
    printMode_ = false;
    backgroundNo_ = 0;
    // The colours are reset before the pen defaults, since SetDefaultPenColours copies foreColour_
    // into pens 2, 101, 108 and every pen above 116.
    backColour_ = kWhite;
    foreColour_ = kBlack;
    greyColour_ = 0x808080;
    SetDefaultLayers();
    SetDefaultPenColours();
    SetDefaultPenWidths();
    SetDefaultPointRadii();
    SetDefaultPatterns();
    hatchShown_ = true;
    dashedShown_ = true;
}

// Only the colours change; pens already holding the old foreground keep it until
// SetDefaultPenColours runs again.
void DisplayAttributes::SetBackground(int n) {
    if (n == 0) {
        backgroundNo_ = 0;
        backColour_ = kWhite;
        foreColour_ = kBlack;
    } else if (n == 1) {
        backgroundNo_ = 1;
        backColour_ = kBlack;
        foreColour_ = kWhite;
    }
}

void DisplayAttributes::SetDefaultLayers() {
    for (int i = 0; i < layerCount_ && i < static_cast<int>(layers_.size()); ++i) {
        LayerLook& l = layers_[i];
        l.state = 1;
        l.scale = 1.0;
        // Entry i is group i / 16, layer i % 16: i = 37 gives the group label "[2] " and the layer
        // label "(5) ".
        l.groupName = "[" + HexDigit(i / 16) + "] ";
        l.name = "(" + HexDigit(i % 16) + ") ";
    }
}

void DisplayAttributes::SetDefaultPenColours() {
    // Every pen starts at the foreground, so pens 117..356 (indices 25..264), which have no colour
    // of their own, draw in the contrast colour.
    for (PenLook& c : pens_) c.color = foreColour_;
    for (int p = 1; p <= 9; ++p) pens_[PenIndex(p)].color = kPenColors[p - 1];
    // PenIndex(100 + s) covers pens 101..116, indices 9..24.
    for (int s = 1; s <= 16; ++s) pens_[PenIndex(100 + s)].color = kSxfColors[s - 1];
    // Pen 2 and the SXF black and white are drawn in the contrast colour of the background.
    for (int p : {2, 101, 108}) pens_[PenIndex(p)].color = foreColour_;
}

void DisplayAttributes::SetDefaultPenWidths() {
    // Only pens 1..9 differ from 0.18; the SXF pens keep it.
    for (PenLook& c : pens_) c.width = 0.18;
    for (int p = 1; p <= 9; ++p) pens_[PenIndex(p)].width = kPenWidths[p - 1];
}

void DisplayAttributes::SetDefaultPointRadii() {
    for (PenLook& c : pens_) c.pointRadius = 0.2;
    for (int p = 1; p <= 9; ++p) pens_[PenIndex(p)].pointRadius = kPenPointRadius[p - 1];
}

void DisplayAttributes::SetDefaultPatterns() {
    // Nothing in this program draws line-type patterns_ to scale, so the table stays empty.
    for (LineTypePattern& t : patterns_) t = LineTypePattern{};
}

// ---- Layers ----

void DisplayAttributes::SetLayer(int n, int sta, double sca, const QString& gna,
                                 const QString& nam) {
    // An n outside the table is ignored; the entry is replaced whole, labels included.
    if (n < 0 || n >= layerCount_ || n >= static_cast<int>(layers_.size())) return;
    layers_[n] = LayerLook{sta, sca, gna, nam};
}

LayerLook DisplayAttributes::LayerEntry(int n) const {
    if (n < 0 || n >= layerCount_ || n >= static_cast<int>(layers_.size())) return LayerLook{};
    return layers_[n];
}

int DisplayAttributes::LayerState(int n) const {
    if (n < 0 || n >= layerCount_ || n >= static_cast<int>(layers_.size())) return 1;
    return layers_[n].state;
}

double DisplayAttributes::LayerScale(int n) const {
    if (n < 0 || n >= layerCount_ || n >= static_cast<int>(layers_.size())) return 1.0;
    return layers_[n].scale;
}

QString DisplayAttributes::LayerGroupName(int n) const {
    if (n < 0 || n >= layerCount_ || n >= static_cast<int>(layers_.size())) return {};
    return layers_[n].groupName;
}

QString DisplayAttributes::LayerName(int n) const {
    if (n < 0 || n >= layerCount_ || n >= static_cast<int>(layers_.size())) return {};
    return layers_[n].name;
}

// ---- Pens ----

void DisplayAttributes::SetPenLook(int jn, int color, double width, double pointRadius) {
    // A pen number without a slot maps to -1, which SetPenLookAt rejects.
    SetPenLookAt(PenIndex(jn), color, width, pointRadius);
}

void DisplayAttributes::SetPenLookAt(int idx, int color, double width, double pointRadius) {
    if (idx < 0 || idx >= penCount_ || idx >= static_cast<int>(pens_.size())) return;
    pens_[idx].color = color;
    pens_[idx].width = width;
    pens_[idx].pointRadius = pointRadius;
}

int DisplayAttributes::PenColour(int jn) const {
    return PenColourAt(PenIndex(jn));
}

double DisplayAttributes::PenWidth(int jn) const {
    const int i = PenIndex(jn);
    if (i < 0 || i >= penCount_ || i >= static_cast<int>(pens_.size())) return 0.0;
    return pens_[i].width;
}

double DisplayAttributes::PenPointRadius(int jn) const {
    const int i = PenIndex(jn);
    if (i < 0 || i >= penCount_ || i >= static_cast<int>(pens_.size())) return 0.1;
    return pens_[i].pointRadius;
}

int DisplayAttributes::PenColourAt(int idx) const {
    // Outside the table the background colour is returned, so a pen with no entry takes the colour
    // of the background.
    if (idx < 0 || idx >= penCount_ || idx >= static_cast<int>(pens_.size())) return backColour_;
    return pens_[idx].color;
}

// ---- Line types ----

LineTypePattern* DisplayAttributes::PatternEntry(int ltype) {
    // Both overloads return nullptr for a number PatternIndex maps to -1; the pattern setters then
    // do nothing and the getters return their zero fallbacks.
    const int i = PatternIndex(ltype);
    if (i < 0 || i >= patternCount_ || i >= static_cast<int>(patterns_.size())) return nullptr;
    return &patterns_[i];
}

const LineTypePattern* DisplayAttributes::PatternEntry(int ltype) const {
    const int i = PatternIndex(ltype);
    if (i < 0 || i >= patternCount_ || i >= static_cast<int>(patterns_.size())) return nullptr;
    return &patterns_[i];
}

void DisplayAttributes::SetPatternCount(int ltype, int seg) {
    // seg is clamped: 40 becomes 32 and -3 becomes 0. The elements are not touched, so a smaller
    // count leaves the later elements as they were.
    if (LineTypePattern* t = PatternEntry(ltype))
        t->count = seg < 0 ? 0 : (seg > kPatternMax ? kPatternMax : seg);
}

void DisplayAttributes::SetPatternAmplitude(int ltype, double amp) {
    if (LineTypePattern* t = PatternEntry(ltype)) t->amplitude = amp;
}

void DisplayAttributes::SetPattern(int ltype, const std::array<double, 32>& pa) {
    if (LineTypePattern* t = PatternEntry(ltype)) t->elements = pa;
}

void DisplayAttributes::SetPatternElement(int ltype, int i, double v) {
    // The element index is checked before the lookup, so an i outside 0..31 is dropped even for a
    // known line type.
    if (i < 0 || i >= kPatternMax) return;
    if (LineTypePattern* t = PatternEntry(ltype)) t->elements[i] = v;
}

void DisplayAttributes::SetPatternLength(int ltype, double pit) {
    if (LineTypePattern* t = PatternEntry(ltype)) t->length = pit;
}

int DisplayAttributes::PatternCount(int ltype) const {
    const LineTypePattern* t = PatternEntry(ltype);
    return t ? t->count : 0;
}

double DisplayAttributes::PatternAmplitude(int ltype) const {
    const LineTypePattern* t = PatternEntry(ltype);
    return t ? t->amplitude : 0.0;
}

std::array<double, 32> DisplayAttributes::Pattern(int ltype) const {
    const LineTypePattern* t = PatternEntry(ltype);
    return t ? t->elements : std::array<double, 32>{};
}

double DisplayAttributes::PatternElement(int ltype, int i) const {
    const LineTypePattern* t = PatternEntry(ltype);
    if (!t || i < 0 || i >= kPatternMax) return 0.0;
    return t->elements[i];
}

double DisplayAttributes::PatternLength(int ltype) const {
    const LineTypePattern* t = PatternEntry(ltype);
    return t ? t->length : 0.0;
}

void DisplayAttributes::ScalePatterns(double s) {
    // isfinite rejects NaN and infinities; zero and negative factors are rejected too. All 32
    // elements of each entry are scaled, not only the first count, while amplitude and count are
    // left as they are.
    if (!std::isfinite(s) || s <= 0.0) return;
    for (LineTypePattern& t : patterns_) {
        for (double& v : t.elements) v *= s;
        t.length *= s;
    }
}

// The constructor has already run Clear, so most of these calls restate its defaults; the
// auxiliary and reference flags, which Clear leaves alone, are set here to shown and hidden.
std::unique_ptr<DisplayAttributes> CreateDisplayAttributes() {
    auto a = std::make_unique<DisplayAttributes>();
    a->SetDisplayMode(false);
    a->SetBackground(0);
    a->SetDefaultPenColours();
    a->SetDefaultPatterns();
    a->SetDefaultLayers();
    a->SetDefaultPenColours();
    a->SetDefaultPenWidths();
    a->SetDefaultPointRadii();
    a->SetAuxiliaryShown(1);
    a->SetGreyColour(0x808080);
    a->SetReferenceShown(0);
    return a;
}
