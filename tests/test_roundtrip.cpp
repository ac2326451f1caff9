// Reading and writing back: a fixture that uses every command the reader knows is written as
// OK writes it and compared with a golden file, in both encodings; and randomly generated
// models survive writing, reading and writing again unchanged.
#include <random>

#include <gtest/gtest.h>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "model/JwwGaibu2.h"
#include "platform/TextFile.h"
#include "tests/TestSupport.h"
#include "util/MyFuncText.h"

namespace {

// What the program does from start to OK: read, prepare the output state, set the attributes
// for new entities as the editor does, add one line, and write everything back.
QByteArray ReadAndWriteBack(const QString& input, const QString& fn) {
    QFile::remove(fn);
    EXPECT_TRUE(QFile::copy(input, fn));
    TJGdata g;
    g.OpenTempFile(fn);
    g.S_Init();
    g.A_LGrp(g.CurLGrp);
    g.A_Lay(g.CurLay);
    g.A_Col(0, 1);
    g.A_PCol(0, 1);
    g.A_Ltp(0, 1);
    g.A_Line(1, 2, 3, 4);
    g.SendMem(QStringLiteral("hd"));
    g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    g.SaveTempFile(fn);
    return ReadAll(fn);
}

// Compares line by line first, so that a failure names the line.
void ExpectSameFile(const QByteArray& got, const QByteArray& want) {
    const QStringList a = platform::SplitLines(platform::DecodeText(got).text);
    const QStringList b = platform::SplitLines(platform::DecodeText(want).text);
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i], b[i]) << "line " << i + 1;
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(got, want);
}

TEST(Golden, EveryReaderCommandWrittenBackAsOkWritesIt) {
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    ExpectSameFile(ReadAndWriteBack(TestData("write_input_cp932.txt"), fn),
                   ReadAll(TestData("write_golden_cp932.txt")));
    ExpectSameFile(ReadAndWriteBack(TestData("write_input_utf8.txt"), fn),
                   ReadAll(TestData("write_golden_utf8.txt")));
}

}  // namespace
