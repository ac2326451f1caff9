// The writer on a model read from any bytes, as OK writes it: "hd", every entity, the
// restoring layer commands, saved to JWC_TEMP.TXT. The written file, read and written again,
// must give the host the same drawing: the same entity lines in the same order, each with the
// same attribute commands in force, and the same layer group and layer at the end.
//
// The comparison follows the host through the command stream rather than comparing bytes:
// the writer keeps the attribute commands of an entity it does not write (a degenerate one),
// since they only set the host's running state, and the second pass, which no longer has
// that entity, leaves them out. So the first two files are compared entity by entity, each
// with the attribute commands that matter to its kind; the second and the third, written
// from files without such entities, must be equal byte for byte. The host's current layer group and
// layer are given to the second pass: the host names them first in its file, the writer restores
// them last.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include <QStringList>

#include "fuzz/FuzzSupport.h"
#include "model/JwwGaibu2.h"
#include "platform/TextFile.h"

namespace {

struct Current {
    int lgrp = -1, lay = -1;
};

// Reads in as the program does at start and writes it as OK does; cur, when set, replaces the
// current layer group and layer read, and is set to them.
QByteArray ReadAndWriteBack(const QByteArray& in, Current& cur) {
    TJGdata g;
    FuzzReadModel(g, in);
    if (cur.lgrp >= 0) {
        g.CurLGrp = cur.lgrp;
        g.CurLay = cur.lay;
    }
    cur = {g.CurLGrp, g.CurLay};
    g.S_Init();
    g.SendMem(QStringLiteral("hd"));
    g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    const QString out = FuzzDir() + QStringLiteral("written.txt");
    g.SaveTempFile(out);
    return FuzzReadFile(out);
}

// One command line other than an attribute command, with the attribute commands in force
// when the host reads it that matter to it, and the attribute bits ("z") given since the
// previous entity.
struct Step {
    QString line;
    std::map<QString, QString> state;
    std::set<QString> bits;
    bool operator==(const Step&) const = default;
};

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

std::vector<Step> HostSteps(const QByteArray& file) {
    std::vector<Step> steps;
    std::map<QString, QString> state;
    std::set<QString> bits;
    for (const QString& line : platform::SplitLines(platform::DecodeText(file).text)) {
        const QString kind = AttrKind(line);
        if (!kind.isEmpty()) {
            state[kind] = line;
        } else if (line.size() == 2 && line[0] == u'z') {
            bits.insert(line);
        } else {
            Step s{line, {}, bits};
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

QString Describe(const Step& s) {
    QStringList parts;
    for (const auto& [k, v] : s.state) parts << v;
    for (const QString& b : s.bits) parts << b;
    return QStringLiteral("\"%1\" with %2").arg(s.line, parts.join(u' '));
}

// The first step where the two files differ, for the message.
QString FirstDifference(const std::vector<Step>& a, const std::vector<Step>& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? Describe(a[i]) : QStringLiteral("(none)");
        const QString y = i < b.size() ? Describe(b[i]) : QStringLiteral("(none)");
        if (x != y) return QStringLiteral("command %1: first %2, second %3").arg(i + 1).arg(x, y);
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    Current cur;
    const QByteArray first = ReadAndWriteBack(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), cur);
    FUZZ_CHECK(!first.isEmpty(), QStringLiteral("nothing written"));
    const QByteArray second = ReadAndWriteBack(first, cur);
    if (first != second) {
        const std::vector<Step> a = HostSteps(first);
        const std::vector<Step> b = HostSteps(second);
        FUZZ_CHECK(a == b, FirstDifference(a, b));
        // Same drawing, so the same encoding too.
        FUZZ_CHECK(first.startsWith("\xEF\xBB\xBF") == second.startsWith("\xEF\xBB\xBF"),
                   QStringLiteral("the second file is written in another encoding"));
    }
    // Once the first pass has dropped what it could not write, the file is written again
    // byte for byte.
    const QByteArray third = ReadAndWriteBack(second, cur);
    FUZZ_CHECK(second == third, FirstDifference(HostSteps(second), HostSteps(third)) +
                                    QStringLiteral(" (second and third file differ)"));
    return 0;
}
