#include "render/DisplayAttributes.h"

#include <cmath>

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;

// Screen colours of the drawing's own pens 1..9 on a white background.
constexpr std::array<int, 9> kPenColors = {0xC0C000, kBlack,   0x00C000, 0x00C0C0, 0xC000C0,
                                           0xFF0000, 0x808000, 0x8000FF, 0xFF80FF};
// The sixteen predefined SXF colours (pens 101..116).
constexpr std::array<int, 16> kSxfColors = {
    kBlack,   0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, kBlack,
    0x8000C0, 0x4080C0, 0x0080FF, 0x80C080, 0xFF8000, 0xFF4080, 0xC0C0C0, 0x808080};
constexpr std::array<double, 9> kPenWidths = {0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.5, 0.01};
constexpr std::array<double, 9> kPenTenR = {0.2, 0.3, 0.4, 0.5, 0.5, 0.5, 0.5, 0.5, 0.2};

QString HexDigit(int n) {
    return QString::number(n, 16).toUpper();
}

}  // namespace

DisplayAttributes::DisplayAttributes() {
    jwvLay.resize(kLayerCount);
    jwvLayN = kLayerCount;
    jwvCol.resize(kColorCount);
    jwvColN = kColorCount;
    jwvTyp.resize(kLtypeCount);
    jwvTypN = kLtypeCount;
    Clear();
}

DisplayAttributes::~DisplayAttributes() {
    jwvLay.clear();
    jwvLayN = 0;
    jwvCol.clear();
    jwvColN = 0;
    jwvTyp.clear();
    jwvTypN = 0;
}

int DisplayAttributes::ColIndex(int jn) {
    if (jn >= 1 && jn <= 9) return jn - 1;
    if (jn >= 101 && jn <= 356) return jn - 92;
    return -1;
}

int DisplayAttributes::LtypeIndex(int ltype) {
    if (ltype >= 1 && ltype <= 9) return ltype - 1;
    if (ltype >= 11 && ltype <= 19) return ltype - 2;
    if (ltype >= 31 && ltype <= 62) return ltype - 13;
    return -1;
}

void DisplayAttributes::Clear() {
    DispMode = false;
    PrintMode = false;
    Sikii0 = Sikii1 = Sikii2 = -1;
    BkColor = 0;
    BackColor = kWhite;
    ForeColor = kBlack;
    GrayColor = 0x808080;
    SetDefaultLayer();
    SetDefaultColor();
    SetDefaultWidth();
    SetDefaultTenR();
    SetDefaultLtype();
    DisplayHatch = true;
    DisplayHasen = true;
}

void DisplayAttributes::SetBackColor(int n) {
    if (n == 0) {
        BkColor = 0;
        BackColor = kWhite;
        ForeColor = kBlack;
    } else if (n == 1) {
        BkColor = 1;
        BackColor = kBlack;
        ForeColor = kWhite;
    }
}

void DisplayAttributes::SetDefaultLayer() {
    for (int i = 0; i < jwvLayN && i < static_cast<int>(jwvLay.size()); ++i) {
        TjwvLayer& l = jwvLay[i];
        l.sta = 1;
        l.sca = 1.0;
        l.gna = "[" + HexDigit(i / 16) + "] ";
        l.nam = "(" + HexDigit(i % 16) + ") ";
    }
}

void DisplayAttributes::SetDefaultColor() {
    for (TjwvColor& c : jwvCol) c.color = ForeColor;
    for (int p = 1; p <= 9; ++p) jwvCol[ColIndex(p)].color = kPenColors[p - 1];
    for (int s = 1; s <= 16; ++s) jwvCol[ColIndex(100 + s)].color = kSxfColors[s - 1];
    // Pen 2 and the SXF black and white are drawn in the contrast colour of the background.
    for (int p : {2, 101, 108}) jwvCol[ColIndex(p)].color = ForeColor;
}

void DisplayAttributes::SetDefaultWidth() {
    for (TjwvColor& c : jwvCol) c.width = 0.18;
    for (int p = 1; p <= 9; ++p) jwvCol[ColIndex(p)].width = kPenWidths[p - 1];
}

void DisplayAttributes::SetDefaultTenR() {
    for (TjwvColor& c : jwvCol) c.ten_r = 0.2;
    for (int p = 1; p <= 9; ++p) jwvCol[ColIndex(p)].ten_r = kPenTenR[p - 1];
}

void DisplayAttributes::SetDefaultLtype() {
    // Nothing in this program draws line-type patterns to scale, so the table stays empty.
    for (TjwvLtype& t : jwvTyp) t = TjwvLtype{};
}

// ---- Layers ----

void DisplayAttributes::SetAttrLayer(int n, int sta, double sca, const QString& gna,
                                     const QString& nam) {
    if (n < 0 || n >= jwvLayN || n >= static_cast<int>(jwvLay.size())) return;
    jwvLay[n] = TjwvLayer{sta, sca, gna, nam};
}

TjwvLayer DisplayAttributes::GetAttrLayer(int n) const {
    if (n < 0 || n >= jwvLayN || n >= static_cast<int>(jwvLay.size())) return TjwvLayer{};
    return jwvLay[n];
}

int DisplayAttributes::GetAttrLayerState(int n) const {
    if (n < 0 || n >= jwvLayN || n >= static_cast<int>(jwvLay.size())) return 1;
    return jwvLay[n].sta;
}

