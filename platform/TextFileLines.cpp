// Line-by-line reading of text files. CP932 and UTF-8 files are read a piece at a time and
// split into lines at their CR and LF bytes (neither encoding uses those bytes inside a
// character, and both decoders restart at every byte they cannot take, so a line decodes alone
// as it does inside the whole text). UTF-16 files are rare and small; they are read whole.
#include "platform/TextFileLines.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace platform {
namespace {

constexpr qint64 kPiece = qint64{1} << 20;

#if !defined(__SSE2__)
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

std::uint64_t Word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Non-zero when one of the eight bytes of w is b.
std::uint64_t HasByte(std::uint64_t w, unsigned char b) {
    const std::uint64_t v = w ^ (kOnes * b);
    return (v - kOnes) & ~v & kHigh;
}
#endif

// The first CR or LF in [p, end), or end; nonAscii tells whether a byte of 0x80 or above
// comes before it. Sixteen bytes at a time where SSE2 is at hand, else eight.
const char* LineEnd(const char* p, const char* end, bool& nonAscii) {
    unsigned high = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int brk =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (brk) {
            const int at = __builtin_ctz(static_cast<unsigned>(brk));
            // The high bits of the bytes before the break only.
            high |= static_cast<unsigned>(_mm_movemask_epi8(v)) & ((1u << at) - 1);
            nonAscii = high != 0;
            return p + at;
        }
        high |= static_cast<unsigned>(_mm_movemask_epi8(v));
        p += 16;
    }
#else
    std::uint64_t highWords = 0;
    while (end - p >= 8) {
        const std::uint64_t w = Word(p);
        if (HasByte(w, '\n') | HasByte(w, '\r')) break;
        highWords |= w;
        p += 8;
    }
    high = (highWords & kHigh) != 0;
#endif
    for (; p < end && *p != '\n' && *p != '\r'; ++p) high |= static_cast<unsigned char>(*p) & 0x80u;
    nonAscii = high != 0;
    return p;
}

// The encoding a file's first bytes select, and the length of its byte-order mark.
TextEncoding EncodingOf(const char* p, qint64 n, int& markLen) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        markLen = 3;
        return TextEncoding::Utf8Bom;
    }
    markLen = 2;
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) return TextEncoding::Utf16LE;
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) return TextEncoding::Utf16BE;
    markLen = 0;
    return TextEncoding::Cp932;
}

// A buffer of the file's bytes that keeps the unfinished end of one piece for the next.
class Pieces {
  public:
    explicit Pieces(QFile& f) : f_(f), buf_(static_cast<std::size_t>(kPiece)) {
        end_ = buf_.data();
    }

    // Keeps the bytes from keep on and reads the next piece after them. False on a read error;
    // eof() tells whether the file had no more.
    bool Next(const char* keep) {
        const std::size_t kept = static_cast<std::size_t>(end_ - keep);
        if (kept > 0) std::memmove(buf_.data(), keep, kept);
        if (kept == buf_.size()) buf_.resize(buf_.size() * 2);  // one line longer than a piece
        const qint64 got = f_.read(buf_.data() + kept, static_cast<qint64>(buf_.size() - kept));
        if (got < 0) return false;
        eof_ = got == 0;
        end_ = buf_.data() + kept + got;
        return true;
    }
    const char* begin() const { return buf_.data(); }
    const char* end() const { return end_; }
    bool eof() const { return eof_; }

  private:
    QFile& f_;
    std::vector<char> buf_;
    const char* end_ = nullptr;
    bool eof_ = false;
};

class LineEmitter {
  public:
    LineEmitter(TextEncoding encoding, TextLineSink& sink) : encoding_(encoding), sink_(sink) {}

    void Emit(const char* b, const char* e, bool nonAscii) {
        const qsizetype n = e - b;
        if (!nonAscii) {
            sink_.AsciiLine(std::string_view(b, static_cast<std::size_t>(n)));
        } else if (encoding_ == TextEncoding::Utf8Bom) {
            sink_.TextLine(QString::fromUtf8(b, n));
        } else {
            cp932_.Decode(b, n, text_);
            sink_.TextLine(text_);
        }
    }

  private:
    TextEncoding encoding_;
    TextLineSink& sink_;
    Cp932Decoder cp932_;
    QString text_;
};

bool OpenRegular(QFile& f) {
    // Only regular files: a directory cannot be read, and opening a FIFO would block.
    return QFileInfo(f.fileName()).isFile() && f.open(QIODevice::ReadOnly);
}

}  // namespace

