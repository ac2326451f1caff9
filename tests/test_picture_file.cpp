// Finding and opening the files image references name: environment references, the folder
// of a drawing path, the order of the folders searched, and that nothing but a regular file
// is ever opened (a folder, a device, a FIFO, a link to a FIFO).
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/PictureFile.h"
#include "tests/TestSupport.h"

namespace {

using platform::ExpandEnvironmentRefs;
using platform::FindPictureFile;
using platform::FolderOfFile;
using platform::OpenRegularFile;

TEST(PictureFile, EnvironmentReferences) {
    qputenv("VANTLE_T_DIR", "/data/scans");
    qputenv("VANTLE_T_EMPTY", "");
    qputenv("VANTLE_T_REF", "%VANTLE_T_DIR%");
    qunsetenv("VANTLE_T_UNSET");
    struct Row {
        const char* text;
        const char* expanded;
    };
    const Row rows[] = {
        {"%VANTLE_T_DIR%/plan.bmp", "/data/scans/plan.bmp"},
        {"a%VANTLE_T_DIR%b%VANTLE_T_DIR%c", "a/data/scansb/data/scansc"},
        // Not set, empty and lone: as written.
        {"%VANTLE_T_UNSET%/plan.bmp", "%VANTLE_T_UNSET%/plan.bmp"},
        {"100%.bmp", "100%.bmp"},
        {"%%plan.bmp", "%%plan.bmp"},
        {"%VANTLE_T_DIR", "%VANTLE_T_DIR"},
        // A value is not expanded again.
        {"%VANTLE_T_REF%", "%VANTLE_T_DIR%"},
        {"plain.bmp", "plain.bmp"},
#ifdef _WIN32
        // Windows expands the names whatever their case; it holds no empty variable.
        {"%vantle_t_dir%", "/data/scans"},
#else
        // Names are the environment's as they are: Linux tells upper and lower case apart.
        {"%vantle_t_dir%", "%vantle_t_dir%"},
        {"%VANTLE_T_EMPTY%plan.bmp", "plan.bmp"},
        // The closing % of a name that is not set may open the next reference.
        {"%VANTLE_T_UNSET%VANTLE_T_DIR%", "%VANTLE_T_UNSET/data/scans"},
#endif
    };
    for (const Row& r : rows)
        EXPECT_EQ(ExpandEnvironmentRefs(QString::fromUtf8(r.text)), QString::fromUtf8(r.expanded))
            << r.text;
}

TEST(PictureFile, FolderOfADrawingPath) {
    struct Row {
        const char* path;
        const char* folder;
    };
    const Row rows[] = {
        {"/home/user/plans/plan.jww", "/home/user/plans"},
        {"/plan.jww", "/"},
        {"plan.jww", ""},
        {"plans/plan.jww", ""},  // relative: no folder known
        {"", ""},
#ifdef _WIN32
        {"C:\\jww\\plan.jww", "C:/jww"},
#else
        // The host's Windows paths name no folder here.
        {"C:\\jww\\plan.jww", ""},
#endif
    };
    for (const Row& r : rows)
        EXPECT_EQ(FolderOfFile(QString::fromUtf8(r.path)), QString::fromUtf8(r.folder)) << r.path;
}

class PictureLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(drawing_.isValid() && exchange_.isValid());
        ASSERT_TRUE(QDir(drawing_.path()).mkdir(QStringLiteral("sub")));
        ASSERT_TRUE(QDir(drawing_.path()).mkdir(QStringLiteral("folder.bmp")));
        for (const char* name : {"both.bmp", "sub/deep.bmp"}) Touch(drawing_, name);
        for (const char* name : {"both.bmp", "exchange.bmp", "folder.bmp"}) Touch(exchange_, name);
    }
    static void Touch(const QTemporaryDir& dir, const char* name) {
        WriteAll(dir.filePath(QString::fromUtf8(name)), "x");
    }
    QStringList Folders() const { return {drawing_.path(), exchange_.path()}; }
    QString Find(const QString& name) const { return FindPictureFile(name, Folders()); }

    QTemporaryDir drawing_, exchange_;
};

