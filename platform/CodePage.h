// Conversion between UTF-16 and the system's ANSI code page, the encoding of exchange files
// without a byte-order mark. On Windows that is the code page Windows reports, converted by
// Windows itself; elsewhere it is code page 932 (Windows-31J), converted so that texts and
// bytes come out as Windows' code page 932 gives them.
#pragma once

#include <cstddef>
#include <memory>

#include <QByteArray>
#include <QStringView>

namespace platform {

// Decodes bytes of the ANSI code page. One converter serves many calls.
class CodePageDecoder {
  public:
    CodePageDecoder();
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    // Decodes the n bytes at p into out, which has room for n code units (no byte yields more
    // than one), and returns the end of what was written.
    char16_t* Decode(const unsigned char* p, size_t n, char16_t* out);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Encodes UTF-16 into the ANSI code page. A character the code page cannot hold exactly is
// written as "?", one for each code unit, and counts as lossy: no best-fit neighbour (e for é)
// is ever written in its place.
class CodePageEncoder {
  public:
    CodePageEncoder();
    ~CodePageEncoder();
    CodePageEncoder(const CodePageEncoder&) = delete;
    CodePageEncoder& operator=(const CodePageEncoder&) = delete;

    // Appends the encoding of text to out; sets lossy when a character had no exact code.
    void Append(QStringView text, QByteArray& out, bool& lossy);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
