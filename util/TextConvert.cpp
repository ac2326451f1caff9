#include "util/TextConvert.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include <QFile>
#include <QFileInfo>

#include "platform/Locale.h"

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The code units of a text: QStringView's as char16_t, a byte string's as they are.
const char16_t* Units(QStringView s) {
    return s.utf16();
}
const char* Units(std::string_view s) {
    return s.data();
}

// The parsers below take the text as code units, so that a QString and an ASCII byte line
// read the same.
template <class C>
qsizetype SkipBlanks(const C* s, qsizetype n) {
    qsizetype i = 0;
    while (i < n && s[i] == C(' ')) ++i;
    return i;
}

template <class C>
int IntLiteral(const C* s, qsizetype n) {
    qsizetype i = SkipBlanks(s, n);
    bool negative = false;
    if (i < n && (s[i] == C('+') || s[i] == C('-'))) {
        negative = s[i] == C('-');
        ++i;
    }
    int base = 10;
    if (i < n && s[i] == C('$')) {
        base = 16;
        ++i;
    } else if (i < n && (s[i] == C('x') || s[i] == C('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == C('0') && (s[i + 1] == C('x') || s[i + 1] == C('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= n) return 0;
    // Accumulate in 64 bits and stop as soon as the value leaves the 32-bit range.
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = static_cast<char16_t>(static_cast<std::make_unsigned_t<C>>(s[i]));
        const int digit = base == 16 ? HexValue(c) : (IsDigit(c) ? c - u'0' : -1);
        if (digit < 0) return 0;
        value = value * base + digit;
        if (value > limit) return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

// The ASCII copy of a real literal for from_chars. Literals of up to 127 characters stay in a
// buffer on the stack; longer ones (a number with hundreds of digits is still a number) move to
// the heap.
class LiteralBuffer {
  public:
    void put(char16_t c) {
        if (len_ < static_cast<int>(sizeof small_)) {
            small_[len_++] = static_cast<char>(c);
            return;
        }
        if (large_.empty()) large_.assign(small_, small_ + len_);
        large_.push_back(static_cast<char>(c));
        ++len_;
    }
    const char* data() const { return large_.empty() ? small_ : large_.data(); }
    int size() const { return len_; }

  private:
    char small_[128];
    std::string large_;
    int len_ = 0;
};

double FiniteOrZero(const char* begin, const char* end) {
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return 0.0;
    return value;
}

// The end of the real literal that starts at s[i] (after the blanks), or -1 when the text is
// not entirely one: an optional sign, digits with an optional full stop and fraction (one
// digit at least), an optional exponent with its own sign and digits. plus tells whether a
// "+" occurred, which from_chars does not take.
template <class C>
qsizetype RealLiteralEnd(const C* s, qsizetype n, qsizetype i, bool& plus) {
    plus = false;
    if (i < n && (s[i] == C('+') || s[i] == C('-'))) plus = s[i++] == C('+');
    qsizetype digits = 0;
    for (; i < n && s[i] >= C('0') && s[i] <= C('9'); ++i) ++digits;
    if (i < n && s[i] == C('.'))
        for (++i; i < n && s[i] >= C('0') && s[i] <= C('9'); ++i) ++digits;
    if (digits == 0) return -1;
    if (i < n && (s[i] == C('e') || s[i] == C('E'))) {
        ++i;
        if (i < n && (s[i] == C('+') || s[i] == C('-'))) plus |= s[i++] == C('+');
        const qsizetype expStart = i;
        while (i < n && s[i] >= C('0') && s[i] <= C('9')) ++i;
        if (i == expStart) return -1;
    }
    return i == n ? i : -1;
}

// Reads the plain decimal literal that starts at p (optional "-", digits, optional full stop
// and fraction digits) of at most 19 digits whose digits make an integer of at most 2^53 and
// whose fraction has at most 22 digits: that integer and the power of ten are both exact
// doubles, so one division rounds the value correctly, to the double from_chars gives.
// Returns where the literal ends, or null when there is no such literal (the text then takes
// the general way).
template <class C>
const C* PlainDecimal(const C* p, const C* e, double& value) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    auto digit = [](C c) { return static_cast<unsigned>(c) - '0' <= 9u; };
    const bool negative = p < e && *p == C('-');
    if (negative) ++p;
    std::uint64_t m = 0;
    const C* const intStart = p;
    while (p < e && digit(*p)) m = m * 10 + static_cast<unsigned>(*p++ - C('0'));
    std::ptrdiff_t digits = p - intStart, fraction = 0;
    if (p < e && *p == C('.')) {
        const C* const fracStart = ++p;
        while (p < e && digit(*p)) m = m * 10 + static_cast<unsigned>(*p++ - C('0'));
        fraction = p - fracStart;
        digits += fraction;
    }
    if (digits == 0 || digits > 19 || fraction > 22 || m > std::uint64_t{1} << 53) return nullptr;
    const double v = static_cast<double>(m) / kPow10[fraction];
    value = negative ? -v : v;
    return p;
}

template <class C>
double RealLiteral(const C* s, qsizetype n) {
    const qsizetype begin = SkipBlanks(s, n);
    double plain = 0.0;
    if (PlainDecimal(s + begin, s + n, plain) == s + n) return plain;
    bool plus = false;
    if (RealLiteralEnd(s, n, begin, plus) < 0) return 0.0;
    // An ASCII literal without "+" is what from_chars reads; any other is copied over without
    // its plus signs, as ASCII.
    if constexpr (sizeof(C) == 1) {
        if (!plus) return FiniteOrZero(s + begin, s + n);
    }
    LiteralBuffer buf;
    for (qsizetype i = begin; i < n; ++i)
        if (s[i] != C('+')) buf.put(static_cast<char16_t>(s[i]));
    return FiniteOrZero(buf.data(), buf.data() + buf.size());
}

}  // namespace

int StrToIntSafe(QStringView s) {
    return IntLiteral(Units(s), s.size());
}

int StrToIntSafe(std::string_view s) {
    return IntLiteral(Units(s), static_cast<qsizetype>(s.size()));
}

QString IntToText(int a) {
    return QString::number(a);
}

double StrToFloatSafe(QStringView s) {
    return RealLiteral(Units(s), s.size());
}

double StrToFloatSafe(std::string_view s) {
    return RealLiteral(Units(s), static_cast<qsizetype>(s.size()));
}

const char* ReadPlainDecimal(const char* p, const char* end, double& value) {
    return PlainDecimal(p, end, value);
}

namespace {

// The significant digits and decimal exponent of a finite, non-zero x rounded to 15
// significant digits: x = 0.d1d2...dk * 10^E, trailing zeros dropped.
struct DecimalDigits15 {
    bool negative = false;
    char digits[24];
    int k = 0;
    int E = 0;
};

// Reads to_chars' scientific form "-d.ddde+XX" into digits and the exponent of its first digit.
void ReadScientific(const char* p, const char* end, DecimalDigits15& d, int& exp10) {
    d.negative = *p == '-';
    if (d.negative) ++p;
    int k = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits[k++] = *p;
    d.k = k;
    exp10 = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exp10);
}

// Values with few decimals, as most coordinates are: the digits of the least f in 0..6 for
// which m / 10^f, with m an integer below 10^15, is x. Both m and 10^f are exact doubles, so
// the division rounds m / 10^f correctly: that it gives x means the decimal m / 10^f rounds to
// x. False when there is no such f.
bool FewDecimals(double x, DecimalDigits15& d, int& exp10) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    const double ax = std::fabs(x);
    for (int f = 0; f <= 6; ++f) {
        const double scaled = ax * kPow10[f];
        if (!(scaled < 1e15)) return false;
        const auto m = static_cast<std::int64_t>(scaled + 0.5);
        // Only a scaled value that is an integer up to its rounding can be one: this skips
        // the division for the others.
        if (m == 0 || std::fabs(scaled - static_cast<double>(m)) > scaled * 4e-16) continue;
        if (static_cast<double>(m) / kPow10[f] != ax) continue;
        d.negative = x < 0;
        const auto res = std::to_chars(d.digits, d.digits + sizeof d.digits, m);
        d.k = static_cast<int>(res.ptr - d.digits);
        exp10 = d.k - 1 - f;
        return true;
    }
    return false;
}

