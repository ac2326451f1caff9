// Special text substitution: tokens for the drawing's file and folder names, dates and times,
// eras, the drawing scale and fixed texts.
#include "render/TokenText.h"

#include <array>
#include <cmath>

#include <QFileInfo>
#include <QStringView>

#include "platform/Locale.h"
#include "render/ScratchPoints.h"
#include "util/JapaneseText.h"
#include "util/TextConvert.h"

namespace {

using platform::FormatDateTime;

// Each token begins with one of these five characters. It picks the padding of numbers, and with
// '_' or '=' the file's date instead of the current moment.
bool IsPrefix(QChar c) {
    return c == u'$' || c == u'&' || c == u'%' || c == u'_' || c == u'=';
}

// A one-character number preceded by a blank, preceded by "0", or followed by a blank.
QString BlankBefore(const QString& s) {
    return s.size() == 1 ? QLatin1Char(' ') + s : s;
}
// For example "7" becomes "07", while "12" and an empty string come back unchanged.
QString ZeroBefore(const QString& s) {
    return s.size() == 1 ? QLatin1Char('0') + s : s;
}
QString BlankAfter(const QString& s) {
    return s.size() == 1 ? s + QLatin1Char(' ') : s;
}

// v rounded to one decimal: the integer part of v * 10 + 0.5, divided by 10.
double RoundOneDecimal(double v) {
    // For example 1 / 0.3 = 3.333…, times 10 plus 0.5 is 33.83, truncated to 33, so the result is
    // 3.3.
    return std::trunc(v * 10.0 + 0.5) / 10.0;
}

// A number as the screen shows it: the general format with the locale's decimal separator.
QString ScreenNumber(double v, const SpecialTextValues& sp) {
    QString s = FloatToText(v);
    const QChar sep = sp.locale.decimalSeparator;
    // Every '.' in the formatted number is swapped for the separator, but only when the locale's
    // separator differs.
    if (sep != u'.') s.replace(u'.', sep);
    return s;
}

// The file name of the drawing without folders and extension.
QString BaseName(const SpecialTextValues& sp) {
    return ChangeExtSafe(FileNameOf(sp.fileName), QString());
}

// Resolves one token. prefix is its first character; rest the characters after it.
class TokenResolver {
  public:
    // fileDate_ is fixed here, so '_' and '=' read sp.fileDate and '$', '&' and '%' read sp.now.
    TokenResolver(const SpecialTextValues& sp, QChar prefix)
        : sp_(sp), prefix_(prefix), fileDate_(prefix == u'_' || prefix == u'=') {}

    // True when prefix + rest is a token; the value goes to out and stretch tells whether
    // the extension digit may widen its spacing.
    bool Resolve(QStringView rest, QString& out, bool& stretch) const;

  private:
    // The date a part is formatted from: the file's, or the picture's moment.
    const QDateTime& Date() const { return fileDate_ ? sp_.fileDate : sp_.now; }
    // The format letters are those FormatDateTime takes: the minute token passes 'n' and the
    // weekday passes "aaa".
    QString F(const QString& fmt) const { return FormatDateTime(fmt, Date(), sp_.locale); }

    // The padding of a one-character number that the prefix selects.
    QString PadByPrefix(const QString& s) const {
        // '$' leaves the number as it is, '&' and '_' put a blank before one digit, and '%' and
        // '=' put a zero before it. Month 3 gives "3", " 3" or "03".
        if (prefix_ == u'$') return s;
        if (prefix_ == u'&' || prefix_ == u'_') return BlankBefore(s);
        return ZeroBefore(s);
    }
    // A field in the five ways: letter unpadded, blank before, doubled letter.
    QString FiveWays(QChar letter) const {
        // The five prefixes fall into three cases. '%' and '=' pass the letter doubled, and the
        // formatter then gives the two-character form.
        if (prefix_ == u'$') return F(QString(letter));
        if (prefix_ == u'&' || prefix_ == u'_') return BlankBefore(F(QString(letter)));
        return F(QString(2, letter));
    }

