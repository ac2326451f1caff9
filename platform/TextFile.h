// Text files as the host writes them: a byte-order mark selects UTF-8 or UTF-16 (either byte
// order); a file without one is in the system's ANSI code page. On Windows that is the code
// page Windows reports (932 on the host's Japanese systems); elsewhere it is code page 932,
// decoded and encoded as Windows does it. TextEncoding::Cp932 and the Cp932 functions name
// that encoding.
#pragma once

#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform {

enum class TextEncoding { Cp932, Utf8Bom, Utf16LE, Utf16BE };

struct TextFileData {
    bool ok = false;  // false when the file could not be opened or read
    TextEncoding encoding = TextEncoding::Cp932;
    QString text;  // the decoded content without its byte-order mark
};

// Reads and decodes a whole file. In the code page, bytes that are no character become what
// Windows makes of them (for code page 932 a pair becomes U+30FB "・"); in UTF-8 and UTF-16
// they become U+FFFD; a UTF-16 file with an odd number of bytes loses its last byte.
TextFileData ReadTextFile(const QString& path);
// Decodes bytes with the encoding their byte-order mark selects (CP932 without one).
TextFileData DecodeText(const QByteArray& bytes);

// Decodes bytes of the code page. Code page 932 reads a lead byte and the byte after it
// (unless that is NUL) as one character, U+30FB "・" where the pair is none; the single bytes
// 80, A0, FD, FE and FF read as U+0080, U+F8F0, U+F8F1, U+F8F2 and U+F8F3.
QString DecodeCp932(const QByteArray& bytes);

// Decodes CP932 text piece by piece with one converter, which costs more to open than a
// short line to decode. Each piece decodes as DecodeCp932 decodes it alone.
class Cp932Decoder {
  public:
    Cp932Decoder();
    ~Cp932Decoder();
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    // Replaces out with the decoding of the n bytes at p.
    void Decode(const char* p, qsizetype n, QString& out);

  private:
    struct Converter;
    std::unique_ptr<Converter> cv_;
};
// Characters the code page cannot hold exactly are written as "?", one per code unit; lossy
// (when given) tells whether any was.
QByteArray EncodeCp932(QStringView text, bool* lossy = nullptr);

// Encodes text to CP932 piece by piece with one converter, each piece as EncodeCp932 encodes it.
class Cp932Encoder {
  public:
    Cp932Encoder();
    ~Cp932Encoder();
    Cp932Encoder(const Cp932Encoder&) = delete;
    Cp932Encoder& operator=(const Cp932Encoder&) = delete;

    // Appends the encoding of text to out.
    void Append(QStringView text, QByteArray& out);
    // Whether a character so far had no exact code and was written as "?".
    bool lossy() const { return lossy_; }

  private:
    struct Converter;
    std::unique_ptr<Converter> cv_;
    bool lossy_ = false;
};

// Calls fn(QStringView line) for every line of text, split at CR LF, LF or CR. A final line
// terminator does not start another line.
template <class Fn>
void ForEachLine(QStringView text, Fn&& fn) {
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' || c == u'\n') {
            fn(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1].unicode() == u'\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n) fn(text.mid(start));
}

QStringList SplitLines(QStringView text);

// Encodes lines, each followed by CR LF: UTF-8 with its byte-order mark for Utf8Bom,
// otherwise the code page without a mark (UTF-16 encodings are written as UTF-8 with a mark).
QByteArray EncodeLines(const QStringList& lines, TextEncoding encoding, bool* lossy = nullptr);

// Writes bytes to path without ever leaving a half-written target: the bytes go to a
// temporary file in the same directory, which is renamed over the target. On failure the
// temporary file is removed and false is returned; the target is then untouched.
bool WriteFileAtomic(const QString& path, const QByteArray& bytes);

}  // namespace platform
