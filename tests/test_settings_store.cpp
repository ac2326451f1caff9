// The settings file: what each of its nine lines gives, and the bytes written back; and the pen
// interface the second settings file (vantle.ini) asks for.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "editor/OptionsFile.h"
#include "editor/SettingsStore.h"
#include "tests/TestSupport.h"

namespace {

const QByteArray kBom = "\xEF\xBB\xBF";

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        store.SetFile(dir.filePath("vantle.dat"));
    }
    QTemporaryDir dir;
    SettingsStore store;
};

TEST_F(SettingsStoreTest, EachLineGivesItsValue) {
    struct Case {
        const char* name;
        QByteArray bytes;  // null: no file
        std::optional<WindowRect> window;
        PanelSettings panel;
    };
    const Case cases[] = {
        {"no file", QByteArray(), std::nullopt, {}},
        {"empty file", "", WindowRect{50, 50, 320, 240}, {}},
        {"two lines", "10\r\n20\r\n", WindowRect{10, 20, 320, 240}, {}},
        {"nine lines and more",
         kBom + "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n1\r\n2.5\r\n99\r\n",
         WindowRect{1, 2, 3, 4},
         {5, 6, true, 2.5}},
        // Any grid value but 0 shows the grid; numbers that do not read are 0.
        {"grid 2, garbage colour",
         "0\n0\n9\n9\nx\n-3\n0\n2\n0.5\n",
         WindowRect{0, 0, 9, 9},
         {0, -3, true, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(store.File());
        if (!c.bytes.isNull()) WriteAll(store.File(), c.bytes);
        const SettingsStore::Loaded loaded = store.Load();
        EXPECT_EQ(loaded.window, c.window);
        EXPECT_EQ(loaded.panel, c.panel);
    }
}

TEST_F(SettingsStoreTest, SavesNineLinesThatReadBack) {
    const PanelSettings panel{12, 3, true, 0.25};
    store.Save({-5, 40, 800, 600}, panel);
    EXPECT_EQ(ReadAll(store.File()),
              kBom + "-5\r\n40\r\n800\r\n600\r\n12\r\n3\r\n0\r\n1\r\n0.25\r\n");
    const SettingsStore::Loaded loaded = store.Load();
    EXPECT_EQ(loaded.window, (WindowRect{-5, 40, 800, 600}));
    EXPECT_EQ(loaded.panel, panel);

    // Without a file name nothing is written.
    SettingsStore none;
    none.Save({1, 2, 3, 4}, panel);
    EXPECT_FALSE(none.Load().window.has_value());
}

TEST_F(SettingsStoreTest, ThePenInterfaceIsWintabOnlyWhenAskedFor) {
    const struct {
        const char* ini;
        bool wintab;
    } cases[] = {
        {nullptr, false},  // no file
        {"[pen]\napi=ink\n", false},
        {"[pen]\napi=wintab\n", true},
        {"[pen]\napi = WinTab \n", true},
        {"[pen]\napi=tablet\n", false},
        {"[snap]\napi=wintab\n", false},  // another group's key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no file");
        const QString path = dir.filePath("vantle.ini");
        QFile::remove(path);
        if (c.ini) WriteAll(path, c.ini);
        OptionsFile options;
        options.SetFile(path);
        EXPECT_EQ(options.Load().wintab, c.wintab);
        // Writing the switches keeps the key as the user wrote it.
        options.Save(options.Load());
        if (c.ini && c.wintab) {
            EXPECT_TRUE(options.Load().wintab);
        }
    }
}

}  // namespace