DecimalDigits15 Digits15(double x) {
    DecimalDigits15 d;
    char buf[64];
    int exp10 = 0;
    // Any decimal of 15 or fewer significant digits that rounds to a normal double x is x
    // rounded to 15 digits: it lies within half a unit in the last place of x, and that is less
    // than an eighth of the step between 15-digit values. So few decimals that give x, or the
    // shortest digits that read back as x when there are 15 or fewer, are the digits. A
    // subnormal has fewer bits than that, and a longer shortest form needs the rounding itself.
    if (std::fabs(x) >= std::numeric_limits<double>::min() && !FewDecimals(x, d, exp10)) {
        const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
        ReadScientific(buf, res.ptr, d, exp10);
    }
    if (d.k == 0 || d.k > 15) {
        // d.dddddddddddddde±XX: correctly rounded to 15 significant digits.
        const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
        ReadScientific(buf, res.ptr, d, exp10);
    }
    // Next to the largest double, rounding to 15 digits can go beyond it (1.79769313486232E308
    // is no double and would read back as 0): the largest 15-digit value that is one is written
    // instead.
    static constexpr char kLargest[] = "179769313486231";
    if (exp10 == 308 && d.k == 15 && std::memcmp(d.digits, kLargest, 15) > 0)
        std::memcpy(d.digits, kLargest, 15);
    while (d.k > 1 && d.digits[d.k - 1] == '0') --d.k;
    d.E = exp10 + 1;
    return d;
}

