// DisplayAttributes: how entity attributes look on the screen. DisplayAttributes holds the
// background and foreground colours, the pen table (screen colour, line width and point radius per
// pen number), the per-layer state table and the line-type table. The main window creates one; a
// redraw reads it through its drawing context (render/DrawContext.h).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QString>

struct TjwvLayer {
    int sta = 1;       // 1 normal, 2 greyed, 3 hidden
    double sca = 1.0;  // scale
    QString gna;       // layer group label
    QString nam;       // layer label
};

struct TjwvColor {
    int color = 0;       // screen colour, 0x00BBGGRR
    double width = 0.0;  // line width in millimetres
    double ten_r = 0.0;  // point radius in millimetres
};

struct TjwvLtype {
    int seg = 0;  // number of pattern elements, at most 32
    double amp = 0.0;
    std::array<double, 32> pa{};
    double pit = 0.0;  // pattern length
};

class DisplayAttributes {
  public:
    // Create: sizes the tables (256 layers, 265 pens, 50 line types) and runs Clear.
    DisplayAttributes();
    // Destroy: empties the tables.
    virtual ~DisplayAttributes();
    DisplayAttributes(const DisplayAttributes&) = delete;
    DisplayAttributes& operator=(const DisplayAttributes&) = delete;

    static constexpr int kLayerCount = 256;
    static constexpr int kColorCount = 265;
    static constexpr int kLtypeCount = 50;
    static constexpr int kPatternMax = 32;

    bool DispMode = false;
    bool PrintMode = false;
    int Sikii0 = -1, Sikii1 = -1, Sikii2 = -1;
    int BkColor = 0;
    int BackColor = 0xFFFFFF;
    int ForeColor = 0x000000;
    int GrayColor = 0x808080;
    bool DispHojo = true;
    bool DispKijun = false;
    std::vector<TjwvLayer> jwvLay;
    int jwvLayN = 0;
    std::vector<TjwvColor> jwvCol;
    int jwvColN = 0;
    std::vector<TjwvLtype> jwvTyp;
    int jwvTypN = 0;
    bool DisplayHatch = true;
    bool DisplayHasen = true;

    // Table index of a pen number: pens 1..9 -> 0..8, pens 101..356 -> 9..264, else -1.
    static int ColIndex(int jn);
    // Table index of a line-type number: 1..9 -> 0..8, 11..19 -> 9..17, 31..62 -> 18..49,
    // else -1.
    static int LtypeIndex(int ltype);

    void Clear();

    void SetDisplayMode(bool m) { DispMode = m; }
    bool GetDisplayMode() const { return DispMode; }
    void SetPrintMode(bool m) { PrintMode = m; }
    bool GetPrintMode() const { return PrintMode; }

    // 0: white background, black foreground; 1: black background, white foreground; any
    // other value changes nothing.
    void SetBackColor(int n);
    int GetBackColorNo() const { return BkColor; }
    int GetBackColor() const { return BackColor; }
    int GetForeColor() const { return ForeColor; }
    int GetGrayColor() const { return GrayColor; }
    void SetGrayColor(int n) { GrayColor = n; }

    void SetDispHojo(int n) { DispHojo = (n != 0); }
    int GetDispHojo() const { return DispHojo ? 1 : 0; }
    void SetDispKijun(int n) { DispKijun = (n != 0); }
    int GetDispKijun() const { return DispKijun ? 1 : 0; }

    void SetDefaultLayer();
    void SetDefaultColor();
    void SetDefaultWidth();
    void SetDefaultTenR();
    void SetDefaultLtype();

    // ---- Layers (index = layer group * 16 + layer) ----
    void SetAttrLayer(int n, int sta, double sca, const QString& gna, const QString& nam);
    // The whole entry; a default entry (state 1, scale 1.0, empty labels) outside 0..255.
    TjwvLayer GetAttrLayer(int n) const;
    int GetAttrLayerState(int n) const;      // 1 outside 0..255
    double GetAttrLayerScale(int n) const;   // 1.0 outside 0..255
    QString GetAttrLayerGName(int n) const;  // "" outside 0..255
    QString GetAttrLayerName(int n) const;   // "" outside 0..255

    // ---- Pens, by pen number ----
    void SetAttrCol(int jn, int color, double width, double ten_r);
    int GetAttrColcol(int jn) const;     // BackColor for a pen without an entry
    double GetAttrColwid(int jn) const;  // 0.0 for a pen without an entry
    double GetAttrColten(int jn) const;  // 0.1 for a pen without an entry
    // ---- Pens, by raw table index 0..264 ----
    void SetAttrCol_(int idx, int color, double width, double ten_r);
    int GetAttrColcol_(int idx) const;  // BackColor outside the table

    // ---- Line types, by line-type number ----
    void SetAttrTypseg(int ltype, int seg);  // seg is limited to 0..32
    void SetAttrTypamp(int ltype, double amp);
    void SetAttrTyppat(int ltype, const std::array<double, 32>& pa);
    void SetAttrTyppa1(int ltype, int i, double v);  // one element, i = 0..31
    void SetAttrTypPit(int ltype, double pit);
    int GetAttrTypseg(int ltype) const;                     // 0 without an entry
    double GetAttrTypamp(int ltype) const;                  // 0.0 without an entry
    std::array<double, 32> GetAttrTyppat(int ltype) const;  // zeros without an entry
    double GetAttrTyppa1(int ltype, int i) const;           // 0.0 without an entry
    double GetAttrTyppit(int ltype) const;                  // 0.0 without an entry
    // Multiplies every pattern element and pattern length by s (a finite s > 0 only).
    void SetAttrTypScale(double s);

  private:
    TjwvLtype* LtypeEntry(int ltype);
    const TjwvLtype* LtypeEntry(int ltype) const;
};

// Creates the display-attribute object and sets it up as the main window does on creation.
std::unique_ptr<DisplayAttributes> CreateDrawAttr();