double DisplayAttributes::GetAttrLayerScale(int n) const {
    if (n < 0 || n >= jwvLayN || n >= static_cast<int>(jwvLay.size())) return 1.0;
    return jwvLay[n].sca;
}

QString DisplayAttributes::GetAttrLayerGName(int n) const {
    if (n < 0 || n >= jwvLayN || n >= static_cast<int>(jwvLay.size())) return {};
    return jwvLay[n].gna;
}

QString DisplayAttributes::GetAttrLayerName(int n) const {
    if (n < 0 || n >= jwvLayN || n >= static_cast<int>(jwvLay.size())) return {};
    return jwvLay[n].nam;
}

// ---- Pens ----

void DisplayAttributes::SetAttrCol(int jn, int color, double width, double ten_r) {
    SetAttrCol_(ColIndex(jn), color, width, ten_r);
}

void DisplayAttributes::SetAttrCol_(int idx, int color, double width, double ten_r) {
    if (idx < 0 || idx >= jwvColN || idx >= static_cast<int>(jwvCol.size())) return;
    jwvCol[idx].color = color;
    jwvCol[idx].width = width;
    jwvCol[idx].ten_r = ten_r;
}

int DisplayAttributes::GetAttrColcol(int jn) const {
    return GetAttrColcol_(ColIndex(jn));
}

double DisplayAttributes::GetAttrColwid(int jn) const {
    const int i = ColIndex(jn);
    if (i < 0 || i >= jwvColN || i >= static_cast<int>(jwvCol.size())) return 0.0;
    return jwvCol[i].width;
}

double DisplayAttributes::GetAttrColten(int jn) const {
    const int i = ColIndex(jn);
    if (i < 0 || i >= jwvColN || i >= static_cast<int>(jwvCol.size())) return 0.1;
    return jwvCol[i].ten_r;
}

int DisplayAttributes::GetAttrColcol_(int idx) const {
    if (idx < 0 || idx >= jwvColN || idx >= static_cast<int>(jwvCol.size())) return BackColor;
    return jwvCol[idx].color;
}

// ---- Line types ----

TjwvLtype* DisplayAttributes::LtypeEntry(int ltype) {
    const int i = LtypeIndex(ltype);
    if (i < 0 || i >= jwvTypN || i >= static_cast<int>(jwvTyp.size())) return nullptr;
    return &jwvTyp[i];
}

const TjwvLtype* DisplayAttributes::LtypeEntry(int ltype) const {
    const int i = LtypeIndex(ltype);
    if (i < 0 || i >= jwvTypN || i >= static_cast<int>(jwvTyp.size())) return nullptr;
    return &jwvTyp[i];
}

void DisplayAttributes::SetAttrTypseg(int ltype, int seg) {
    if (TjwvLtype* t = LtypeEntry(ltype))
        t->seg = seg < 0 ? 0 : (seg > kPatternMax ? kPatternMax : seg);
}

void DisplayAttributes::SetAttrTypamp(int ltype, double amp) {
    if (TjwvLtype* t = LtypeEntry(ltype)) t->amp = amp;
}

void DisplayAttributes::SetAttrTyppat(int ltype, const std::array<double, 32>& pa) {
    if (TjwvLtype* t = LtypeEntry(ltype)) t->pa = pa;
}

void DisplayAttributes::SetAttrTyppa1(int ltype, int i, double v) {
    if (i < 0 || i >= kPatternMax) return;
    if (TjwvLtype* t = LtypeEntry(ltype)) t->pa[i] = v;
}

void DisplayAttributes::SetAttrTypPit(int ltype, double pit) {
    if (TjwvLtype* t = LtypeEntry(ltype)) t->pit = pit;
}

int DisplayAttributes::GetAttrTypseg(int ltype) const {
    const TjwvLtype* t = LtypeEntry(ltype);
    return t ? t->seg : 0;
}

double DisplayAttributes::GetAttrTypamp(int ltype) const {
    const TjwvLtype* t = LtypeEntry(ltype);
    return t ? t->amp : 0.0;
}

std::array<double, 32> DisplayAttributes::GetAttrTyppat(int ltype) const {
    const TjwvLtype* t = LtypeEntry(ltype);
    return t ? t->pa : std::array<double, 32>{};
}

double DisplayAttributes::GetAttrTyppa1(int ltype, int i) const {
    const TjwvLtype* t = LtypeEntry(ltype);
    if (!t || i < 0 || i >= kPatternMax) return 0.0;
    return t->pa[i];
}

double DisplayAttributes::GetAttrTyppit(int ltype) const {
    const TjwvLtype* t = LtypeEntry(ltype);
    return t ? t->pit : 0.0;
}

void DisplayAttributes::SetAttrTypScale(double s) {
    if (!std::isfinite(s) || s <= 0.0) return;
    for (TjwvLtype& t : jwvTyp) {
        for (double& v : t.pa) v *= s;
        t.pit *= s;
    }
}

std::unique_ptr<DisplayAttributes> CreateDrawAttr() {
    auto a = std::make_unique<DisplayAttributes>();
    a->SetDisplayMode(false);
    a->SetBackColor(0);
    a->SetDefaultColor();
    a->SetDefaultLtype();
    a->SetDefaultLayer();
    a->SetDefaultColor();
    a->SetDefaultWidth();
    a->SetDefaultTenR();
    a->SetDispHojo(1);
    a->SetGrayColor(0x808080);
    a->SetDispKijun(0);
    return a;
}
