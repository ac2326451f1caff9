// Text files line by line, read and written a piece at a time, so that neither the file's
// bytes nor its decoded text are ever held whole: a large drawing needs no more memory than
// its model.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include <QString>
#include <QStringView>

#include "platform/TextFile.h"

namespace platform {

// Receives the lines of a file in order. A line of bytes below 0x80 reaches AsciiLine as those
// bytes, which are the same characters in every encoding read here (UTF-16 aside); any other
// line is decoded and reaches TextLine.
class TextLineSink {
  public:
    virtual void AsciiLine(std::string_view line) = 0;
    virtual void TextLine(QStringView line) = 0;

  protected:
    ~TextLineSink() = default;
};

// Reads the file at path and hands its lines to sink: the same lines, decoded the same way,
// as ForEachLine gives for ReadTextFile's text. encoding is set from the byte-order mark
// before the first line. False when the file is no regular file or cannot be opened or read;
// a read that fails part of the way has already handed over the lines before it.
bool ReadTextFileLines(const QString& path, TextEncoding& encoding, TextLineSink& sink);

// How many lines of a CP932 or UTF-8 file begin with each pair of bytes (index first byte ×
// 256 + second byte; a line of one byte pairs it with the byte after it). Lines are counted at
// line feeds, the first after the byte-order mark. A cheap look at what a file holds before
// it is read; empty (all 0) for a UTF-16 file or one that cannot be read.
using LineStartCounts = std::array<std::uint32_t, 65536>;
bool CountLineStarts(const QString& path, LineStartCounts& counts);

// Writes lines, each followed by CR LF, encoded as EncodeLines encodes them (UTF-8 with its
// byte-order mark for Utf8Bom, CP932 otherwise), a piece at a time into a temporary file that
// replaces path only when Commit succeeds, as WriteFileAtomic does. A writer destroyed before
// it commits leaves path as it was.
class TextLineWriter {
  public:
    TextLineWriter(const QString& path, TextEncoding encoding);
    ~TextLineWriter();
    TextLineWriter(const TextLineWriter&) = delete;
    TextLineWriter& operator=(const TextLineWriter&) = delete;

    void Line(QStringView line);
    // Whether a character so far had no CP932 code and was written as "?".
    bool lossy() const;
    // Writes the rest and puts the file in place. False when anything failed; path then
    // stays as it was.
    bool Commit();

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace platform