    // Month and day are padded with a blank, not a zero, so month 3 and day 5 give " 3/ 5" after
    // "yyyy/".
    QString DateForm() const {
        return F(QStringLiteral("yyyy/")) + BlankBefore(F(QStringLiteral("m"))) + QLatin1Char('/') +
               BlankBefore(F(QStringLiteral("d")));
    }
    QString EraDateForm() const {
        QString name;
        QString year;
        EraOf(Date().date(), name, year);
        // Era year 1 is written "元". Any other year is kept as the era code gives it, with no
        // padding.
        if (year == u"1") year = QStringLiteral("元");
        return name + year + QStringLiteral("年") + BlankBefore(F(QStringLiteral("m"))) +
               QStringLiteral("月") + BlankBefore(F(QStringLiteral("d"))) + QStringLiteral("日");
    }
    // The era year of the era tokens: "元" for 1, else padded by the prefix.
    QString EraYearPadded() const {
        QString name;
        QString year;
        EraOf(Date().date(), name, year);
        if (year == u"1") return QStringLiteral("元");
        // '$' pads a one-digit year after it, so 5 gives "5 ". '&' and '_' give " 5", and '%' and
        // '=' give "05".
        if (prefix_ == u'$') return BlankAfter(year);
        if (prefix_ == u'_' || prefix_ == u'&') return BlankBefore(year);
        return ZeroBefore(year);
    }
    QString EraName() const {
        QString name;
        QString year;
        EraOf(Date().date(), name, year);
        return name;
    }

    bool FileToken(QStringView rest, QString& out) const;
    bool DateToken(QStringView rest, QString& out, bool& stretch) const;
    bool EraToken(QStringView rest, QString& out) const;
    bool MonthDayToken(QStringView rest, QString& out) const;
    bool TimeToken(QStringView rest, QString& out) const;
    bool FixedToken(QStringView rest, QString& out) const;

