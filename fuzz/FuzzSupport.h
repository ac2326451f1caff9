// Shared pieces of the fuzz targets: the process set-up they need (a GUI application for
// fonts, a released Esc key), the drawing context they draw with, a scratch
// directory for the files a target reads through the program's own file paths, the split of
// an input into text and parameters, and the check that turns a broken property into a crash
// the fuzzer keeps.
#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

#include "render/DrawContext.h"

class Drawing;

// Stops the process with a message when cond is false: libFuzzer saves the input, and the
// replay test fails.
#define FUZZ_CHECK(cond, what)                                    \
    do {                                                          \
        if (!(cond)) FuzzFail(__FILE__, __LINE__, #cond, (what)); \
    } while (0)

[[noreturn]] void FuzzFail(const char* file, int line, const char* cond, const QString& what);

// Sets up what every target may need, once per process: a QGuiApplication (offscreen unless
// a display is set) and Esc released.
void FuzzInitProcess();

// The special-text values a drawing named "C:\work\plan.jww" gives when the window shows it,
// at a fixed moment, so that an input draws the same whenever it runs.
SpecialTextValues FuzzSpecialTextValues();
// A context to draw one input with: the default display attributes, those special-text
// values, no pictures, no stop flag, and no view fitted yet.
DrawContext FuzzDrawContext();

// A directory that lives as long as the process, for the files a target writes and reads.
QString FuzzDir();

// Writes bytes to path, replacing it; false when that fails.
bool FuzzWriteFile(const QString& path, const QByteArray& bytes);
QByteArray FuzzReadFile(const QString& path);

// Reads bytes into a fresh model the way the program does at start: as the file JWC_TEMP.TXT
// of the scratch directory, through LoadExchangeFile.
void FuzzReadModel(Drawing& g, const QByteArray& bytes);

// Fits view, for a width x height picture, to the box with the corners (x1, y1) and (x2, y2),
// as the window's fit-all does; a box that is not finite is replaced by one around the
// origin. Then, when scale is positive, the view keeps its centre and takes that scale.
void FuzzFitView(ViewWindow& view, double x1, double y1, double x2, double y2, int width,
                 int height, double scale = 0.0);

// One of the font names a drawing may give a text: the Japanese faces, proportional, vertical
// ("@") and half-turned ("@@") forms, an unknown face, an empty name and a name longer than
// a logical font holds.
QString FuzzFontName(uint8_t choice);

// Counts and index of a model that any input must leave consistent: no negative count, every
// count within its array, EntN the sum of the kind counts, and every index entry naming an
// existing entity of its kind.
void FuzzCheckModel(const Drawing& g);

// An input split into a text, read from the front, and parameters, taken from the back, so
// that a seed that is plain text stays mostly text. Each parameter taken shortens the text;
// an input used up gives zeros.
class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size)
        : data_(reinterpret_cast<const char*>(data)), size_(size) {}

    uint8_t Byte();
    // An integer in lo..hi.
    int Int(int lo, int hi);
    // A number of three bytes: a signed 16-bit value scaled by a power of ten from 1e-4 to
    // 1e7, or one of the hostile values (0, -0, the largest and the smallest doubles,
    // infinities, NaN, 2^31, 1e300 multiples).
    double Number();
    // What is left of the input, as bytes.
    QByteArray RestBytes() const { return QByteArray(data_, static_cast<qsizetype>(size_)); }
    // What is left of the input, as a text: UTF-16LE code units, lone surrogates included,
    // after the mark FF FE; UTF-8 otherwise.
    QString RestText() const;

  private:
    const char* data_;
    size_t size_;
};
