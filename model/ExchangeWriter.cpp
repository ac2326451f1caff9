// Output buffer and attribute commands of Drawing. Each attribute command writes its line only
// when the value differs from what the host was last told, or when its kind's flag forces it,
// and then records the written value as the new state.
#include <algorithm>
#include <utility>

#include <QStringBuilder>
#include <QStringList>

#include "model/Drawing.h"
#include "platform/TextFile.h"
#include "platform/TextFileLines.h"
#include "util/TextConvert.h"

namespace {

// Upper-case hexadecimal with at least one digit; negative values show their 32-bit pattern.
QString HexDigits(int v) {
    return QString::number(static_cast<uint>(v), 16).toUpper();
}

// A text placed on one exchange-file line: control characters (line breaks above all) would
// split the line or be dropped by the reader, so they are left out.
QString OneLine(const QString& s) {
    for (const QChar c : s) {
        if (c.unicode() < 0x20) {
            QString r;
            r.reserve(s.size());
            for (const QChar d : s)
                if (d.unicode() >= 0x20) r.append(d);
            return r;
        }
    }
    return s;
}

}  // namespace

void Drawing::BeginOutput() {
    running_.layerGroupDue = running_.layerDue = running_.colourDue = running_.lineTypeDue =
        running_.widthDue = true;
    running_.textSizeDue = running_.textAnchorDue = running_.fontDue = running_.pointColourDue =
        running_.solidColourDue = true;
    running_.layerGroup = 0;
    running_.layer = 0;
    running_.colour = 1;
    running_.lineType = 1;
    running_.width = 0;
    running_.textSize = 1;
    running_.textWidth = 2.0;
    running_.textHeight = 2.0;
    running_.textSpacing = 0.0;
    running_.textColour = 1;
    running_.textAnchor = 0;
    running_.font = QStringLiteral("<ＭＳ ゴシック>");
    running_.pointColour = 1;
    running_.solidColour = 0;
}

void Drawing::EmitLine(const QString& s) {
    output_.Append() = s;
}

void Drawing::EmitLine(QString&& s) {
    output_.Append() = std::move(s);
}

void Drawing::WriteLayerGroup(int lgrp) {
    if (!running_.layerGroupDue && lgrp == running_.layerGroup) return;
    EmitLine(u"lg" % HexDigits(lgrp));
    running_.layerGroup = lgrp;
    running_.layerGroupDue = false;
    running_.layerDue =
        true;  // the host resets the layer with the group: always say the layer again
}

void Drawing::WriteLayer(int lay) {
    if (!running_.layerDue && lay == running_.layer) return;
    EmitLine(u"ly" % HexDigits(lay));
    running_.layer = lay;
    running_.layerDue = false;
}

void Drawing::WriteColour(int col, int mode) {
    if (mode == 1) col = ColourNumber(col);
    if (!running_.colourDue && col == running_.colour) return;
    EmitLine(u"lc" % IntToText(col));
    running_.colour = col;
    running_.colourDue = false;
    // The solid-colour flag stays: a plain "lc10" does not tell the host the RGB value of
    // solids, so the first solid colour must still be written even when it equals the state.
}

void Drawing::WriteLineType(int ltp, int mode) {
    if (mode == 1) ltp = LineTypeNumber(ltp);
    if (!running_.lineTypeDue && ltp == running_.lineType) return;
    EmitLine(u"lt" % IntToText(ltp));
    running_.lineType = ltp;
    running_.lineTypeDue = false;
}

void Drawing::WriteWidth(int wid) {
    if (!header_.widthsGiven) return;
    wid = NormaliseWidth(wid);
    if (!running_.widthDue && wid == running_.width) return;
    EmitLine(u"lw" % IntToText(wid));
    running_.width = wid;
    running_.widthDue = false;
}

// -1 stands for the current width; widths outside 0..30000 become 0.
int Drawing::NormaliseWidth(int wid) const {
    if (wid == -1) wid = current_.width;
    return wid < 0 || wid > 30000 ? 0 : wid;
}

// Maps a list index to a colour in mode 1; a size kind outside 0..10 stands for the current
// one, with its free size when that is kind 0.
void Drawing::NormaliseTextSize(int& mjs, double& mw, double& mh, double& md, int& col,
                                int mode) const {
    if (mode == 1) col = ColourNumber(col);
    if (mjs < 0 || mjs > 10) {
        mjs = current_.textSize;
        if (mjs == 0) {
            mw = current_.textWidth;
            mh = current_.textHeight;
            md = current_.textSpacing;
            col = current_.textColour;
        }
    }
}

void Drawing::WriteTextSize(int mjs, double mw, double mh, double md, int col, int mode) {
    NormaliseTextSize(mjs, mw, mh, md, col, mode);
    const bool due = running_.textSizeDue || mjs != running_.textSize ||
                     (mjs == 0 && (mw != running_.textWidth || mh != running_.textHeight ||
                                   md != running_.textSpacing || col != running_.textColour));
    if (!due) return;
    if (mjs != 0) {
        EmitLine(u"cn" % IntToText(mjs));
    } else {
        EmitLine(u"cn0 " % FloatToText(mw) % u' ' % FloatToText(mh) % u' ' % FloatToText(md) %
                 u' ' % FloatToText(static_cast<double>(col)));
        running_.textWidth = mw;
        running_.textHeight = mh;
        running_.textSpacing = md;
        running_.textColour = col;
    }
    running_.textSize = mjs;
    running_.textSizeDue = false;
}