    // A reference into the caller's values, so a resolver must not outlive the SpecialTextValues
    // it was built from.
    const SpecialTextValues& sp_;
    QChar prefix_;
    bool fileDate_;
};

bool TokenResolver::FileToken(QStringView rest, QString& out) const {
    // True for '$', '&' and '%', the prefixes that read the current moment.
    const bool nowPrefix = !fileDate_;
    // With a now prefix, "F" gives the full file name. With a file-date prefix it gives the file's
    // date and time instead: '_' pads month and day with blanks, '=' pads them with zeros.
    if (rest == u"F") {
        if (nowPrefix) {
            out = sp_.fileName;
        } else if (prefix_ == u'_') {
            out = DateForm() + F(QStringLiteral(" hh:nn:ss"));
        } else {
            out = F(QStringLiteral("yyyy/mm/dd hh:nn:ss"));
        }
        return true;
    }
    // F1 to F9 count n entries back from the last part SplitPath returns. If n reaches past the
    // first part, the index is clamped to 0, so last 3 with n 5 yields parts[0].
    if (nowPrefix && rest.size() == 2 && rest[0] == u'F' && rest[1] >= u'1' && rest[1] <= u'9') {
        const int n = rest[1].unicode() - u'0';
        std::array<QString, 81> parts;
        const int last = SplitPath(sp_.fileName, parts);
        out = parts[static_cast<size_t>(last - n < 0 ? 0 : last - n)];
        return true;
    }
    // Only '&' takes "fs" followed by a number. 1 to 9 picks that word of the base name, and 10 to
    // 99999 gives the whole base name. Any other number returns the token text itself, yet it
    // still counts as a token.
    if (prefix_ == u'&' && rest.startsWith(u"fs")) {
        const int n = StrToIntSafe(rest.mid(2));
        if (n >= 1 && n <= 99999) {
            out = n <= 9 ? NthWord(BaseName(sp_), n) : BaseName(sp_);
        } else {
            out = QString(prefix_) + rest.toString();
        }
        return true;
    }
    if (rest == u"f") {
        // '%' keeps the extension but drops the folders. '$' and '&' drop both. The file-date
        // prefixes give the date only.
        if (prefix_ == u'%') {
            out = FileNameOf(sp_.fileName);
        } else if (nowPrefix) {
            out = BaseName(sp_);
        } else if (prefix_ == u'_') {
            out = DateForm();
        } else {
            out = F(QStringLiteral("yyyy/mm/dd"));
        }
        return true;
    }
    return false;
}

bool TokenResolver::DateToken(QStringView rest, QString& out, bool& stretch) const {
    if (rest == u"j") {
        out = DateForm();
        // j and J are the only tokens that set stretch. They are also the only ones
        // IsExtensionStart accepts, so only they can be widened.
        stretch = true;
        return true;
    }
    if (rest == u"J") {
        out = EraDateForm();
        stretch = true;
        return true;
    }
    if (rest == u"y") {
        // '%' and '=' keep the two-digit year. The other prefixes parse it, so "05" becomes "5",
        // and '&' and '_' then turn it into " 5".
        if (prefix_ == u'%' || prefix_ == u'=') {
            out = F(QStringLiteral("yy"));
        } else {
            // Read as a number and written back without a leading zero.
            out = IntToText(StrToIntSafe(F(QStringLiteral("yy"))));
            if (prefix_ != u'$') out = BlankBefore(out);
        }
        return true;
    }
    if (rest == u"Y") {
        QString name;
        QString year;
        EraOf(Date().date(), name, year);
        // Unlike the era tokens, year 1 stays "1" here rather than becoming "元".
        out = prefix_ == u'$' ? BlankAfter(year) : PadByPrefix(year);
        return true;
    }
    return false;
}

bool TokenResolver::EraToken(QStringView rest, QString& out) const {
    // The rest of the token is compared literally, so half-width and full-width G and E are
    // different characters. The three spellings tested next add the era name, and then the name
    // plus "年".
    if (rest == u"E" || rest == u"G") {
        out = EraYearPadded();
        return true;
    }
    if (rest == u"GＧ") {
        out = EraName();
        return true;
    }
    if (rest == u"GＧＥ") {
        out = EraName() + EraYearPadded();
        return true;
    }
    if (rest == u"GＧＥＥ") {
        out = EraName() + EraYearPadded() + QStringLiteral("年");
        return true;
    }
    // These ten other mixed-width spellings give only the padded era year.
    static const char16_t* const kYearOnly[] = {
        u"GＧE",  u"GGＥ",   u"GGE",   u"GＧＥE", u"GＧEＥ",
        u"GＧEE", u"GGＥＥ", u"GGＥE", u"GGEＥ",  u"GGEE",
    };
    for (const char16_t* t : kYearOnly) {
        if (rest == QStringView(t)) {
            out = EraYearPadded();
            return true;
        }
    }
    return false;
}

bool TokenResolver::MonthDayToken(QStringView rest, QString& out) const {
    if (rest == u"m") {
        out = FiveWays(u'm');
        return true;
    }
    if (rest == u"d") {
        out = FiveWays(u'd');
        return true;
    }
    if (rest == u"w" || rest == u"W") {
        out = F(QStringLiteral("aaa"));
        return true;
    }
    if (rest == u"ma") {
        static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
        // An invalid date yields an empty string, because month() would give 0 and index before
        // the table.
        const QDate date = Date().date();
        out = date.isValid() ? QString::fromLatin1(kMonths[date.month() - 1]) : QString();
        return true;
    }
    if (rest == u"wa") {
        // The weekday is formatted first. It is replaced only when it matches one of the Japanese
        // day characters, so any other locale's weekday text is kept as formatted.
        out = F(QStringLiteral("aaa"));
        static const char16_t* const kJapanese[] = {u"日", u"月", u"火", u"水",
                                                    u"木", u"金", u"土"};
        static const char* const kEnglish[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
        for (int i = 0; i < 7; ++i) {
            if (out == QStringView(kJapanese[i])) {
                out = QString::fromLatin1(kEnglish[i]);
                break;
            }
        }
        return true;
    }
    return false;
}

bool TokenResolver::TimeToken(QStringView rest, QString& out) const {
    if (rest == u"n") {
        out = F(QStringLiteral("AM/PM"));
        return true;
    }
    if (rest == u"N") {
        // Any marker other than exactly "AM" gives "後".
        out = F(QStringLiteral("AM/PM")) == u"AM" ? QStringLiteral("前") : QStringLiteral("後");
        return true;
    }
    if (rest == u"h") {
        // Hour 0..11: the 12-hour clock's hour with 12 written 0.
        QString hour = F(QStringLiteral("h AM/PM"));
        const qsizetype blank = hour.indexOf(u' ');
        if (blank >= 0) hour.truncate(blank);
        if (hour == u"12") hour = QStringLiteral("0");
        out = PadByPrefix(hour);
        return true;
    }
    if (rest == u"H") {
        out = FiveWays(u'h');
        return true;
    }
    if (rest == u"M") {
        out = FiveWays(u'n');
        return true;
    }
    if (rest == u"S") {
        out = FiveWays(u's');
        return true;
    }
    if (rest == u"T") {
        // The time text is taken as given in sp.time, not formatted from the date.
        out = sp_.time;
        return true;
    }
    return false;
}

bool TokenResolver::FixedToken(QStringView rest, QString& out) const {
    // The fixed texts, the scale and the base-name prefix all need the '%' prefix.
    if (prefix_ != u'%') return false;
    if (rest == u"mm") {
        // The two fixed texts are joined by a full-width blank.
        out = sp_.m1 + QStringLiteral("　") + sp_.m2;
        return true;
    }
    if (rest == u"m1") {
        out = sp_.m1;
        return true;
    }
    if (rest == u"m2") {
        out = sp_.m2;
        return true;
    }
    // r is the scale divided by the factor. For example scale 50 and factor 2 give r 25, so "SP"
    // shows "1/25" and "sp" shows "25".
    const double r = sp_.scale / sp_.factor;
    if (rest == u"SS") {
        // A scale below 1 is written as its reciprocal rounded to one decimal over 1. For example
        // scale 0.5 gives "2/1", and "ss" gives "2".
        out = sp_.scale >= 1.0
                  ? QStringLiteral("1/") + ScreenNumber(sp_.scale, sp_)
                  : ScreenNumber(RoundOneDecimal(1.0 / sp_.scale), sp_) + QStringLiteral("/1");
        return true;
    }
    if (rest == u"SP") {
        out = r >= 1.0 ? QStringLiteral("1/") + ScreenNumber(r, sp_)
                       : ScreenNumber(RoundOneDecimal(sp_.factor / sp_.scale), sp_) +
                             QStringLiteral("/1");
        return true;
    }
    if (rest == u"ss") {
        out = sp_.scale >= 1.0 ? ScreenNumber(sp_.scale, sp_)
                               : ScreenNumber(RoundOneDecimal(1.0 / sp_.scale), sp_);
        return true;
    }
    if (rest == u"sp") {
        out = r >= 1.0 ? ScreenNumber(r, sp_)
                       : ScreenNumber(RoundOneDecimal(sp_.factor / sp_.scale), sp_);
        return true;
    }
    if (rest.size() == 2 && rest[0] == u'f') {
        const QChar h = rest[1];
        // The character after 'f' must be 1 to 9 or a to f. It is read by StrToIntSafe after a '$'
        // to give how many leading characters of the base name are kept.
        if ((h >= u'1' && h <= u'9') || (h >= u'a' && h <= u'f')) {
            const int n = StrToIntSafe(QStringLiteral("$") + h);
            out = BaseName(sp_).left(n);
            return true;
        }
    }
    return false;
}

bool TokenResolver::Resolve(QStringView rest, QString& out, bool& stretch) const {
    // Each part writes out only when it claims the token. The first part that returns true wins,
    // and because of the order "f" and "F" are taken by FileToken before any later part sees them.
    stretch = false;
    return FileToken(rest, out) || DateToken(rest, out, stretch) || EraToken(rest, out) ||
           MonthDayToken(rest, out) || TimeToken(rest, out) || FixedToken(rest, out);
}

bool IsExtensionStart(QStringView t) {
    return t.size() >= 2 && IsPrefix(t[0]) && (t[1] == u'J' || t[1] == u'j');
}

}  // namespace

SpecialTextResult SubstSpecialText(const SpecialTextValues& sp, const QString& text, double w,
                                   double d) {
    SpecialTextResult res;
    res.text = text;
    res.d = d;
    // Every token begins with a prefix character and has at least one more: reject the
    // ordinary text at once, without allocating.
    if (text.size() < 2 || !IsPrefix(text[0])) return res;

    QStringView t(text);
    int ext = 0;
    // An extension is a prefix, j or J, and one to six more characters. Only a value of 1 to 9
    // sets ext, but the token is cut to two characters in every case. So "$j3" gives ext 3, while
    // "$j12" resolves as "$j" with no widening.
    if (IsExtensionStart(t) && t.size() >= 3 && t.size() <= 8) {
        const int v = StrToIntSafe(t.mid(2));
        if (v >= 1 && v <= 9) ext = v;
        t = t.left(2);
    }

    QString out;
    bool stretch = false;
    if (TokenResolver(sp, t[0]).Resolve(t.mid(1), out, stretch)) {
        res.text = out;
        res.special = true;
        if (stretch && ext > 0) {
            // Spread ext half-width cells over the gaps of the result.
            const int gaps = GapUnits(out);
            // The ext cells add ext × (w + d) / 2 to the run length before it is spread over the
            // gaps. With ext 3, w 2 and d 0.5, that adds 3.75. A result with no gaps keeps the
            // spacing d.
            if (gaps > 0) res.d = 2.0 * (TextRunLength(out, 0.0, d) + ext * (w + d) / 2.0) / gaps;
        }
        return res;
    }
    // Text that is not a token is returned unchanged. Only a "%%" start marks it special.
    res.special = text.startsWith(QStringLiteral("%%"));
    return res;
}

QDateTime FileDateOf(const QString& fileName, const QDateTime& now) {
    QDateTime t;
    if (!fileName.isEmpty()) {
        const QFileInfo info(fileName);
        // Only a name that QFileInfo sees as a file gives a modification time. Otherwise t stays
        // invalid and falls back to now.
        if (info.isFile()) t = info.lastModified();
    }
    if (!t.isValid()) t = now;
    // If now is invalid too, the invalid value is returned without reduction.
    if (!t.isValid()) return t;
    // A packed file date keeps seconds in steps of two and no milliseconds.
    const QTime tm = t.time();
    // The new QTime has no milliseconds, and the seconds are rounded down to an even number, so
    // 10:15:37.250 becomes 10:15:36.000.
    t.setTime(QTime(tm.hour(), tm.minute(), tm.second() - tm.second() % 2));
    return t;
}