bool ReadTextFileLines(const QString& path, TextEncoding& encoding, TextLineSink& sink) {
    QFile f(path);
    if (!OpenRegular(f)) return false;
    Pieces pieces(f);
    if (!pieces.Next(pieces.begin())) return false;
    int markLen = 0;
    encoding = EncodingOf(pieces.begin(), pieces.end() - pieces.begin(), markLen);
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        f.close();
        const TextFileData data = ReadTextFile(path);
        if (!data.ok) return false;
        encoding = data.encoding;
        ForEachLine(QStringView(data.text), [&sink](QStringView line) { sink.TextLine(line); });
        return true;
    }
    LineEmitter emitter(encoding, sink);
    const char* start = pieces.begin() + markLen;
    for (;;) {
        const char* const end = pieces.end();
        for (;;) {
            bool nonAscii = false;
            const char* e = LineEnd(start, end, nonAscii);
            if (e == end) break;
            // A CR at the end of the piece may be the first half of a CR LF.
            if (*e == '\r' && e + 1 == end && !pieces.eof()) break;
            emitter.Emit(start, e, nonAscii);
            start = e + ((*e == '\r' && e + 1 < end && e[1] == '\n') ? 2 : 1);
        }
        if (pieces.eof()) {
            if (start < end) {
                bool nonAscii = false;
                LineEnd(start, end, nonAscii);
                emitter.Emit(start, end, nonAscii);
            }
            return true;
        }
        if (!pieces.Next(start)) return false;
        start = pieces.begin();
    }
}

bool CountLineStarts(const QString& path, LineStartCounts& counts) {
    counts.fill(0);
    QFile f(path);
    if (!OpenRegular(f)) return false;
    const qint64 size = f.size();
    if (size == 0) return true;
    // The file's pages are looked at where they lie, not copied: a mapping is the cheapest way
    // through a file once.
    const uchar* map = f.map(0, size);
    if (!map) return false;
    const char* const begin = reinterpret_cast<const char*>(map);
    const char* const end = begin + size;
    int markLen = 0;
    const TextEncoding encoding = EncodingOf(begin, size, markLen);
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        f.unmap(const_cast<uchar*>(map));
        return false;
    }
    auto count = [&](const char* line) {
        if (line == end) return;  // a final line feed starts no line
        const unsigned second = end - line >= 2 ? static_cast<unsigned char>(line[1]) : 0u;
        counts[static_cast<unsigned char>(line[0]) * 256u + second]++;
    };
    const char* p = begin + markLen;
    count(p);
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf)));
        for (; mask; mask &= mask - 1) count(p + __builtin_ctz(mask) + 1);
    }
#endif
    for (; p < end; ++p)
        if (*p == '\n') count(p + 1);
    f.unmap(const_cast<uchar*>(map));
    return true;
}

struct TextLineWriter::Impl {
    Impl(const QString& path, TextEncoding enc)
        : file(path),
          encoding(enc),
          utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless) {
        // As WriteFileAtomic: no writing in place, and unbuffered, so that every failed write
        // (a full disk) is seen before the file would be put in place.
        file.setDirectWriteFallback(false);
        failed =
            QFileInfo(path).isDir() || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        piece.reserve(kPiece + kPiece / 4);
        if (encoding != TextEncoding::Cp932) piece.append("\xEF\xBB\xBF", 3);
    }

    void Flush() {
        if (!failed && !piece.isEmpty() && file.write(piece) != piece.size()) failed = true;
        piece.resize(0);
    }

    QSaveFile file;
    TextEncoding encoding;
    Cp932Encoder cp932;
    QStringEncoder utf8;
    QByteArray piece;
    bool failed = false;
};

TextLineWriter::TextLineWriter(const QString& path, TextEncoding encoding)
    : d_(std::make_unique<Impl>(path, encoding)) {}

TextLineWriter::~TextLineWriter() = default;

void TextLineWriter::Line(QStringView line) {
    if (d_->failed) return;
    QByteArray& out = d_->piece;
    if (d_->encoding == TextEncoding::Cp932) {
        d_->cp932.Append(line, out);
        out.append("\r\n", 2);
    } else {
        const qsizetype base = out.size();
        out.resize(base + d_->utf8.requiredSpace(line.size()) + 2);
        char* end = d_->utf8.appendToBuffer(out.data() + base, line);
        *end++ = '\r';
        *end++ = '\n';
        out.resize(end - out.data());
    }
    if (out.size() >= kPiece) d_->Flush();
}

bool TextLineWriter::lossy() const {
    return d_->cp932.lossy();
}

bool TextLineWriter::Commit() {
    d_->Flush();
    if (d_->failed) {
        if (d_->file.isOpen()) d_->file.cancelWriting();
        return false;
    }
    return d_->file.commit();
}

}  // namespace platform
