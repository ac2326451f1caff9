// Text files: byte-order-mark detection, CP932 decoding and encoding, line splitting, and
// replacing a file without leaving it half-written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifndef _WIN32
#include <unistd.h>
#endif
#include <random>

#include "platform/CodePage.h"
#include "platform/TextFile.h"
#include "tests/TestSupport.h"

using namespace Qt::StringLiterals;
using platform::TextEncoding;

namespace {

QByteArray Bytes(const char* s) {
    return QByteArray(s);
}
QByteArray Bytes(const char* s, qsizetype n) {
    return QByteArray(s, n);
}
// Text with code units a literal cannot hold on its own (NUL, lone surrogates).
QString Units(const char16_t* s, qsizetype n) {
    return QStringView(s, n).toString();
}

// ---- fixtures -------------------------------------------------------------------------------

// Texts of the fixture files. The CP932 one was written byte by byte from the code table:
// 漢 8A BF, 字 8E 9A, か 82 A9, な 82 C8, あ 82 A0, ｱｲｳ B1 B2 B3, ﾊﾟ CA DF, ① 87 40,
// ㈱ 87 8A, 髙 FB FC, ⅰ FA 40, ≒ 81 E0, ソ 83 5C, 表 95 5C, \ 5C, ～ 81 60.
const QStringList kCp932Lines = {u"漢字 かなあ"_s, u"ｱｲｳ ﾊﾟ"_s, u"①㈱髙ⅰ≒"_s, u"ソ表\\～"_s,
                                 u"lg0 1.5 -2"_s};
// The UTF-8 and UTF-16 fixtures hold characters CP932 has no code for (🀄, é).
const QStringList kUnicodeLines = {u"漢字 かな"_s, u"①㈱髙ⅰ"_s, u"🀄 é"_s};

struct FixtureCase {
    const char* file;
    TextEncoding encoding;
    const QStringList* lines;
};

class FixtureTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureTest, ReadsTextAndEncoding) {
    const FixtureCase& c = GetParam();
    const platform::TextFileData d = platform::ReadTextFile(TestData(c.file));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.encoding, c.encoding);
    EXPECT_EQ(platform::SplitLines(d.text), *c.lines);
    EXPECT_EQ(d.text, c.lines->join(u"\r\n"_s) + u"\r\n"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FixtureTest,
    testing::Values(FixtureCase{"enc_cp932.txt", TextEncoding::Cp932, &kCp932Lines},
                    FixtureCase{"enc_utf8bom.txt", TextEncoding::Utf8Bom, &kUnicodeLines},
                    FixtureCase{"enc_utf16le.txt", TextEncoding::Utf16LE, &kUnicodeLines},
                    FixtureCase{"enc_utf16be.txt", TextEncoding::Utf16BE, &kUnicodeLines}));

TEST(EncodeLines, WritesTheFixtureFilesBack) {
    bool lossy = true;
    EXPECT_EQ(platform::EncodeLines(kCp932Lines, TextEncoding::Cp932, &lossy),
              ReadAll(TestData("enc_cp932.txt")));
    EXPECT_FALSE(lossy);
    lossy = true;
    EXPECT_EQ(platform::EncodeLines(kUnicodeLines, TextEncoding::Utf8Bom, &lossy),
              ReadAll(TestData("enc_utf8bom.txt")));
    EXPECT_FALSE(lossy);
    // A file read as UTF-16 is written as UTF-8 with its mark, so no character is lost.
    EXPECT_EQ(platform::EncodeLines(kUnicodeLines, TextEncoding::Utf16LE),
              ReadAll(TestData("enc_utf8bom.txt")));
}

TEST(EncodeLines, EmptyListAndEmptyLines) {
    EXPECT_EQ(platform::EncodeLines({}, TextEncoding::Cp932), QByteArray());
    EXPECT_EQ(platform::EncodeLines({}, TextEncoding::Utf8Bom), Bytes("\xEF\xBB\xBF"));
    EXPECT_EQ(platform::EncodeLines({u""_s, u"hq"_s}, TextEncoding::Cp932), Bytes("\r\nhq\r\n"));
}

