/*
 * Backs the shared fuzz helpers declared in the header. FuzzReadModel and every target's files
 * depend on FuzzDir, which ends the process rather than return an unusable path. FuzzInitProcess
 * must run before anything that draws or needs fonts. FuzzInput takes its parameters from the end
 * of the buffer, so RestBytes and RestText see only the untouched front.
 */
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "model/Drawing.h"
#include "model/EntityVisit.h"
#include "model/ExtentsValues.h"
#include "platform/KeyState.h"
#include "render/ViewFit.h"
#include "render/ViewWindow.h"

// The flush comes first because abort is not required to flush stdio, and the message would
// otherwise be lost.
void FuzzFail(const char* file, int line, const char* cond, const QString& what) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n  %s\n", file, line, cond,
                 what.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

void FuzzInitProcess() {
    // The static flag turns the call made for every fuzz input into a no-op after the first, so
    // the application object is made only once.
    static bool done = false;
    if (done) return;
    done = true;
    // The offscreen platform is chosen only when neither a platform nor an X display is set, so a
    // run with a display keeps the default platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication holds on to argc and argv for its whole life, so they are statics rather
    // than locals.
    static int argc = 1;
    static char name[] = "vantle_fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);

    platform::SetEscOverride(0);
}

SpecialTextValues FuzzSpecialTextValues() {
    SpecialTextValues sp;
    sp.fileName = QStringLiteral("C:\\work\\plan.jww");
    sp.time = QStringLiteral("0:00");
    sp.m1 = QStringLiteral("%m1");
    sp.m2 = QStringLiteral("%m2");
    sp.scale = 100.0;
    sp.factor = 1.0;
    sp.fileDate = QDateTime(QDate(2024, 2, 29), QTime(13, 5, 8));
    sp.now = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
    return sp;
}

DrawContext FuzzDrawContext() {
    DrawContext ctx;
    ctx.sp = FuzzSpecialTextValues();
    return ctx;
}

QString FuzzDir() {
    // In memory where there is such a file system: saving flushes the file to disk, which on
    // a disk costs more than everything else a run does.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isDir()
                                 ? QStringLiteral("/dev/shm/vantle-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/vantle-fuzz-XXXXXX"));
    // Without the directory no file path of any target would work, so the run stops here.
    if (!dir.isValid()) FuzzFail(__FILE__, __LINE__, "dir.isValid()", dir.errorString());
    // The trailing slash lets callers append a file name directly, as FuzzReadModel does.
    return dir.path() + QLatin1Char('/');
}

bool FuzzWriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // A short write also counts as failure, and the file may then be left partly written.
    return f.write(bytes) == bytes.size();
}

QByteArray FuzzReadFile(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty array, just as an empty file does.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void FuzzReadModel(Drawing& g, const QByteArray& bytes) {
    // The same file name is reused on every call, so each load replaces the bytes of the previous
    // one.
    const QString fn = FuzzDir() + QStringLiteral("JWC_TEMP.TXT");
    FUZZ_CHECK(FuzzWriteFile(fn, bytes), fn);
    g.LoadExchangeFile(fn);
}

void FuzzFitView(ViewWindow& view, double x1, double y1, double x2, double y2, int width,
                 int height, double scale) {
    // One non-finite corner replaces the whole box: (NaN, 0, 5, 5) becomes (-1, -1, 1, 1).
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
        x1 = y1 = -1.0;
        x2 = y2 = 1.0;
    }
    // The corners are ordered, so (5, 5, 0, 0) fits the same as (0, 0, 5, 5).
    const ExtentsBox box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    FitViewToExtents(view, box, width, height);
    // The negated comparison also rejects NaN, which fails every comparison.
    if (!(scale > 0.0) || !std::isfinite(scale)) return;
    const double cx = (view.ViewMinX + view.ViewMaxX) / 2.0;
    const double cy = (view.ViewMinY + view.ViewMaxY) / 2.0;
    // Half the picture in world units is pixels / scale: width 160 at scale 2 gives 40 units each
    // side, so minX = cx - 40.
    const double minX = cx - width / 2.0 / scale;
    const double minY = cy - height / 2.0 / scale;
    // A tiny scale can overflow the division to infinity, and the fitted view is then kept.
    if (std::isfinite(minX) && std::isfinite(minY)) view.SetView(minX, minY, scale, width, height);
}

