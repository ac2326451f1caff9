// The user's locale settings and the clock for the special texts.
#include "platform/Locale.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

namespace {

// The first character of a Qt date or time format that is neither a field letter nor a
// quote: the separator between its fields.
QString SeparatorOf(const QString& format, const QString& fallback) {
    // Single quotes open and close literal text in a Qt format, so nothing between them counts as
    // a separator. For example, "dd.MM.yyyy" gives "." and "h:mm AP" gives ":".
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || c.isLetter() || c.isSpace()) continue;
        return QString(c);
    }
    return fallback;
}

// Zeros go on the left up to the given width, and a longer number is never cut: Padded(7, 2) is
// "07", and Padded(12345, 4) stays "12345".
QString Padded(int value, int digits) {
    return QString::number(value).rightJustified(digits, QLatin1Char('0'));
}

// Length of the run of the character c starting at i.
qsizetype RunLength(const QString& s, qsizetype i, QChar c) {
    // The result is 0 when i is at the end or s[i] is not c.
    qsizetype j = i;
    while (j < s.size() && s[j] == c) ++j;
    return j - i;
}

}  // namespace

LocaleSettings LocaleSettingsOf(const QLocale& locale) {
    LocaleSettings s;
    s.dateSeparator = SeparatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
    s.timeSeparator = SeparatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
    // Qt numbers the days from 1 (Monday) to 7 (Sunday), and the names are stored at those same
    // indexes; index 0 is not filled here.
    for (int d = 1; d <= 7; ++d)
        s.shortDayNames[static_cast<size_t>(d)] = locale.dayName(d, QLocale::ShortFormat);
    const QString point = locale.decimalPoint();
    // Only the first code unit of Qt's decimal-point string is kept, with "." when the string is
    // empty.
    s.decimalSeparator = point.isEmpty() ? QLatin1Char('.') : point[0];
    return s;
}

#ifdef _WIN32
namespace {

// One item of the user's locale from Windows, or fallback when Windows has none.
QString UserLocaleInfo(LCTYPE item, const QString& fallback) {
    wchar_t buf[LOCALE_NAME_MAX_LENGTH + 80];
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, buf, int(std::size(buf)));
    // n <= 1 covers a failed call (0) as well as an empty item (only the NUL).
    if (n <= 1) return fallback;  // the count includes the terminating NUL
    return QString::fromWCharArray(buf, n - 1);
}

}  // namespace

const LocaleSettings& SystemLocale() {
    // This is built once, on the first call, so later changes to the user's locale are not seen
    // while the program runs.
    static const LocaleSettings system = [] {
        // Qt's reading of the locale for the names Windows does not give; then Windows' own.
        LocaleSettings s = LocaleSettingsOf(QLocale::system());
        s.dateSeparator = UserLocaleInfo(LOCALE_SDATE, s.dateSeparator);
        s.timeSeparator = UserLocaleInfo(LOCALE_STIME, s.timeSeparator);
        // LOCALE_SABBREVDAYNAME1 is Monday, as is Qt's day 1.
        for (int d = 1; d <= 7; ++d) {
            QString& name = s.shortDayNames[static_cast<size_t>(d)];
            name = UserLocaleInfo(LCTYPE(LOCALE_SABBREVDAYNAME1 + d - 1), name);
        }
        const QString point = UserLocaleInfo(LOCALE_SDECIMAL, QString(s.decimalSeparator));
        // point is never empty: the fallback is a one-character string, and a Windows answer has
        // at least one character after n <= 1 is excluded.
        s.decimalSeparator = point[0];
        return s;
    }();
    return system;
}

QString UpperText(const QString& s) {
    if (s.isEmpty()) return s;
    const auto* src = reinterpret_cast<LPCWSTR>(s.utf16());
    const int n = static_cast<int>(s.size());
    const DWORD flags = LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING;
    // This first call, made without a buffer, asks only for the length, which may differ from the
    // input's. If either call fails, Qt's upper-casing in the system locale is used instead.
    const int need =
        LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, src, n, nullptr, 0, nullptr, nullptr, 0);
    if (need <= 0) return QLocale::system().toUpper(s);
    QString out(need, Qt::Uninitialized);
    const int got = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, src, n,
                                  reinterpret_cast<LPWSTR>(out.data()), need, nullptr, nullptr, 0);
    if (got <= 0) return QLocale::system().toUpper(s);
    out.truncate(got);
    return out;
}
#else
const LocaleSettings& SystemLocale() {
    static const LocaleSettings system = LocaleSettingsOf(QLocale::system());
    return system;
}

QString UpperText(const QString& s) {
    return QLocale::system().toUpper(s);
}
#endif

QDateTime LocalNow() {
    return QDateTime::currentDateTime();
}

QString FormatDateTime(const QString& format, const QDateTime& dt, const LocaleSettings& loc) {
    if (!dt.isValid()) return {};
    const QDate date = dt.date();
    const QTime time = dt.time();
    const QString ampm = QStringLiteral("AM/PM");
    // An "AM/PM" anywhere in the format switches the hours to a 12-hour clock: 0 becomes 12 and 13
    // becomes 1. The AM or PM marker itself is chosen from the 24-hour hour.
    const bool twelve = format.contains(ampm);
    int hour = time.hour();
    if (twelve) {
        hour %= 12;
        if (hour == 0) hour = 12;
    }

    QString out;
    out.reserve(format.size() * 2);
    const qsizetype n = format.size();
    qsizetype i = 0;
    // A one-letter field unpadded, a two-letter field with a leading zero; longer runs are
    // read two letters at a time.
    auto field = [&](int value) {
        // For example, "h" at 9 o'clock gives "9" and "hh" gives "09". "hhh" gives "09" followed
        // by "9", because the run is read two letters at a time.
        const qsizetype run = RunLength(format, i, format[i]);
        if (run == 1) {
            out += QString::number(value);
            i += 1;
        } else {
            out += Padded(value, 2);
            i += 2;
        }
    };
    while (i < n) {
        const QChar c = format[i];
        // AM/PM is tested first so that its "/" is not taken as the date separator.
        if (format.mid(i, 5) == ampm) {
            out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
        } else if (c == QLatin1Char('y')) {
            const qsizetype run = RunLength(format, i, c);
            if (run <= 2) {
                // One or two "y" give two digits, and adding 100 keeps negative years in 0..99
                // (year -5 gives "95"). Three or more "y" give four digits and consume the whole
                // run.
                out += Padded(((date.year() % 100) + 100) % 100, 2);
            } else {
                out += Padded(date.year(), 4);
            }
            i += run;
        } else if (c == QLatin1Char('m')) {
            field(date.month());
        } else if (c == QLatin1Char('d')) {
            field(date.day());
        } else if (c == QLatin1Char('h')) {
            field(hour);
        } else if (c == QLatin1Char('n')) {
            field(time.minute());
        } else if (c == QLatin1Char('s')) {
            field(time.second());
        } else if (c == QLatin1Char('a') && RunLength(format, i, c) >= 3) {
            out += loc.shortDayNames[static_cast<size_t>(date.dayOfWeek())];
            i += 3;
        } else if (c == QLatin1Char('/')) {
            out += loc.dateSeparator;
            ++i;
        } else if (c == QLatin1Char(':')) {
            out += loc.timeSeparator;
            ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Either kind of quote starts text that is copied without its quotes up to the next
            // quote of the same kind. An unclosed quote takes the rest of the format.
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = end < 0 ? n : end + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace platform