TEST(EncodeLines, LoneSurrogateInUtf8IsLossy) {
    bool lossy = false;
    const QByteArray bytes =
        platform::EncodeLines({Units(u"a\xD800", 2), u"b"_s}, TextEncoding::Utf8Bom, &lossy);
    EXPECT_TRUE(lossy);
    EXPECT_TRUE(
        bytes.startsWith("\xEF\xBB\xBF"
                         "a"));
    EXPECT_TRUE(bytes.endsWith("\r\nb\r\n"));
}

TEST(EncodeLines, CharacterOutsideCp932IsLossy) {
    bool lossy = false;
    EXPECT_EQ(platform::EncodeLines({u"a🀄"_s, u"b"_s}, TextEncoding::Cp932, &lossy),
              Bytes("a??\r\nb\r\n"));
    EXPECT_TRUE(lossy);
}

// ---- CP932 decoding ------------------------------------------------------------------------

struct DecodeCase {
    QByteArray bytes;
    QString text;
};

class DecodeCp932Test : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCp932Test, Decodes) {
    EXPECT_EQ(platform::DecodeCp932(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeCp932Test,
    testing::Values(DecodeCase{Bytes(""), u""_s}, DecodeCase{Bytes("\x8A\xBF"), u"漢"_s},
                    DecodeCase{Bytes("\xB1"), u"ｱ"_s},
                    DecodeCase{Bytes("\x87\x40\x87\x8A"), u"①㈱"_s},
                    DecodeCase{Bytes("\xFB\xFC"), u"髙"_s}, DecodeCase{Bytes("\x82\xA0"), u"あ"_s},
                    // NEC duplicates and NEC-selected IBM codes give the same characters.
                    DecodeCase{Bytes("\x87\x90\xEE\xEF"), u"≒ⅰ"_s},
                    // 5C and 7E are the ASCII characters, also as second byte of a pair.
                    DecodeCase{Bytes("\\~\x83\x5C\\"), u"\\~ソ\\"_s},
                    DecodeCase{Bytes("\x81\x60\x81\x7C"), u"～－"_s},
                    DecodeCase{Bytes("\xF0\x40"), u"\uE000"_s},  // user-defined area
                    // Lead bytes at the edges of their ranges take an ASCII-range second byte.
                    DecodeCase{Bytes("\x9F\x40\xE0\x40\xFC\x4B"), u"檗漾黑"_s},
                    DecodeCase{Bytes("\x81\x7E\x9F\x7E\xE0\x7E"), u"×毯烝"_s},
                    DecodeCase{Bytes("\x81\x40\xFC\x40\xDF\x40"), u"　髜ﾟ@"_s},
                    DecodeCase{Bytes("\xDF\x81\x40"), u"ﾟ　"_s},  // 0xDF is a single byte
                    // Where glibc and Windows differ, the Windows reading: single bytes that
                    // are no character keep a character of their own...
                    DecodeCase{Bytes("A\x80"
                                     "B\xA0"
                                     "C"),
                               u"A\u0080B\uF8F0C"_s},
                    DecodeCase{Bytes("\xFD\xFE\xFF"), u"\uF8F1\uF8F2\uF8F3"_s},
                    // ...and a lead byte with any byte after it but NUL is one U+30FB.
                    DecodeCase{Bytes("\x81 x"), u"・x"_s}, DecodeCase{Bytes("\x81\x7F"), u"・"_s},
                    DecodeCase{Bytes("\x85\x40\xEB\xFC"), u"・・"_s},  // unassigned pairs
                    DecodeCase{Bytes("\x81\xFF"
                                     "a"),
                               u"・a"_s},
                    DecodeCase{Bytes("\x81\0x", 3), Units(u"・\0x", 3)},
                    DecodeCase{Bytes("abc\x8A"), u"abc・"_s},           // cut off at the end
                    DecodeCase{Bytes("a\0b", 3), Units(u"a\0b", 3)}));  // NUL is kept

// ---- CP932 encoding ------------------------------------------------------------------------

struct EncodeCase {
    QString text;
    QByteArray bytes;
    bool lossy;
};

// A case by its text in failure messages.
void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << '"' << c.text.toStdString() << '"';
}

class EncodeCp932Test : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeCp932Test, Encodes) {
    bool lossy = !GetParam().lossy;
    EXPECT_EQ(platform::EncodeCp932(GetParam().text, &lossy), GetParam().bytes);
    EXPECT_EQ(lossy, GetParam().lossy);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EncodeCp932Test,
    testing::Values(
        EncodeCase{u""_s, Bytes(""), false},
        EncodeCase{u"漢ｱ①㈱髙あ"_s, Bytes("\x8A\xBF\xB1\x87\x40\x87\x8A\xFB\xFC\x82\xA0"), false},
        // A character with two codes gets the one Windows writes.
        EncodeCase{u"ⅰ≒"_s, Bytes("\xFA\x40\x81\xE0"), false},
        EncodeCase{u"檗漾黑毯"_s, Bytes("\x9F\x40\xE0\x40\xFC\x4B\x9F\x7E"), false},
        EncodeCase{u"ソ\\"_s, Bytes("\x83\x5C\\"), false},
        // Characters without an exact code: one "?" per code unit, as Windows
        // writes them; no best-fit neighbour (e for é, ～ for 〜).
        EncodeCase{u"a🀄b"_s, Bytes("a??b"), true}, EncodeCase{u"🀄🀄"_s, Bytes("????"), true},
        EncodeCase{u"é漢"_s, Bytes("?\x8A\xBF"), true},
        EncodeCase{Units(u"\xD800x", 2), Bytes("?x"), true},  // lone surrogates
        EncodeCase{Units(u"x\xDC00", 2), Bytes("x?"), true},
        EncodeCase{Units(u"x\xD800", 2), Bytes("x?"), true},
        EncodeCase{u"〜−‖¢£¬—‾¥"_s, Bytes("?????????"), true},
        EncodeCase{u"～－∥￠￡￢―"_s,
                   Bytes("\x81\x60\x81\x7C\x81\x61\x81\x91\x81\x92\x81\xCA"
                         "\x81\x5C"),
                   false},
        // What the single bytes decode to goes back to them.
        EncodeCase{u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"_s, Bytes("\x80\xA0\xFD\xFE\xFF"), false},
        EncodeCase{u"・"_s, Bytes("\x81\x45"), false}));

// Symbols of drawings from U+0080 to U+00FF among ASCII: each takes its two-byte code from the
// code table (× 81 7E, ± 81 7D, ° 81 8B, ÷ 81 80, § 81 98, ¨ 81 4E, ´ 81 4C, ¶ 81 F7), never
// the single Latin-1 byte, also where the ASCII runs around them are long.
INSTANTIATE_TEST_SUITE_P(
    DrawingSymbols, EncodeCp932Test,
    testing::Values(EncodeCase{u"10×20"_s,
                               Bytes("10\x81\x7E"
                                     "20"),
                               false},
                    EncodeCase{u"±0.5"_s,
                               Bytes("\x81\x7D"
                                     "0.5"),
                               false},
                    EncodeCase{u"30°"_s, Bytes("30\x81\x8B"), false},
                    EncodeCase{u"×"_s, Bytes("\x81\x7E"), false},
                    EncodeCase{u"×±°÷§¨´¶"_s,
                               Bytes("\x81\x7E\x81\x7D\x81\x8B\x81\x80\x81\x98\x81\x4E\x81\x4C"
                                     "\x81\xF7"),
                               false},
                    EncodeCase{u"ch 0 0 1 0 \"W1200×D600×H720 ±0.5 表30° §2 ¶ 6÷2 ¨´"_s,
                               Bytes("ch 0 0 1 0 \"W1200\x81\x7E"
                                     "D600\x81\x7EH720 \x81\x7D"
                                     "0.5 \x95\x5C"
                                     "30\x81\x8B \x81\x98"
                                     "2 \x81\xF7 6\x81\x80"
                                     "2 \x81\x4E\x81\x4C"),
                               false},
                    EncodeCase{
                        u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_×"_s,
                        Bytes("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"
                              "\x81\x7E"),
                        false},
                    // Next to characters without a code, which stay "?".
                    EncodeCase{u"é×"_s, Bytes("?\x81\x7E"), true},
                    EncodeCase{u"12×\u00A0±ÿ"_s, Bytes("12\x81\x7E?\x81\x7D?"), true}));

// What code page 932 makes of a character from U+0080 to U+00FF, by its code table: the eight
// above have two-byte codes, U+0080 goes back to the single byte 80 it is read from, and
// every other has no code (empty here) and is written as "?".
QByteArray Latin1RangeCode(char16_t c) {
    switch (c) {
        case u'§':
            return Bytes("\x81\x98");
        case u'¨':
            return Bytes("\x81\x4E");
        case u'°':
            return Bytes("\x81\x8B");
        case u'±':
            return Bytes("\x81\x7D");
        case u'´':
            return Bytes("\x81\x4C");
        case u'¶':
            return Bytes("\x81\xF7");
        case u'×':
            return Bytes("\x81\x7E");
        case u'÷':
            return Bytes("\x81\x80");
        case 0x0080:
            return Bytes("\x80");
        default:
            return {};
    }
}

TEST(EncodeCp932, EveryCharacterFrom80ToFFAtEveryPlaceOfAnAsciiLine) {
    // Lines of 61 to 64 units, so that the character falls on each unit of the encoder's
    // chunks of ASCII and the line ends at each point of a chunk. One encoder for all, as a
    // file is written.
    const QString ascii = u"ci 12.5 -3.25 100 lg0 ly1 \"ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789~"_s;
    ASSERT_GE(ascii.size(), 64);
    platform::CodePageEncoder encoder;
    for (char16_t c = 0x80; c <= 0xFF; ++c) {
        const QByteArray code = Latin1RangeCode(c);
        for (qsizetype length = 61; length <= 64; ++length) {
            for (qsizetype at = 0; at < length; ++at) {
                QString text = ascii.left(length);
                text[at] = QChar(c);
                const QByteArray want = text.left(at).toLatin1() +
                                        (code.isEmpty() ? Bytes("?") : code) +
                                        text.mid(at + 1).toLatin1();
                QByteArray got;
                bool lossy = false;
                encoder.Append(text, got, lossy);
                ASSERT_EQ(got, want) << "U+" << std::hex << static_cast<int>(c) << std::dec
                                     << " at " << at << " of " << length;
                ASSERT_EQ(lossy, code.isEmpty()) << "U+" << std::hex << static_cast<int>(c);
            }
        }
    }
}

TEST(EncodeCp932, NullLossyPointerIsAccepted) {
    EXPECT_EQ(platform::EncodeCp932(u"é"), Bytes("?"));
}

// ---- byte-order marks and bad input ----------------------------------------------------------

struct BomCase {
    QByteArray bytes;
    TextEncoding encoding;
    QString text;
};

class DecodeTextTest : public testing::TestWithParam<BomCase> {};

TEST_P(DecodeTextTest, DetectsMarkAndDecodes) {
    const platform::TextFileData d = platform::DecodeText(GetParam().bytes);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.encoding, GetParam().encoding);
    EXPECT_EQ(d.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeTextTest,
    testing::Values(BomCase{Bytes(""), TextEncoding::Cp932, u""_s},
                    BomCase{Bytes("\xEF\xBB\xBF"), TextEncoding::Utf8Bom, u""_s},
                    BomCase{Bytes("\xEF\xBB"), TextEncoding::Cp932, u"・"_s},  // half a mark
                    BomCase{Bytes("\xEF\xBB\xBF"
                                  "A\xFF"
                                  "B"),
                            TextEncoding::Utf8Bom, u"A\uFFFDB"_s},
                    BomCase{Bytes("\xFF\xFE"), TextEncoding::Utf16LE, u""_s},
                    BomCase{Bytes("\xFF\xFE"
                                  "A\0B",
                                  5),
                            TextEncoding::Utf16LE, u"A"_s},  // odd byte dropped
                    BomCase{Bytes("\xFE\xFF\0A\0", 5), TextEncoding::Utf16BE, u"A"_s},
                    BomCase{Bytes("\xFF\xFE\x3C\xD8\x04\xDC", 6), TextEncoding::Utf16LE,
                            u"\U0001F004"_s},
                    // A surrogate without its partner becomes U+FFFD.
                    BomCase{Bytes("\xFF\xFE\x3D\xD8"
                                  "A\0",
                                  6),
                            TextEncoding::Utf16LE, u"\uFFFDA"_s},
                    BomCase{Bytes("\xFE\xFF\xDC\x04", 4), TextEncoding::Utf16BE, u"\uFFFD"_s}));

TEST(ReadTextFile, FailsOnMissingFileAndDirectory) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(platform::ReadTextFile(dir.filePath("missing.txt")).ok);
    EXPECT_FALSE(platform::ReadTextFile(dir.path()).ok);
    EXPECT_FALSE(platform::ReadTextFile(QString()).ok);
}