QString FuzzFontName(uint8_t choice) {
    static const QString kNames[] = {
        QStringLiteral("ＭＳ ゴシック"),
        QStringLiteral("ＭＳ 明朝"),
        QStringLiteral("ＭＳ Ｐゴシック"),
        QStringLiteral("@ＭＳ ゴシック"),
        QStringLiteral("@@ＭＳ 明朝"),
        QStringLiteral("No Such Face"),
        QString(),
        QStringLiteral("A face name much longer than the thirty-one characters of a font"),
    };
    // The choice wraps over the eight names, so 10 picks the third.
    return kNames[choice % (sizeof kNames / sizeof kNames[0])];
}

void FuzzCheckModel(const Drawing& g) {
    long long sum = 0;
    ForEachKind(kAllKinds, [&](auto kind) {
        const auto& list = KindList<kind>(g);
        const int n = list.Count();
        FUZZ_CHECK(
            n >= 0 && static_cast<size_t>(n) <= list.Allocated(),
            QStringLiteral("kind %1: count %2, array %3").arg(kind).arg(n).arg(list.Allocated()));
        sum += n;
    });
    FUZZ_CHECK(sum == g.Entities().order.Count(),
               QStringLiteral("EntN %1, kinds %2").arg(g.Entities().order.Count()).arg(sum));
    FUZZ_CHECK(static_cast<size_t>(g.Entities().order.Count()) <= g.Entities().order.Allocated(),
               QStringLiteral("EntNo short"));
    // WithKind answers false for a kind it does not know, and that case is checked separately
    // below.
    for (int i = 0; i < g.Entities().order.Count(); ++i) {
        const EntityRef& e = g.Entities().order[static_cast<size_t>(i)];
        const bool known = WithKind(e.kind, [&](auto kind) {
            FUZZ_CHECK(
                e.index >= 0 && e.index < KindList<kind>(g).Count(),
                QStringLiteral("entry %1: kind %2 number %3").arg(i).arg(e.kind).arg(e.index));
        });
        FUZZ_CHECK(known, QStringLiteral("entry %1: kind %2").arg(i).arg(e.kind));
    }
}

uint8_t FuzzInput::Byte() {
    // Each byte is taken from the end and shortens what RestText sees; once empty, zeros come
    // back.
    if (size_ == 0) return 0;
    --size_;
    return static_cast<uint8_t>(data_[size_]);
}

int FuzzInput::Int(int lo, int hi) {
    if (hi <= lo) return lo;
    // For Int(-24, 184) the span is 209; bytes 0x01 then 0x00 give 256, 256 % 209 = 47, so the
    // result is 23.
    const unsigned span = static_cast<unsigned>(hi - lo) + 1u;
    // The high byte is read in its own statement because two Byte calls in one expression would
    // run in unspecified order.
    const unsigned high = Byte();
    const unsigned v = (high << 8) | Byte();
    return lo + static_cast<int>(v % span);
}

double FuzzInput::Number() {
    const uint8_t kind = Byte();
    const unsigned hi = Byte();
    const auto m = static_cast<int16_t>((hi << 8) | Byte());
    constexpr double kMax = std::numeric_limits<double>::max();
    // Kinds 0..11 and 19..23 scale m by 10^(kind % 12 - 4): kind 5 with m = 123 gives 1230, and
    // kind 19 uses 10^3.
    switch (kind % 24) {
        case 12:
            return m < 0 ? -kMax : kMax;
        case 13:
            return m * 1e300;
        case 14:
            return m * std::numeric_limits<double>::denorm_min();
        case 15:
            return m < 0 ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
        case 16:
            return std::numeric_limits<double>::quiet_NaN();
        case 17:
            // A non-negative m gives 2147483648 + m, which is always above the int range.
            return m < 0 ? -0.0 : 2147483648.0 + m;
        case 18:
            return m * 1e15;
        default:
            return m * std::pow(10.0, static_cast<int>(kind % 12) - 4);
    }
}

QString FuzzInput::RestText() const {
    if (size_ >= 2 && static_cast<uint8_t>(data_[0]) == 0xFF &&
        static_cast<uint8_t>(data_[1]) == 0xFE) {
        // An odd trailing byte is dropped: 7 bytes after the mark give 2 units.
        const size_t units = (size_ - 2) / 2;
        QString s(static_cast<qsizetype>(units), Qt::Uninitialized);
        for (size_t i = 0; i < units; ++i) {
            const auto lo = static_cast<uint8_t>(data_[2 + 2 * i]);
            const auto hi = static_cast<uint8_t>(data_[3 + 2 * i]);
            // Code units are stored as they are, so lone surrogates are kept as they came.
            s[static_cast<qsizetype>(i)] = QChar(static_cast<char16_t>(lo | (hi << 8)));
        }
        return s;
    }
    return QString::fromUtf8(data_, static_cast<qsizetype>(size_));
}
