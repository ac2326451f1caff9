// Code page 932 where the system has no ANSI code page: glibc's iconv converter ("CP932", the
// Windows-31J table with the NEC and IBM extensions), with the few places where glibc and
// Windows part ways set to what Windows does, since the host that reads and writes the files
// runs on Windows:
//   - decoding, where iconv rejects a byte: a lead byte and the byte after it (unless that is
//     NUL or there is none) become one U+30FB "・", Windows' default character for the code
//     page; the single bytes 80, A0, FD, FE and FF become U+0080, U+F8F0, U+F8F1, U+F8F2 and
//     U+F8F3;
//   - encoding: those five characters go back to their single bytes, and the characters
//     glibc maps onto a code of another character (¢ £ ¥ ¬ — ‖ ‾ − 〜) have no code, as with
//     Windows' exact conversion.
// Bytes below 0x80 are the same in code page 932 and UTF-16, so runs of them are copied
// directly and only the other stretches reach iconv.
#include "platform/CodePage.h"

#include <iconv.h>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Windows' default character for code page 932, which stands for a byte pair it cannot read.
constexpr char16_t kDefaultChar = 0x30FB;

// The UTF-16 form iconv must produce or consume so that it matches char16_t in memory.
constexpr const char* kNativeUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// An iconv conversion descriptor.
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

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The characters Windows gives the single bytes that are no character of code page 932
// (80, A0, FD, FE, FF), and 0 for the others.
char16_t SingleByteChar(unsigned char b) {
    switch (b) {
        case 0x80:
            return 0x0080;
        case 0xA0:
            return 0xF8F0;
        case 0xFD:
            return 0xF8F1;
        case 0xFE:
            return 0xF8F2;
        case 0xFF:
            return 0xF8F3;
        default:
            return 0;
    }
}

// The byte Windows writes for one of the characters above; 0 for any other.
unsigned char SingleByteOf(char16_t c) {
    switch (c) {
        case 0x0080:
            return 0x80;
        case 0xF8F0:
            return 0xA0;
        case 0xF8F1:
            return 0xFD;
        case 0xF8F2:
            return 0xFE;
        case 0xF8F3:
            return 0xFF;
        default:
            return 0;
    }
}

// Characters glibc encodes onto the code of a look-alike, which Windows' code page 932 does
// not hold: they are written as lost, like any other character without a code.
bool HasNoExactCode(char16_t c) {
    switch (c) {
        case 0x00A2:  // ¢ (glibc: ￠)
        case 0x00A3:  // £ (￡)
        case 0x00A5:  // ¥ (\)
        case 0x00AC:  // ¬ (￢)
        case 0x2014:  // — (―)
        case 0x2016:  // ‖ (∥)
        case 0x203E:  // ‾ (~)
        case 0x2212:  // − (－)
        case 0x301C:  // 〜 (～)
            return true;
        default:
            return false;
    }
}

// Characters the encoder does not hand to iconv.
bool NeedsOwnRule(char16_t c) {
    return HasNoExactCode(c) || SingleByteOf(c) != 0;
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
    while (i < n && p[i] >= 0x80) i += (IsLeadByte(p[i]) && i + 1 < n) ? 2 : 1;
    return i;
}

// Decodes one non-ASCII stretch with iconv into out, which has room for one code unit per
// input byte (code page 932 never yields more). Where iconv rejects a byte, Windows' reading
// of it is written and decoding goes on after it.
char16_t* DecodeStretch(Iconv& cv, const unsigned char* p, size_t n, char16_t* out) {
    const char* in = reinterpret_cast<const char*>(p);
    size_t inLeft = n;
    char* op = reinterpret_cast<char*>(out);
    size_t outLeft = n * sizeof(char16_t);
    while (inLeft > 0) {
        if (cv.valid() && cv.convert(in, inLeft, op, outLeft)) break;
        if (outLeft < sizeof(char16_t)) break;  // cannot happen: one unit per byte at most
        const auto b = static_cast<unsigned char>(*in);
        char16_t c = SingleByteChar(b);
        size_t skip = 1;
        if (IsLeadByte(b)) {
            c = kDefaultChar;
            if (inLeft >= 2 && in[1] != 0) skip = 2;
        } else if (c == 0) {
            c = kDefaultChar;  // only without a converter: every other byte is a character
        }
        std::memcpy(op, &c, sizeof c);
        op += sizeof c;
        outLeft -= sizeof c;
        in += skip;
        inLeft -= skip;
    }
    return reinterpret_cast<char16_t*>(op);
}

// Encodes the characters of [p, p + n) that iconv handles; a character it has no code for
// is written as "?", one per code unit, and sets lossy.
char* EncodeStretch(Iconv& cv, const char16_t* p, size_t n, char* dst, bool& lossy) {
    const char* in = reinterpret_cast<const char*>(p);
    size_t inLeft = n * sizeof(char16_t);
    size_t outLeft = 2 * n;
    while (inLeft > 0) {
        if (cv.valid() && cv.convert(in, inLeft, dst, outLeft)) break;
        if (outLeft == 0) break;  // cannot happen: two bytes per code unit are reserved
        *dst++ = '?';
        --outLeft;
        lossy = true;
        in += sizeof(char16_t);
        inLeft -= sizeof(char16_t);
    }
    return dst;
}

}  // namespace

struct CodePageDecoder::Impl {
    Iconv cv{kNativeUtf16, "CP932"};
};

CodePageDecoder::CodePageDecoder() : impl_(std::make_unique<Impl>()) {}
CodePageDecoder::~CodePageDecoder() = default;

char16_t* CodePageDecoder::Decode(const unsigned char* p, size_t n, char16_t* out) {
    size_t i = 0;
    while (i < n) {
        const size_t a = AsciiRun(p + i, n - i);
        for (size_t k = 0; k < a; ++k) out[k] = p[i + k];
        out += a;
        i += a;
        if (i == n) break;
        const size_t m = NonAsciiStretch(p + i, n - i);
        out = DecodeStretch(impl_->cv, p + i, m, out);
        i += m;
    }
    return out;
}

struct CodePageEncoder::Impl {
    Iconv cv{"CP932", kNativeUtf16};
};

CodePageEncoder::CodePageEncoder() : impl_(std::make_unique<Impl>()) {}
CodePageEncoder::~CodePageEncoder() = default;

void CodePageEncoder::Append(QStringView text, QByteArray& out, bool& lossy) {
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
        while (j < n && p[j] >= 0x80 && !NeedsOwnRule(p[j])) ++j;
        dst = EncodeStretch(impl_->cv, p + i, j - i, dst, lossy);
        if (j < n && p[j] >= 0x80) {  // a character with a rule of its own
            if (const unsigned char b = SingleByteOf(p[j])) {
                *dst++ = static_cast<char>(b);
            } else {
                *dst++ = '?';
                lossy = true;
            }
            ++j;
        }
        i = j;
    }
    out.resize(dst - out.data());
}

}  // namespace platform
