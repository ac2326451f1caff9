// Text files and their encodings. CP932 goes through glibc's iconv converter ("CP932", the
// Windows-31J table with the NEC and IBM extensions); bytes below 0x80 are the same in CP932
// and UTF-16, so runs of them are copied directly and only the other stretches reach iconv.
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

#include <iconv.h>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The UTF-16 form iconv must produce or consume so that it matches char16_t in memory.
constexpr const char* kNativeUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// An iconv conversion descriptor, open for the length of one call.
class Iconv {
  public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Converts as much as it can; returns false with errno set when it stops early.
    bool convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
        char* ip = const_cast<char*>(in);  // iconv's signature is not const-correct
        const size_t r = iconv(cd_, &ip, &inLeft, &out, &outLeft);
        in = ip;
        return r != static_cast<size_t>(-1);
    }

  private:
    iconv_t cd_;
};

bool IsCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Length of the run of bytes below 0x80 that starts at p.
size_t AsciiRun(const unsigned char* p, size_t n) {
    size_t i = 0;
    while (i + 8 <= n) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ULL) break;
        i += 8;
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

// Length of the stretch that starts with a byte of 0x80 or above and ends before the next byte
// below 0x80 that is not the second byte of a double-byte character. A lead byte always takes
// the following byte with it, so a character is never cut in two.
size_t NonAsciiStretch(const unsigned char* p, size_t n) {
    size_t i = 0;
    while (i < n && p[i] >= 0x80) i += (IsCp932LeadByte(p[i]) && i + 1 < n) ? 2 : 1;
    return i;
}

// Decodes one non-ASCII stretch with iconv into out, which has room for one code unit per
// input byte (CP932 never yields more). A byte iconv rejects becomes U+FFFD and is skipped;
// so is a lead byte cut off by the end of the input.
char16_t* DecodeStretch(Iconv& cv, const unsigned char* p, size_t n, char16_t* out) {
    if (!cv.valid()) {
        for (size_t k = 0; k < n; ++k) *out++ = kReplacement;
        return out;
    }
    const char* in = reinterpret_cast<const char*>(p);
    size_t inLeft = n;
    char* op = reinterpret_cast<char*>(out);
    size_t outLeft = n * sizeof(char16_t);
    while (inLeft > 0) {
        if (cv.convert(in, inLeft, op, outLeft)) break;
        if (outLeft < sizeof(char16_t)) break;  // cannot happen: one unit per byte at most
        const char16_t r = kReplacement;
        std::memcpy(op, &r, sizeof r);
        op += sizeof r;
        outLeft -= sizeof r;
        ++in;  // EILSEQ or EINVAL: skip the offending byte and go on
        --inLeft;
    }
    return reinterpret_cast<char16_t*>(op);
}

QString DecodeUtf16(const char* p, qsizetype byteCount, bool bigEndian) {
    const qsizetype n = byteCount / 2;  // an odd last byte is dropped
    QString s(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned hi = bigEndian ? b[2 * i] : b[2 * i + 1];
        const unsigned lo = bigEndian ? b[2 * i + 1] : b[2 * i];
        out[i] = static_cast<char16_t>(hi << 8 | lo);
    }
    // A surrogate without its partner is not a character: replace it.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = out[i];
        if (c < 0xD800 || c > 0xDFFF) continue;
        if (c <= 0xDBFF && i + 1 < n && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        out[i] = kReplacement;
    }
    return s;
}

// Appends text in CP932 to out. Characters CP932 has no code for are written as "?" (one per
// character, a surrogate pair included) and set lossy.
void AppendCp932(Iconv& cv, QStringView text, QByteArray& out, bool& lossy) {
    const char16_t* p = text.utf16();
    const size_t n = static_cast<size_t>(text.size());
    const qsizetype base = out.size();
    out.resize(base + static_cast<qsizetype>(2 * n));  // at most two bytes per code unit
    char* dst = out.data() + base;
    size_t i = 0;
    while (i < n) {
        // Code units below 0x80 are their own bytes: four at a time while there are four.
        while (i + 4 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, sizeof w);
            if (w & 0xFF80FF80FF80FF80ULL) break;
            for (int k = 0; k < 4; ++k) dst[k] = static_cast<char>(p[i + k]);
            dst += 4;
            i += 4;
        }
        while (i < n && p[i] < 0x80) *dst++ = static_cast<char>(p[i++]);
        size_t j = i;
        while (j < n && p[j] >= 0x80) ++j;
        if (j == i) continue;
        const char* in = reinterpret_cast<const char*>(p + i);
        size_t inLeft = (j - i) * sizeof(char16_t);
        size_t outLeft = 2 * (j - i);
        while (inLeft > 0) {
            if (cv.valid() && cv.convert(in, inLeft, dst, outLeft)) break;
            // Unmappable character, lone surrogate, or no converter: one "?" per character.
            char16_t c;
            std::memcpy(&c, in, sizeof c);
            size_t skip = sizeof(char16_t);
            if (c >= 0xD800 && c <= 0xDBFF && inLeft >= 2 * sizeof(char16_t)) {
                char16_t next;
                std::memcpy(&next, in + sizeof c, sizeof next);
                if (next >= 0xDC00 && next <= 0xDFFF) skip *= 2;
            }
            if (outLeft == 0) break;  // cannot happen: two bytes per code unit are reserved
            *dst++ = '?';
            --outLeft;
            lossy = true;
            in += skip;
            inLeft -= skip;
        }
        i = j;
    }
    out.resize(dst - out.data());
}