// Whether file permissions can stop this process; why not when they cannot.
const char* PermissionsDoNotApply() {
#ifdef _WIN32
    return "Qt sets only the read-only attribute on Windows, which stops no read";
#else
    return geteuid() == 0 ? "permissions do not stop root" : nullptr;
#endif
}

TEST(ReadTextFile, FailsOnUnreadableFile) {
    if (const char* why = PermissionsDoNotApply()) GTEST_SKIP() << why;
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.txt");
    WriteAll(path, "hd\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    EXPECT_FALSE(platform::ReadTextFile(path).ok);
}

TEST(ReadTextFile, EmptyFileIsEmptyCp932Text) {
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.txt");
    WriteAll(path, {});
    ASSERT_TRUE(QFile::exists(path));
    const platform::TextFileData d = platform::ReadTextFile(path);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.encoding, TextEncoding::Cp932);
    EXPECT_TRUE(d.text.isEmpty());
}

TEST(ReadTextFile, TenMegabyteSingleLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath("long.txt");
    const qsizetype n = 10 * 1024 * 1024;
    QByteArray bytes(n, 'x');
    for (qsizetype i = 1000; i + 1 < n; i += 4096) {  // a kanji now and then
        bytes[i] = '\x8A';
        bytes[i + 1] = '\xBF';
    }
    WriteAll(path, bytes);
    const platform::TextFileData d = platform::ReadTextFile(path);
    ASSERT_TRUE(d.ok);
    const qsizetype kanji = (n - 1 - 1000 + 4095) / 4096;
    EXPECT_EQ(d.text.size(), n - kanji);
    EXPECT_EQ(d.text.count(u'漢'), kanji);
    EXPECT_EQ(platform::SplitLines(d.text).size(), 1);
}

