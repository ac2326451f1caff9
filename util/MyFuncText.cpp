#include "util/MyFuncText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "platform/KeyState.h"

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

qsizetype SkipBlanks(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return i;
}

}  // namespace

int StrToIntSafe(QStringView s) {
    qsizetype i = SkipBlanks(s);
    const qsizetype n = s.size();
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < n && (s[i] == u'x' || s[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n) return 0;
    // Accumulate in 64 bits and stop as soon as the value leaves the 32-bit range.
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t value = 0;
    for (; i < n; ++i) {
        const int digit = base == 16 ? HexValue(s[i].unicode())
                                     : (IsDigit(s[i].unicode()) ? s[i].unicode() - u'0' : -1);
        if (digit < 0) return 0;
        value = value * base + digit;
        if (value > limit) return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

QString IntToText(int a) {
    return QString::number(a);
}

namespace {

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

}  // namespace

double StrToFloatSafe(QStringView s) {
    qsizetype i = SkipBlanks(s);
    const qsizetype n = s.size();
    // Check the whole literal first and copy it to ASCII for from_chars (which itself would
    // also accept "inf", "nan" and hexadecimal forms that are no literals here).
    LiteralBuffer buf;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-') buf.put(u'-');
        ++i;
    }
    int digits = 0;
    for (; i < n && IsDigit(s[i].unicode()); ++i, ++digits) buf.put(s[i].unicode());
    if (i < n && s[i] == u'.') {
        buf.put(u'.');
        for (++i; i < n && IsDigit(s[i].unicode()); ++i, ++digits) buf.put(s[i].unicode());
    }
    if (digits == 0) return 0.0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        buf.put(u'e');
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            if (s[i] == u'-') buf.put(u'-');
            ++i;
        }
        int expDigits = 0;
        for (; i < n && IsDigit(s[i].unicode()); ++i, ++expDigits) buf.put(s[i].unicode());
        if (expDigits == 0) return 0.0;
    }
    if (i != n) return 0.0;
    double value = 0.0;
    const char* const end = buf.data() + buf.size();
    const auto [ptr, ec] = std::from_chars(buf.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return 0.0;
    return value;
}

namespace {

// The general format with the given decimal separator. A value that is not finite has no
// text the reader could take back, so it is written as 0.
QString FormatGeneral(double x, QChar separator) {
    if (!std::isfinite(x) || x == 0.0) return QStringLiteral("0");
    // d.dddddddddddddde±XX: correctly rounded to 15 significant digits.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    const char* p = buf;
    const char* end = res.ptr;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[16];
    int k = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits[k++] = *p;
    int exp10 = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exp10);
    // Next to the largest double, rounding to 15 digits can go beyond it (1.79769313486232E308
    // is no double and would read back as 0): the largest 15-digit value that is one is written
    // instead.
    static constexpr char kLargest[] = "179769313486231";
    if (exp10 == 308 && k == 15 && std::memcmp(digits, kLargest, 15) > 0)
        std::memcpy(digits, kLargest, 15);
    while (k > 1 && digits[k - 1] == '0') --k;
    const int E = exp10 + 1;  // x = 0.d1d2...dk * 10^E

    QString out;
    out.reserve(24);
    if (negative) out += u'-';
    if (E >= -3 && E <= 15) {
        if (E <= 0) {
            out += u'0';
            out += separator;
            for (int z = 0; z < -E; ++z) out += u'0';
            for (int j = 0; j < k; ++j) out += QLatin1Char(digits[j]);
        } else {
            for (int j = 0; j < E; ++j) out += QLatin1Char(j < k ? digits[j] : '0');
            if (k > E) {
                out += separator;
                for (int j = E; j < k; ++j) out += QLatin1Char(digits[j]);
            }
        }
    } else {
        out += QLatin1Char(digits[0]);
        if (k > 1) {
            out += separator;
            for (int j = 1; j < k; ++j) out += QLatin1Char(digits[j]);
        }
        out += u'E';
        out += QString::number(E - 1);
    }
    return out;
}

}  // namespace

QString FloatToText(double x) {
    return FormatGeneral(x, u'.');
}

QString FloatToTextLocale(double x) {
    static const QString point = QLocale::system().decimalPoint();
    return FormatGeneral(x, point.isEmpty() ? QChar(u'.') : point.at(0));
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
    return QLocale::system().toUpper(s);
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

bool EscPressed() {
    return platform::EscKeyDown();
}
