// The vertical forms of a font's characters: the glyphs that a vertical font draws in place of
// characters such as the long-vowel mark, brackets and the ideographic comma and full stop,
// found through the font's own OpenType "vert" and "vrt2" substitutions.
#pragma once

#include <cstdint>

class QRawFont;

// The substitutions of one font face, shaped once per character and then remembered.
class VerticalForms {
  public:
    // The forms of the face that raw draws with. One object per face for the process: fonts of
    // every size of the same face share it. Never null.
    static VerticalForms* ForFont(const QRawFont& raw);

    // The glyph index of the vertical form of code, or 0 when the face draws the character
    // in vertical lines with its ordinary glyph.
    uint32_t GlyphOf(uint32_t code);

    VerticalForms(const VerticalForms&) = delete;
    VerticalForms& operator=(const VerticalForms&) = delete;

  private:
    struct Shaper;
    explicit VerticalForms(Shaper* shaper) : shaper_(shaper) {}
    ~VerticalForms() = default;

    Shaper* shaper_;  // null when the face has no tables to shape with
};
