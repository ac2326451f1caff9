// Nothing of the host's is lost: Cancel and closing the window leave JWC_TEMP.TXT byte for byte
// as the host wrote it; a write that fails half-way (the disk full, simulated by a file size
// limit on this process) leaves the old file or none, never a truncated one, and nothing else
// behind; and a settings file that cannot be written costs the settings only.
#include <gtest/gtest.h>

#include <csignal>

#include <QDir>
#include <QStringEncoder>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "model/Drawing.h"
#include "tests/EditorTestHost.h"

namespace {

// Every entry of the directory, hidden ones included.
QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
}

// Exchange files as different hosts write them: CP932 with kanji and a byte CP932 does not
// have, UTF-16 with characters CP932 does not have, UTF-8 with bare line feeds and no final
// line end, an empty file, and a large one.
std::vector<std::pair<const char*, QByteArray>> HostFiles() {
    QStringEncoder utf16(QStringConverter::Utf16LE);
    const QString foreign =
        QString::fromUtf16(u"hd\r\nch 0 0 1 0 \"café \U0001F600 한\r\n0 0 5 5\r\n");
    QByteArray large = "hd\r\nlg0\r\nly0\r\n";
    for (int i = 0; i < 50000; ++i) large += QByteArray::number(i) + " 0 " + "1 1\r\n";
    return {
        {"cp932", "hd\r\nlg0\r\nly0\r\nch 0 0 1 0 \"\x8A\xBF\x8E\x9A\xFD\r\n0 0 10 10\r\n"},
        {"utf16", "\xFF\xFE" + QByteArray(utf16(foreign))},
        {"utf8", "\xEF\xBB\xBFhd\n0 0 10 10\nch 0 0 1 0 \"\xE6\xBC\xA2"},
        {"empty", {}},
        {"large", large},
    };
}

using NoDataLost = EditorCoreFixture;

TEST_F(NoDataLost, CancelAndClosingLeaveTheExchangeFileByteForByte) {
    for (const auto& [name, bytes] : HostFiles()) {
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(std::string(name) + " way " + std::to_string(way));
            Start(bytes);
            core->AddLineOrPoint(0, 0, 10, 0);  // something drawn that is not to be kept
            if (way == 0) core->Cancel();       // Cancel
            if (way == 1) host.CloseWindow();   // the title bar's close button
            if (way == 2) {                     // OK refused (nothing drawn), then Cancel
                core->RemoveLastEntity();
                core->Ok();
                core->Cancel();
            }
            EXPECT_FALSE(core->Model());
            EXPECT_EQ(ReadAll(Path("JWC_TEMP.TXT")), bytes);
            // Beside the exchange file only the two settings files.
            EXPECT_EQ(Entries(dir.path()),
                      (QStringList{"JWC_TEMP.TXT", "vantle.dat", "vantle.ini"}));
            core.reset();
        }
    }
}

#ifdef Q_OS_UNIX
// Files of this process cannot grow beyond the limit while the scope lasts; a write beyond it
// fails (with the signal it would raise ignored), as when the disk is full.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = old_;
        r.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &r) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};

// The answer to the host fails after half its bytes, for a large answer and for one small
// enough to be written through a buffer: the old file stays or is removed (a failed write
// removes it, so the host never takes its own input for the answer), and no part of the new
// one is left anywhere.
TEST(SaveExchangeFile, WriteFailingHalfWayLeavesNoTruncatedFile) {
    for (int lines : {100000, 10}) {
        SCOPED_TRACE(std::to_string(lines) + " lines");
        QTemporaryDir dir;
        const QString fn = dir.filePath("JWC_TEMP.TXT");
        Drawing g;
        for (int i = 0; i < lines; ++i) g.EmitLine(QString::number(i) + " 0 1 1");
        g.SaveExchangeFile(fn);
        const QByteArray complete = ReadAll(fn);
        const QByteArray old = "hd\r\n0 0 1 1\r\n";
        ASSERT_LT(old.size(), complete.size() / 2);

        for (bool hadFile : {true, false}) {
            SCOPED_TRACE(hadFile ? "over the host's file" : "no file before");
            QFile::remove(fn);
            if (hadFile) WriteAll(fn, old);
            {
                FileSizeLimit limit(static_cast<rlim_t>(complete.size() / 2));
                ASSERT_TRUE(limit.ok());
                g.SaveExchangeFile(fn);
            }
            if (QFile::exists(fn)) {
                EXPECT_EQ(ReadAll(fn), old);
                EXPECT_EQ(Entries(dir.path()), QStringList{"JWC_TEMP.TXT"});
            } else {
                EXPECT_TRUE(Entries(dir.path()).isEmpty())
                    << Entries(dir.path()).join(' ').toStdString();
            }
        }
        // Without the limit the same buffer is written whole.
        g.SaveExchangeFile(fn);
        EXPECT_EQ(ReadAll(fn), complete);
    }
}

// The disk fills up while the settings file is written, after the answer to the host: the
// answer is complete, the settings file is the old one or gone, and nothing else is left.
TEST_F(NoDataLost, SettingsFileThatCannotBeWrittenCostsOnlyTheSettings) {
    const QByteArray temp = "hd\r\nlg0\r\nly0\r\n";
    const QByteArray oldDat =
        "\xEF\xBB\xBF"
        "1\r\n2\r\n300\r\n200\r\n0\r\n0\r\n0\r\n0\r\n10\r\n";
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Start(temp, oldDat);
        core->AddLineOrPoint(0, 0, 10, 0);
        // Settings lines longer than the answer: the limit lies between their sizes.
        host.geometry = {-1000000000, -1000000000, 1000000000, 1000000000};
        host.step = QStringLiteral("1.23456789012345");
        {
            FileSizeLimit limit(60);
            ASSERT_TRUE(limit.ok());
            if (ok)
                core->Ok();
            else
                core->Cancel();
        }
        EXPECT_FALSE(core->Model());
        const QByteArray answer = ReadAll(Path("JWC_TEMP.TXT"));
        if (ok) {
            EXPECT_LT(answer.size(), 60);
            EXPECT_TRUE(answer.startsWith("hd\r\n")) << answer.constData();
            EXPECT_TRUE(answer.contains("\r\n0 0 10 0\r\n")) << answer.constData();
        } else {
            EXPECT_EQ(answer, temp);
        }
        const QStringList entries = Entries(dir.path());
        if (entries.contains("vantle.dat")) {
            EXPECT_EQ(ReadAll(Path("vantle.dat")), oldDat);
            EXPECT_EQ(entries, (QStringList{"JWC_TEMP.TXT", "vantle.dat"}));
        } else {
            EXPECT_EQ(entries, QStringList{"JWC_TEMP.TXT"});
        }
        core.reset();
        QFile::remove(Path("vantle.dat"));
    }
}
#endif

}  // namespace