TEST(DecodeText, RandomBytesDoNotCrash) {
    std::mt19937 rng(12345);
    for (const char* mark : {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        for (int round = 0; round < 20; ++round) {
            QByteArray bytes(mark);
            const int n = static_cast<int>(rng() % 5000);
            for (int i = 0; i < n; ++i) bytes.append(static_cast<char>(rng() & 0xFF));
            const platform::TextFileData d = platform::DecodeText(bytes);
            EXPECT_TRUE(d.ok);
            EXPECT_LE(d.text.size(), bytes.size());
            // Whatever came in, the text is valid UTF-16 that CP932 encoding accepts.
            EXPECT_TRUE(d.text.isValidUtf16());
            platform::EncodeCp932(d.text);
        }
    }
}

// ---- line splitting --------------------------------------------------------------------------

struct SplitCase {
    QString text;
    QStringList lines;
};

class SplitLinesTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, Splits) {
    EXPECT_EQ(platform::SplitLines(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitLinesTest,
    testing::Values(
        SplitCase{u""_s, {}}, SplitCase{u"a"_s, {u"a"_s}}, SplitCase{u"a\r\nb"_s, {u"a"_s, u"b"_s}},
        SplitCase{u"a\nb"_s, {u"a"_s, u"b"_s}}, SplitCase{u"a\rb"_s, {u"a"_s, u"b"_s}},
        SplitCase{u"a\r\nb\nc\rd"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        SplitCase{u"a\r\n"_s, {u"a"_s}}, SplitCase{u"a\r"_s, {u"a"_s}}, SplitCase{u"\n"_s, {u""_s}},
        SplitCase{u"a\r\n\r\nb"_s, {u"a"_s, u""_s, u"b"_s}},
        SplitCase{u"a\n\rb"_s, {u"a"_s, u""_s, u"b"_s}},  // LF CR is two ends
        SplitCase{u"a\r\r\nb"_s, {u"a"_s, u""_s, u"b"_s}}, SplitCase{u" x \t"_s, {u" x \t"_s}}));

// ---- writing -------------------------------------------------------------------------------

QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(WriteFileAtomic, WritesNewAndReplacesExisting) {
    QTemporaryDir dir;
    const QString path = dir.filePath("JWC_TEMP.TXT");
    ASSERT_TRUE(platform::WriteFileAtomic(path, "hd\r\n"));
    EXPECT_EQ(ReadAll(path), Bytes("hd\r\n"));

    WriteAll(path, QByteArray(10000, 'z'));
    ASSERT_TRUE(platform::WriteFileAtomic(path, "hq\r\n"));
    EXPECT_EQ(ReadAll(path), Bytes("hq\r\n"));

    ASSERT_TRUE(platform::WriteFileAtomic(path, {}));
    EXPECT_EQ(ReadAll(path), QByteArray());
    EXPECT_EQ(Entries(dir.path()), QStringList{u"JWC_TEMP.TXT"_s});
}

TEST(WriteFileAtomic, PermissionsAreThoseOfAnOrdinaryWrite) {
    // The host reads the file back: a new file must not get a temporary file's private mode,
    // and a replaced one keeps its own.
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.txt");
    WriteAll(plain, "x");
    const QString fresh = dir.filePath("fresh.txt");
    ASSERT_TRUE(platform::WriteFileAtomic(fresh, "x"));
    EXPECT_EQ(QFileInfo(fresh).permissions(), QFileInfo(plain).permissions());

#ifndef _WIN32  // Windows keeps no group or other bits: Qt maps them onto one read-only flag
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadUser | QFileDevice::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(plain, mode));
    ASSERT_TRUE(platform::WriteFileAtomic(plain, "y"));
    EXPECT_EQ(QFileInfo(plain).permissions(), mode);
#endif
}

TEST(WriteFileAtomic, FailsWithoutLeavingAnything) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A directory that does not exist.
    EXPECT_FALSE(platform::WriteFileAtomic(dir.filePath("nowhere/JWC_TEMP.TXT"), "hd\r\n"));
    // A target that is a directory: it stays a directory.
    const QString sub = dir.filePath("JWC_TEMP.TXT");
    ASSERT_TRUE(QDir().mkdir(sub));
    EXPECT_FALSE(platform::WriteFileAtomic(sub, "hd\r\n"));
    EXPECT_TRUE(QFileInfo(sub).isDir());
    EXPECT_EQ(Entries(dir.path()), QStringList{u"JWC_TEMP.TXT"_s});
    EXPECT_TRUE(Entries(sub).isEmpty());
}

TEST(WriteFileAtomic, ReadOnlyDirectoryKeepsTarget) {
    if (const char* why = PermissionsDoNotApply()) GTEST_SKIP() << why;
    QTemporaryDir dir;
    const QString path = dir.filePath("JWC_TEMP.TXT");
    WriteAll(path, "original\r\n");
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(platform::WriteFileAtomic(path, "hd\r\n"));
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadAll(path), Bytes("original\r\n"));
    EXPECT_EQ(Entries(dir.path()), QStringList{u"JWC_TEMP.TXT"_s});
}

}  // namespace
