// DisplayAttributes: how entity attributes look on the screen. DisplayAttributes holds the
// background and foreground colours, the pen table (screen colour, line width and point radius per
// pen number), the per-layer state table and the line-type table. The main window creates one; a
// redraw reads it through its drawing context (render/DrawContext.h).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QString>

// How a layer shows.
struct LayerLook {
    int state = 1;  // 1 normal, 2 greyed, 3 hidden
    double scale = 1.0;
    QString groupName;  // layer group label
    QString name;       // layer label
};

// How a pen draws.
struct PenLook {
    int color = 0;             // screen colour, 0x00BBGGRR
    double width = 0.0;        // line width in millimetres
    double pointRadius = 0.0;  // point radius in millimetres
};

// The dash pattern of a line type.
struct LineTypePattern {
    int count = 0;  // number of pattern elements, at most 32
    double amplitude = 0.0;
    std::array<double, 32> elements{};
    double length = 0.0;  // pattern length
};

class DisplayAttributes {
  public:
    // Create: sizes the tables (256 layers_, 265 pens_, 50 line types) and runs Clear.
    DisplayAttributes();
    // Destroy: empties the tables.
    virtual ~DisplayAttributes();
    DisplayAttributes(const DisplayAttributes&) = delete;
    DisplayAttributes& operator=(const DisplayAttributes&) = delete;

    static constexpr int kLayerCount = 256;
    static constexpr int kPenCount = 265;
    static constexpr int kLineTypeCount = 50;
    static constexpr int kPatternMax = 32;

    // Table index of a pen number: pens_ 1..9 -> 0..8, pens_ 101..356 -> 9..264, else -1.
    static int PenIndex(int jn);
    // Table index of a line-type number: 1..9 -> 0..8, 11..19 -> 9..17, 31..62 -> 18..49,
    // else -1.
    static int PatternIndex(int ltype);

    void Clear();

    // Hatching of solids and dashed line types drawn, or solid lines and plain fills instead.
    bool HatchShown() const { return hatchShown_; }
    void SetHatchShown(bool on) { hatchShown_ = on; }
    bool DashedShown() const { return dashedShown_; }
    void SetDashedShown(bool on) { dashedShown_ = on; }
    // The sizes of the tables.
    int LayerCount() const { return layerCount_; }
    int PenCount() const { return penCount_; }
    int PatternTableCount() const { return patternCount_; }

    void SetDisplayMode(bool m) { displayMode_ = m; }
    bool DisplayMode() const { return displayMode_; }
    void SetPrintMode(bool m) { printMode_ = m; }
    bool PrintModeOn() const { return printMode_; }

    // 0: white background, black foreground; 1: black background, white foreground; any
    // other value changes nothing.
    void SetBackground(int n);
    int BackgroundNo() const { return backgroundNo_; }
    int BackColour() const { return backColour_; }
    int ForeColour() const { return foreColour_; }
    int GreyColour() const { return greyColour_; }
    void SetGreyColour(int n) { greyColour_ = n; }

    void SetAuxiliaryShown(int n) { auxiliaryShown_ = (n != 0); }
    int AuxiliaryShown() const { return auxiliaryShown_ ? 1 : 0; }
    void SetReferenceShown(int n) { referenceShown_ = (n != 0); }
    int ReferenceShown() const { return referenceShown_ ? 1 : 0; }

    void SetDefaultLayers();
    void SetDefaultPenColours();
    void SetDefaultPenWidths();
    void SetDefaultPointRadii();
    void SetDefaultPatterns();

    // ---- Layers (index = layer group * 16 + layer) ----
    void SetLayer(int n, int sta, double sca, const QString& gna, const QString& nam);
    // The whole entry; a default entry (state 1, scale 1.0, empty labels) outside 0..255.
    LayerLook LayerEntry(int n) const;
    int LayerState(int n) const;          // 1 outside 0..255
    double LayerScale(int n) const;       // 1.0 outside 0..255
    QString LayerGroupName(int n) const;  // "" outside 0..255
    QString LayerName(int n) const;       // "" outside 0..255

    // ---- Pens, by pen number ----
    void SetPenLook(int jn, int color, double width, double pointRadius);
    int PenColour(int jn) const;          // backColour_ for a pen without an entry
    double PenWidth(int jn) const;        // 0.0 for a pen without an entry
    double PenPointRadius(int jn) const;  // 0.1 for a pen without an entry
    // ---- Pens, by raw table index 0..264 ----
    void SetPenLookAt(int idx, int color, double width, double pointRadius);
    int PenColourAt(int idx) const;  // backColour_ outside the table

    // ---- Line types, by line-type number ----
    void SetPatternCount(int ltype, int seg);  // seg is limited to 0..32
    void SetPatternAmplitude(int ltype, double amp);
    void SetPattern(int ltype, const std::array<double, 32>& pa);
    void SetPatternElement(int ltype, int i, double v);  // one element, i = 0..31
    void SetPatternLength(int ltype, double pit);
    int PatternCount(int ltype) const;                // 0 without an entry
    double PatternAmplitude(int ltype) const;         // 0.0 without an entry
    std::array<double, 32> Pattern(int ltype) const;  // zeros without an entry
    double PatternElement(int ltype, int i) const;    // 0.0 without an entry
    double PatternLength(int ltype) const;            // 0.0 without an entry
    // Multiplies every pattern element and pattern length by s (a finite s > 0 only).
    void ScalePatterns(double s);

  private:
    bool displayMode_ = false;
    bool printMode_ = false;
    int backgroundNo_ = 0;
    int backColour_ = 0xFFFFFF;
    int foreColour_ = 0x000000;
    int greyColour_ = 0x808080;
    bool auxiliaryShown_ = true;
    bool referenceShown_ = false;
    std::vector<LayerLook> layers_;
    int layerCount_ = 0;
    std::vector<PenLook> pens_;
    int penCount_ = 0;
    std::vector<LineTypePattern> patterns_;
    int patternCount_ = 0;
    bool hatchShown_ = true;
    bool dashedShown_ = true;
    LineTypePattern* PatternEntry(int ltype);
    const LineTypePattern* PatternEntry(int ltype) const;
};

// Creates the display-attribute object and sets it up as the main window does on creation.
std::unique_ptr<DisplayAttributes> CreateDisplayAttributes();
