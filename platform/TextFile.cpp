// Text files and their encodings: the byte-order marks, UTF-16 decoding, and the lines and
// whole files in the system's ANSI code page through the converters of CodePage.h.
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

#include "platform/CodePage.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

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

}  // namespace

QString DecodeCp932(const QByteArray& bytes) {
    Cp932Decoder decoder;
    QString s;
    decoder.Decode(bytes.constData(), bytes.size(), s);
    return s;
}

struct Cp932Decoder::Converter {
    CodePageDecoder cv;
};

Cp932Decoder::Cp932Decoder() : cv_(std::make_unique<Converter>()) {}

Cp932Decoder::~Cp932Decoder() = default;

void Cp932Decoder::Decode(const char* p, qsizetype n, QString& out) {
    out.resize(n);  // never more units than bytes
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    const char16_t* end =
        cv_->cv.Decode(reinterpret_cast<const unsigned char*>(p), static_cast<size_t>(n), begin);
    out.truncate(end - begin);
}

struct Cp932Encoder::Converter {
    CodePageEncoder cv;
};

Cp932Encoder::Cp932Encoder() : cv_(std::make_unique<Converter>()) {}

Cp932Encoder::~Cp932Encoder() = default;

void Cp932Encoder::Append(QStringView text, QByteArray& out) {
    cv_->cv.Append(text, out, lossy_);
}

QByteArray EncodeCp932(QStringView text, bool* lossy) {
    QByteArray out;
    bool lost = false;
    CodePageEncoder().Append(text, out, lost);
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
        CodePageEncoder cv;
        for (const QString& line : lines) {
            cv.Append(line, out, lost);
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