void Drawing::WriteTextAnchor(int mbs) {
    if (mbs < 0 || mbs > 8) mbs = 0;
    if (!running_.textAnchorDue && mbs == running_.textAnchor) return;
    EmitLine(u"cc" % IntToText(mbs));
    running_.textAnchor = mbs;
    running_.textAnchorDue = false;
}

void Drawing::WriteFont(const QString& fnt) {
    QString f = (fnt.isEmpty() || fnt == u"<>") ? current_.font : fnt;
    f = OneLine(f);
    if (!running_.fontDue && f == running_.font) return;
    // The quote ends the reader's splitting, so a name with blanks stays one token.
    EmitLine(u"cn\"$" % f);
    running_.font = f;
    running_.fontDue = false;
}

void Drawing::WritePointColour(int col, int mode) {
    if (mode == 1) col = ColourNumber(col);
    if (!running_.pointColourDue && col == running_.pointColour) return;
    EmitLine(u"pn" % IntToText(col));
    running_.pointColour = col;
    running_.pointColourDue = false;
}

void Drawing::WriteSolidColour(int col) {
    if (col < 0 || col > 16777215) col = 0;
    if (!running_.colourDue && running_.colour == 10 && !running_.solidColourDue &&
        col == running_.solidColour)
        return;
    EmitLine(u"lc10 " % IntToText(col));
    running_.solidColour = col;
    running_.solidColourDue = false;
    running_.colour = 10;
    running_.colourDue = false;
}

void Drawing::WriteAttributeBits(int att) {
    if (att & 1) EmitLine(QStringLiteral("z1"));
    if (att & 2) EmitLine(QStringLiteral("z2"));
    if (att & 4) EmitLine(QStringLiteral("z3"));
    if ((att & 8) && !(att & 16)) EmitLine(QStringLiteral("z4"));
    if (att & 16) EmitLine(QStringLiteral("z5"));
}

int Drawing::ColourNumber(int col) const {
    if (col <= 0) return current_.colour;
    if (col <= 9) return col;
    return col + 91;
}

int Drawing::LineTypeNumber(int ltp) const {
    if (ltp <= 0) return current_.lineType;
    if (ltp <= 9) return ltp;
    if (ltp <= 18) return ltp + 1;
    return ltp + 12;
}

int Drawing::DisplayColour(int col) {
    struct Rgb {
        int r, g, b;
    };
    static constexpr Rgb kPens[10] = {{0, 0, 0},     {0, 192, 192},  {0, 0, 0},   {0, 192, 0},
                                      {192, 192, 0}, {192, 0, 192},  {0, 0, 255}, {0, 128, 128},
                                      {255, 0, 128}, {255, 128, 255}};
    static constexpr Rgb kSxf[16] = {
        {0, 0, 0},     {255, 0, 0},    {0, 255, 0},     {0, 0, 255},
        {255, 255, 0}, {255, 0, 255},  {0, 255, 255},   {0, 0, 0},
        {192, 0, 128}, {192, 128, 64}, {255, 128, 0},   {128, 192, 128},
        {0, 128, 255}, {128, 64, 255}, {192, 192, 192}, {128, 128, 128}};
    Rgb c{0, 0, 0};
    if (col >= 1 && col <= 9) {
        c = kPens[col];
    } else if (col >= 101 && col <= 116) {
        c = kSxf[col - 101];
    }
    return MakeRGB(c.r, c.g, c.b);
}

namespace {

// Writes the lines whole: encoded into one array of bytes, then written at once.
bool SaveWhole(const QString& fn, const QStringList& lines, bool utf8) {
    // A file read as UTF-8 is written as UTF-8. Any other is written in CP932 when every line
    // fits it; a file read as UTF-16 can hold texts CP932 has no code for (accents, Hangul,
    // emoji), and rather than turn them into "?" the whole file is then written as UTF-8 with
    // its byte-order mark, which the host reads as it reads the UTF-8 files it writes itself.
    bool lossy = false;
    QByteArray bytes;
    if (!utf8) bytes = platform::EncodeLines(lines, platform::TextEncoding::Cp932, &lossy);
    if (utf8 || lossy) bytes = platform::EncodeLines(lines, platform::TextEncoding::Utf8Bom);
    // The bytes go to a temporary file that is renamed over fn, so fn is never half-written.
    return platform::WriteFileAtomic(fn, bytes);
}

// Writes the same bytes a piece at a time as they are encoded. A CP932 file that meets a
// character CP932 cannot hold is dropped and written as UTF-8 instead.
bool SaveByPieces(const QString& fn, const QString* lines, int n, bool utf8) {
    auto write = [&](platform::TextEncoding encoding, bool& lossy) {
        platform::TextLineWriter out(fn, encoding);
        for (int i = 0; i < n; ++i) {
            out.Line(lines[i]);
            if (out.lossy()) {
                lossy = true;
                return false;
            }
        }
        return out.Commit();
    };
    bool lossy = false;
    if (!utf8) {
        const bool ok = write(platform::TextEncoding::Cp932, lossy);
        if (!lossy) return ok;
    }
    return write(platform::TextEncoding::Utf8Bom, lossy);
}

}  // namespace

void Drawing::SaveExchangeFile(const QString& fn) {
    static const QString kEmpty[] = {QStringLiteral("hq")};
    const QString* lines = kEmpty;
    int n = 1;
    if (output_.Count() > 0) {
        lines = output_.begin();
        n = output_.Count();
    }
    const bool ok = fastSave_ ? SaveByPieces(fn, lines, n, header_.utf8)
                              : SaveWhole(fn, QStringList(lines, lines + n), header_.utf8);
    // If writing fails, fn is removed as well: the host must not take its own input for our
    // answer.
    if (!ok && FileExistsSafe(fn)) DeleteFileSafe(fn);
}