TEST_F(PictureLookup, RelativeNamesBesideTheDrawingThenTheExchangeFile) {
    EXPECT_EQ(Find(QStringLiteral("both.bmp")), drawing_.filePath(QStringLiteral("both.bmp")));
    EXPECT_EQ(Find(QStringLiteral("exchange.bmp")),
              exchange_.filePath(QStringLiteral("exchange.bmp")));
    EXPECT_EQ(Find(QStringLiteral("sub/deep.bmp")),
              drawing_.filePath(QStringLiteral("sub/deep.bmp")));
    // A folder of that name beside the drawing is passed over for the file further on.
    EXPECT_EQ(Find(QStringLiteral("folder.bmp")), exchange_.filePath(QStringLiteral("folder.bmp")));
    // Without a drawing folder the exchange file's folder is searched alone.
    EXPECT_EQ(FindPictureFile(QStringLiteral("both.bmp"), {QString(), exchange_.path()}),
              exchange_.filePath(QStringLiteral("both.bmp")));
    EXPECT_TRUE(Find(QStringLiteral("missing.bmp")).isEmpty());
    EXPECT_TRUE(Find(QString()).isEmpty());
    EXPECT_TRUE(Find(QStringLiteral("sub")).isEmpty());
}

TEST_F(PictureLookup, AbsoluteNamesAndEnvironmentReferences) {
    const QString exchangeFile = exchange_.filePath(QStringLiteral("exchange.bmp"));
    // An absolute name stands as it is, in no folder of the list.
    EXPECT_EQ(FindPictureFile(exchangeFile, {drawing_.path()}), exchangeFile);
    EXPECT_TRUE(
        FindPictureFile(exchange_.filePath(QStringLiteral("gone.bmp")), Folders()).isEmpty());
    qputenv("VANTLE_T_SCANS", exchange_.path().toLocal8Bit());
    EXPECT_EQ(FindPictureFile(QStringLiteral("%VANTLE_T_SCANS%/exchange.bmp"), {}), exchangeFile);
    qputenv("VANTLE_T_SUB", "sub");
    EXPECT_EQ(Find(QStringLiteral("%VANTLE_T_SUB%/deep.bmp")),
              drawing_.filePath(QStringLiteral("sub/deep.bmp")));
}

TEST(PictureFile, OpensOnlyRegularFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("scan.bmp"));
    WriteAll(file, "BM picture bytes");
    QStringList paths = {file};
#ifndef _WIN32  // on Windows Qt's links are shortcut files, themselves regular files
    const QString link = dir.filePath(QStringLiteral("link.bmp"));
    ASSERT_TRUE(QFile::link(file, link));
    paths.append(link);
#endif

    for (const QString& path : paths) {
        const std::unique_ptr<QFile> f = OpenRegularFile(path);
        ASSERT_TRUE(f) << qPrintable(path);
        EXPECT_EQ(f->readAll(), QByteArray("BM picture bytes"));
        EXPECT_TRUE(f->seek(3));
        EXPECT_EQ(f->size(), 16);
    }
    const QString nul = QStringLiteral("scan.bmp") + QChar(0) + QStringLiteral("x");
    for (const QString& path :
         {dir.path(), dir.filePath(QStringLiteral("gone.bmp")), QStringLiteral("/dev/null"),
          QStringLiteral("/dev/zero"), QString(), dir.filePath(nul)}) {
        EXPECT_FALSE(platform::IsRegularFile(path)) << qPrintable(path);
        EXPECT_FALSE(OpenRegularFile(path)) << qPrintable(path);
    }
}

// A FIFO named as the picture, directly or through a link, is never opened. The test holds
// the FIFO open for reading and writing itself, so that even an open that waited for a writer
// would return at once instead of hanging the test; and the bytes it put there stay unread.
TEST(PictureFile, AFifoIsNeverOpened) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file systems hold no FIFOs";
#else
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(fifo, link));
    const int held = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::write(held, "\x89PNG", 4), 4);

    for (const QString& path : {fifo, link}) {
        EXPECT_FALSE(platform::IsRegularFile(path));
        EXPECT_FALSE(OpenRegularFile(path));
    }
    EXPECT_TRUE(FindPictureFile(QStringLiteral("pipe.png"), {dir.path()}).isEmpty());

    char back[8] = {};
    EXPECT_EQ(::read(held, back, sizeof back), 4);
    EXPECT_EQ(QByteArray(back, 4), QByteArray("\x89PNG"));
    ::close(held);
#endif
}

}  // namespace
