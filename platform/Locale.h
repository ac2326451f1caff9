// The user's locale settings and the clock, as the special texts of the drawing use them:
// date-time formatting with the format letters of the host program, the date and time
// separators, the short weekday names and the decimal separator. Nothing here can be
// overridden: whoever draws passes the locale and the moment on (DrawContext), and tests pass
// their own.
#pragma once

#include <array>

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace platform {

struct LocaleSettings {
    QString dateSeparator = QStringLiteral("/");
    QString timeSeparator = QStringLiteral(":");
    // Short weekday names by Qt's numbering: [1] Monday .. [7] Sunday; [0] unused.
    std::array<QString, 8> shortDayNames;
    QChar decimalSeparator = QLatin1Char('.');
};

// The settings of a Qt locale: separators taken from its short date and time formats.
LocaleSettings LocaleSettingsOf(const QLocale& locale);

// The user's locale as it was when first asked: on Windows from Windows' own locale settings,
// elsewhere from Qt's reading of the system locale.
const LocaleSettings& SystemLocale();

// s in upper case by the user's locale, with its linguistic rules (on Windows by Windows).
QString UpperText(const QString& s);

// The current local date and time.
QDateTime LocalNow();

// Formats dt with these letters: yyyy, yy, m, mm, d, dd, h, hh, n, nn, s, ss (a doubled
// letter pads with a leading zero), aaa (short weekday name) and AM/PM ("AM" or "PM"; h and hh
// then count the 12-hour clock 1..12). "/" is the date separator and ":" the time separator of
// the locale; text in double or single quotes and every other character is copied as it
// stands. An invalid dt formats as an empty text.
QString FormatDateTime(const QString& format, const QDateTime& dt, const LocaleSettings& loc);

}  // namespace platform