// The general format with the given decimal separator, as ASCII (the separator aside) into
// out; returns the length. A value that is not finite has no text the reader could take back,
// so it is written as 0.
template <class C>
int FormatGeneral(double x, C separator, C* out) {
    if (!std::isfinite(x) || x == 0.0) {
        out[0] = C('0');
        return 1;
    }
    const DecimalDigits15 d = Digits15(x);
    const char* digits = d.digits;
    const int k = d.k;
    const int E = d.E;
    C* p = out;
    if (d.negative) *p++ = C('-');
    if (E >= -3 && E <= 15) {
        if (E <= 0) {
            *p++ = C('0');
            *p++ = separator;
            for (int z = 0; z < -E; ++z) *p++ = C('0');
            for (int j = 0; j < k; ++j) *p++ = C(digits[j]);
        } else {
            for (int j = 0; j < E; ++j) *p++ = C(j < k ? digits[j] : '0');
            if (k > E) {
                *p++ = separator;
                for (int j = E; j < k; ++j) *p++ = C(digits[j]);
            }
        }
    } else {
        *p++ = C(digits[0]);
        if (k > 1) {
            *p++ = separator;
            for (int j = 1; j < k; ++j) *p++ = C(digits[j]);
        }
        *p++ = C('E');
        char exp[8];
        const auto r = std::to_chars(exp, exp + sizeof exp, E - 1);
        for (const char* e = exp; e < r.ptr; ++e) *p++ = C(*e);
    }
    return static_cast<int>(p - out);
}

QString FormatGeneral(double x, QChar separator) {
    char16_t buf[kFloatTextMax];
    const int n = FormatGeneral(x, separator.unicode(), buf);
    return QString(reinterpret_cast<const QChar*>(buf), n);
}

}  // namespace

QString FloatToText(double x) {
    return FormatGeneral(x, QChar(u'.'));
}

int FloatToChars(double x, char* out) {
    return FormatGeneral(x, '.', out);
}

int FloatToChars(double x, char16_t* out) {
    return FormatGeneral(x, u'.', out);
}

QString FloatToTextLocale(double x) {
    static const QChar point = platform::SystemLocale().decimalSeparator;
    return FormatGeneral(x, point);
}

int RoundInt(double x) {
    if (std::isnan(x)) return 0;
    const double r = x >= 0.0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    if (r >= 2147483647.0) return std::numeric_limits<int>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

double RoundTiny(double x) {
    if (!std::isfinite(x)) return x;
    const long double a =
        std::trunc(std::fabs(static_cast<long double>(x)) / 1e-10L + 0.5L) * 1e-10L;
    return static_cast<double>(x >= 0.0 ? a : -a);
}

int TextLen(const QString& s) {
    return static_cast<int>(s.size());
}

QString CharAt(const QString& s, int i) {
    if (i < 0 || i >= s.size()) return {};
    return QString(s.at(i));
}

int PosZ(const QString& sub, const QString& s) {
    if (sub.isEmpty()) return -1;
    return static_cast<int>(s.indexOf(sub));
}

QString SubstrFrom(const QString& s, int i) {
    if (i < 0) i = 0;
    if (i >= s.size()) return {};
    return s.mid(i);
}

QString Substr(const QString& s, int i, int n) {
    if (n <= 0 || i >= s.size()) return {};
    if (i < 0) i = 0;
    return s.mid(i, n);
}

QString StripBlanks(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == 0x3000 || u < 0x20) continue;
        out += c;
    }
    return out;
}

QString UpperText(const QString& s) {
    return platform::UpperText(s);
}

bool IsHalfWidth(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x20 && u <= 0x7E) || (u >= 0xFF61 && u <= 0xFF9F);
}

bool IsHalfWidth(const QString& c) {
    return c.size() == 1 && IsHalfWidth(c.at(0));
}

int SurrogateKind(const QString& c) {
    if (c.isEmpty()) return 0;
    if (c.at(0).isHighSurrogate()) return 1;
    if (c.at(0).isLowSurrogate()) return 2;
    return 0;
}

bool FileExistsSafe(const QString& name) {
    if (name.isEmpty()) return false;
    const QFileInfo info(name);
    return info.exists() && info.isFile();
}

bool DeleteFileSafe(const QString& name) {
    if (name.isEmpty()) return false;
    if (!QFileInfo(name).isFile()) return false;
    return QFile::remove(name);
}

QString ChangeExtSafe(const QString& name, const QString& ext) {
    if (name.isEmpty()) return {};
    // The extension is what follows the last full stop after the last path delimiter; both
    // separators count, since the host's paths use backslashes.
    qsizetype delim = -1;
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name.at(i);
        if (c == u'\\' || c == u'/' || c == u':') {
            delim = i;
            break;
        }
    }
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > delim) return name.left(dot) + ext;
    return name + ext;
}

int MakeRGB(int r, int g, int b) {
    // Components are not masked; the sum wraps like the 32-bit value it is stored in.
    const int64_t v =
        static_cast<int64_t>(r) + static_cast<int64_t>(g) * 256 + static_cast<int64_t>(b) * 65536;
    return static_cast<int>(static_cast<uint32_t>(v));
}