// Decodes n bytes at p into out, which has room for n code units.
char16_t* DecodeCp932Into(Iconv& cv, const unsigned char* p, size_t n, char16_t* out) {
    size_t i = 0;
    while (i < n) {
        const size_t a = AsciiRun(p + i, n - i);
        for (size_t k = 0; k < a; ++k) out[k] = p[i + k];
        out += a;
        i += a;
        if (i == n) break;
        const size_t m = NonAsciiStretch(p + i, n - i);
        out = DecodeStretch(cv, p + i, m, out);
        i += m;
    }
    return out;
}

}  // namespace

QString DecodeCp932(const QByteArray& bytes) {
    Cp932Decoder decoder;
    QString s;
    decoder.Decode(bytes.constData(), bytes.size(), s);
    return s;
}

struct Cp932Decoder::Converter {
    Iconv cv{kNativeUtf16, "CP932"};
};

Cp932Decoder::Cp932Decoder() : cv_(std::make_unique<Converter>()) {}

Cp932Decoder::~Cp932Decoder() = default;

void Cp932Decoder::Decode(const char* p, qsizetype n, QString& out) {
    out.resize(n);  // never more units than bytes
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    const char16_t* end = DecodeCp932Into(cv_->cv, reinterpret_cast<const unsigned char*>(p),
                                          static_cast<size_t>(n), begin);
    out.truncate(end - begin);
}

struct Cp932Encoder::Converter {
    Iconv cv{"CP932", kNativeUtf16};
};

Cp932Encoder::Cp932Encoder() : cv_(std::make_unique<Converter>()) {}

Cp932Encoder::~Cp932Encoder() = default;

void Cp932Encoder::Append(QStringView text, QByteArray& out) {
    AppendCp932(cv_->cv, text, out, lossy_);
}

QByteArray EncodeCp932(QStringView text, bool* lossy) {
    QByteArray out;
    bool lost = false;
    Iconv cv("CP932", kNativeUtf16);
    AppendCp932(cv, text, out, lost);
    if (lossy) *lossy = lost;
    return out;
}

TextFileData DecodeText(const QByteArray& bytes) {
    TextFileData d;
    d.ok = true;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        d.encoding = TextEncoding::Utf8Bom;
        d.text = QString::fromUtf8(bytes.constData() + 3, n - 3);
    } else if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        d.encoding = TextEncoding::Utf16LE;
        d.text = DecodeUtf16(bytes.constData() + 2, n - 2, false);
    } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        d.encoding = TextEncoding::Utf16BE;
        d.text = DecodeUtf16(bytes.constData() + 2, n - 2, true);
    } else {
        d.encoding = TextEncoding::Cp932;
        d.text = DecodeCp932(bytes);
    }
    return d;
}

TextFileData ReadTextFile(const QString& path) {
    // Only regular files: a directory cannot be read, and opening a FIFO would block.
    if (!QFileInfo(path).isFile()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return {};
    return DecodeText(bytes);
}

QStringList SplitLines(QStringView text) {
    QStringList lines;
    ForEachLine(text, [&lines](QStringView line) { lines.append(line.toString()); });
    return lines;
}

QByteArray EncodeLines(const QStringList& lines, TextEncoding encoding, bool* lossy) {
    qsizetype units = 0;
    for (const QString& line : lines) units += line.size() + 2;
    QByteArray out;
    bool lost = false;
    if (encoding == TextEncoding::Cp932) {
        out.reserve(units + units / 4);
        Iconv cv("CP932", kNativeUtf16);
        for (const QString& line : lines) {
            AppendCp932(cv, line, out, lost);
            out.append("\r\n", 2);
        }
    } else {
        out.reserve(3 + units + units / 2);
        out.append("\xEF\xBB\xBF", 3);
        QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        for (const QString& line : lines) {
            const qsizetype base = out.size();
            out.resize(base + utf8.requiredSpace(line.size()) + 2);
            char* end = utf8.appendToBuffer(out.data() + base, line);
            *end++ = '\r';
            *end++ = '\n';
            out.resize(end - out.data());
        }
        lost = utf8.hasError();  // a lone surrogate has no UTF-8 form
    }
    if (lossy) *lossy = lost;
    return out;
}

bool WriteFileAtomic(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file beside the target, flushes it to disk on commit and
    // renames it over the target; whenever it does not commit, it removes the temporary file.
    // Unbuffered, so that every failed write (a full disk) is seen here: a write that fails
    // only when commit flushes the buffer still has the half-written file renamed over the
    // target.
    if (QFileInfo(path).isDir()) return false;
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        f.commit();
        return false;
    }
    return f.commit();
}

}  // namespace platform
