#include "fuzz/FuzzHostSteps.h"

#include <algorithm>

#include <QStringList>

#include "platform/TextFile.h"

namespace {

// The kind of an attribute command (its name, the font apart from the text size), or empty.
QString AttrKind(const QString& line) {
    static const char* const kNames[] = {"lg", "ly", "lc", "lt", "lw", "cc", "pn"};
    for (const char* n : kNames)
        if (line.startsWith(QLatin1String(n))) return QLatin1String(n);
    if (line.startsWith(QLatin1String("cn\"$")) || line.startsWith(QLatin1String("cn$")))
        return QStringLiteral("cn$");
    if (line.startsWith(QLatin1String("cn"))) return QStringLiteral("cn");
    return {};
}

// The attribute commands that give an entity line its attributes, as the writer writes them
// before it: layer group and layer for every line; pen, line type and width for lines,
// circles and arcs; point colour and width for points and marks; size, base point code and
// font for texts; colour for solids, and width for those drawn with a line.
QStringList KindsThatMatter(const QString& line) {
    const QString name = line.section(u' ', 0, 0);
    static const QStringList kTexts = {
        QStringLiteral("ch"), QStringLiteral("cv"), QStringLiteral("cs"), QStringLiteral("cr"),
        QStringLiteral("co"), QStringLiteral("cp"), QStringLiteral("ct"), QStringLiteral("ck"),
        QStringLiteral("cz"), QStringLiteral("c2")};
    static const QStringList kSolids = {QStringLiteral("sl"), QStringLiteral("sc"),
                                        QStringLiteral("se"), QStringLiteral("so"),
                                        QStringLiteral("sg")};
    QStringList kinds{QStringLiteral("lg"), QStringLiteral("ly")};
    if (name == u"pt") {
        kinds << QStringLiteral("pn") << QStringLiteral("lw");
    } else if (kTexts.contains(name)) {
        kinds << QStringLiteral("cn") << QStringLiteral("cc") << QStringLiteral("cn$");
    } else if (kSolids.contains(name)) {
        kinds << QStringLiteral("lc");
        // Only the solids drawn with a line have a width: two-point solids and "se".
        if (name == u"se" || (name == u"sl" && line.count(u' ') == 4))
            kinds << QStringLiteral("lw");
    } else if (name == u"ci" || line.count(u' ') == 3) {
        kinds << QStringLiteral("lc") << QStringLiteral("lt") << QStringLiteral("lw");
    }
    return kinds;
}

}  // namespace

std::vector<FuzzHostStep> FuzzHostSteps(const QByteArray& file) {
    std::vector<FuzzHostStep> steps;
    std::map<QString, QString> state;
    std::set<QString> bits;
    for (const QString& line : platform::SplitLines(platform::DecodeText(file).text)) {
        const QString kind = AttrKind(line);
        if (!kind.isEmpty()) {
            state[kind] = line;
        } else if (line.size() == 2 && line[0] == u'z') {
            bits.insert(line);
        } else {
            FuzzHostStep s{line, {}, bits};
            for (const QString& k : KindsThatMatter(line))
                if (state.count(k)) s.state[k] = state[k];
            steps.push_back(s);
            bits.clear();
        }
    }
    // At the end only the layer group and layer count: the writer restores them for the host.
    steps.push_back({QStringLiteral("(end)"), {}, bits});
    for (const char* k : {"lg", "ly"})
        if (state.count(QLatin1String(k)))
            steps.back().state[QLatin1String(k)] = state[QLatin1String(k)];
    return steps;
}

namespace {

QString Describe(const FuzzHostStep& s) {
    QStringList parts;
    for (const auto& [k, v] : s.state) parts << v;
    for (const QString& b : s.bits) parts << b;
    return QStringLiteral("\"%1\" with %2").arg(s.line, parts.join(u' '));
}

}  // namespace

QString FuzzFirstDifference(const std::vector<FuzzHostStep>& a,
                            const std::vector<FuzzHostStep>& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? Describe(a[i]) : QStringLiteral("(none)");
        const QString y = i < b.size() ? Describe(b[i]) : QStringLiteral("(none)");
        if (x != y) return QStringLiteral("command %1: first %2, second %3").arg(i + 1).arg(x, y);
    }
    return {};
}
