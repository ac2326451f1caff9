// Japanese text measurement in half-width units, surrogate pairs, path and word splitting,
// and the Japanese era of a date.
#include "util/JapaneseText.h"

#include <algorithm>

#include "util/TextConvert.h"

namespace {

// Number of code units of the character that starts at i: 2 for a high surrogate followed by
// a low surrogate, otherwise 1. Walking a text from its start in these steps recognises the
// pairs from the left, as SurrogateAt does.
int CharUnitsAt(const QString& text, qsizetype i) {
    if (i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) return 2;
    return 1;
}

// Width units of the character at i that is units code units long.
int UnitsOf(const QString& text, qsizetype i, int units) {
    if (units == 2) return 2;
    return IsHalfWidth(text[i]) ? 1 : 2;
}

}  // namespace

double TextRunLength(const QString& text, double w, double d) {
    double len = 0.0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const int units = CharUnitsAt(text, i);
        len += UnitsOf(text, i, units) == 1 ? w / 2 + d / 2 : w + d;
        i += units;
    }
    return len;
}

int SurrogateAt(const QString& text, int i) {
    if (i < 0 || i >= text.size()) return -1;
    // Only the pair that covers i matters, but pairs are recognised from the left: walk in
    // character steps until the character that holds i.
    for (qsizetype k = 0; k <= i;) {
        const int units = CharUnitsAt(text, k);
        if (units == 2) {
            if (i == k) return 1;
            if (i == k + 1) return 2;
        }
        k += units;
    }
    return 0;
}

int DisplayWidth(const QString& text) {
    int width = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const int units = CharUnitsAt(text, i);
        width += UnitsOf(text, i, units);
        i += units;
    }
    return width;
}

int GapUnits(const QString& text) {
    int gaps = 0;
    const qsizetype n = text.size();
    // The last code unit is never examined; a pair that starts before it still counts.
    for (qsizetype i = 0; i < n - 1;) {
        const int units = CharUnitsAt(text, i);
        if (units == 2 || text[i] >= QLatin1Char(' ')) gaps += UnitsOf(text, i, units);
        i += units;
    }
    return gaps;
}

int SplitPath(const QString& path, std::array<QString, 81>& parts, int last) {
    last = std::clamp(last, 0, 80);
    for (QString& p : parts) p.clear();
    int idx = 0;
    const qsizetype n = path.size();
    auto isSep = [](QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = path[i];
        if (isSep(c)) {
            // A doubled separator ("\\" or "//") counts once.
            const bool doubled = i + 1 < n && path[i + 1] == c;
            i += doubled ? 2 : 1;
            if (idx < last) {
                ++idx;
            } else {
                // Past the last slot: keep only the final component there.
                parts[static_cast<size_t>(idx)].clear();
            }
            continue;
        }
        parts[static_cast<size_t>(idx)].append(c);
        ++i;
    }
    return idx;
}

QString NthWord(const QString& text, int n) {
    qsizetype start = 0;
    int field = 1;
    while (true) {
        const qsizetype blank = text.indexOf(QLatin1Char(' '), start);
        if (blank < 0) return text.mid(start);  // the last field
        if (field == n) return text.mid(start, blank - start);
        start = blank + 1;
        ++field;
    }
}

QString FileNameOf(const QString& path) {
    if (StripBlanks(path).isEmpty()) return {};
    // Characters that no path may hold: the name is then not a path at all.
    for (const QChar c : path) {
        if (c < QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('<') ||
            c == QLatin1Char('>') || c == QLatin1Char('|'))
            return {};
    }
    qsizetype cut = -1;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':')) {
            cut = i;
            break;
        }
    }
    return path.mid(cut + 1);
}

void EraOf(const QDate& date, QString& eraName, QString& eraYear) {
    eraName.clear();
    eraYear.clear();
    if (!date.isValid()) return;
    const int y = date.year();
    const long long n = static_cast<long long>(y) * 10000 + date.month() * 100 + date.day();
    struct Era {
        long long start;
        const char16_t* name;
        int offset;
    };
    static const Era kEras[] = {
        {20190501, u"令和", 2018}, {19890108, u"平成", 1988}, {19261225, u"昭和", 1925},
        {19120730, u"大正", 1911}, {18681023, u"明治", 1867},
    };
    for (const Era& e : kEras) {
        if (n >= e.start) {
            eraName = QString::fromUtf16(e.name);
            eraYear = QString::number(y - e.offset);
            return;
        }
    }
}
