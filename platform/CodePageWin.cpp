// The ANSI code page on Windows: the one Windows reports, converted by Windows itself.
#include "platform/CodePage.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace platform {
namespace {

// Whether all n units or bytes at p are below 0x80, which every ANSI code page maps to
// themselves.
template <class T>
bool AllAscii(const T* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (static_cast<std::uint32_t>(p[i]) >= 0x80) return false;
    return true;
}

}  // namespace

struct CodePageDecoder::Impl {
    UINT codePage = GetACP();
};

CodePageDecoder::CodePageDecoder() : impl_(std::make_unique<Impl>()) {}
CodePageDecoder::~CodePageDecoder() = default;

char16_t* CodePageDecoder::Decode(const unsigned char* p, size_t n, char16_t* out) {
    if (AllAscii(p, n)) {
        for (size_t i = 0; i < n; ++i) out[i] = p[i];
        return out + n;
    }
    // Windows' own reading, invalid bytes included (they become the code page's default
    // character). Pieces larger than an int are converted in parts cut after an ASCII byte.
    char16_t* o = out;
    size_t i = 0;
    while (i < n) {
        size_t len = n - i;
        constexpr size_t kMax = std::numeric_limits<int>::max() / 2;
        if (len > kMax) {
            len = kMax;
            while (len > 1 && p[i + len - 1] >= 0x80) --len;
        }
        const int m = MultiByteToWideChar(impl_->codePage, 0, reinterpret_cast<LPCCH>(p + i),
                                          static_cast<int>(len), reinterpret_cast<LPWSTR>(o),
                                          static_cast<int>(len));
        o += m > 0 ? m : 0;
        i += len;
    }
    return o;
}

struct CodePageEncoder::Impl {
    UINT codePage = GetACP();
};

CodePageEncoder::CodePageEncoder() : impl_(std::make_unique<Impl>()) {}
CodePageEncoder::~CodePageEncoder() = default;

void CodePageEncoder::Append(QStringView text, QByteArray& out, bool& lossy) {
    const auto* p = reinterpret_cast<const wchar_t*>(text.utf16());
    const qsizetype n = text.size();
    if (n == 0) return;
    const qsizetype base = out.size();
    if (AllAscii(p, static_cast<size_t>(n))) {
        out.resize(base + n);
        for (qsizetype i = 0; i < n; ++i) out[base + i] = static_cast<char>(p[i]);
        return;
    }
    const UINT cp = impl_->codePage;
    // Exact conversion only: no best-fit neighbours, and the default character "?" reported.
    // UTF-8 as the system code page takes neither flag; there only lone surrogates are lost.
    const bool utf8 = cp == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    LPBOOL usedPtr = utf8 ? nullptr : &usedDefault;
    LPCCH defaultChar = utf8 ? nullptr : "?";
    const int len = static_cast<int>(n);
    const int need = WideCharToMultiByte(cp, flags, p, len, nullptr, 0, defaultChar, usedPtr);
    if (need <= 0) {
        out.append(QByteArray(n, '?'));
        lossy = true;
        return;
    }
    usedDefault = FALSE;
    out.resize(base + need);
    const int wrote =
        WideCharToMultiByte(cp, flags, p, len, out.data() + base, need, defaultChar, usedPtr);
    out.resize(base + (wrote > 0 ? wrote : 0));
    if (usedDefault) lossy = true;
    if (utf8) {
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text[i];
            if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
                ++i;
            } else if (c.isSurrogate()) {
                lossy = true;
            }
        }
    }
}

}  // namespace platform
