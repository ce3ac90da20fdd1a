/*
 * Checks that a lookup by number gives the loaded table's text, and "!" while the table is not
 * loaded or lacks that id. The tables are written to the disc folder first, then loaded inside a
 * running app; the lookups find them without being handed the file pointers.
 */
#include "standard/menu/system/MenuText.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/QlvManager.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

TEST(MenuText, LooksUpTheThreeTables) {
    FreshPlatform("4");
    const std::string disc = (AppRoot() / "disc").string();
    using stdfix::u16;
    ASSERT_TRUE(
        stdfix::writeDiscFileById(disc, 357, stdfix::messageTable({{4, u"style", {}, {}}})));
    ASSERT_TRUE(
        stdfix::writeDiscFileById(disc, 364, stdfix::messageTable({{9, u"skill", {}, {}}})));
    // File 426 is a pack; its entry 1 holds the table, read from id 100 on.
    const stdfix::Bytes pack = stdfix::buildPack(
        {{"t0", stdfix::messageTable({{100, u"wrong entry", {}, {}}})},
         {"t1", stdfix::messageTable({{100, u"first", {}, {}}, {103, u"fourth", {}, {}}})}},
        false);
    ASSERT_TRUE(stdfix::writeDiscFileById(disc, 426, pack));
    RunInApp([](AppSystem& app) {
        // Not loaded: the missing-text mark.
        EXPECT_EQ(std::u16string(MenuText::Table357(4)), u"!");
        FileBase* files[3] = {};
        int k = 0;
        for (int32_t id : {357, 364, 426}) {
            files[k++] = QlvManager::LoadFile(nullptr, id, MemRootHeap(kHeapMode), 0);
        }
        // Loads finish while frames run. The limit of 100 frames makes a load that never ends show
        // up as failed text checks, not a hang.
        for (int n = 0; n < 100 && !(FileBase::IsLoaded(files[0]) && FileBase::IsLoaded(files[1]) &&
                                     FileBase::IsLoaded(files[2]));
             ++n) {
            app.Frame();
        }
        // Table426 counts from id 100: 3 reads id 103, "fourth", while 1 means id 101, which entry
        // 1 lacks. Entry 0 also has id 100, so picking the wrong entry fails the first case.
        const struct {
            const char16_t* (*lookup)(int32_t);
            int32_t n;
            const char16_t* text;
        } cases[] = {
            {&MenuText::Table426, 0, u"first"}, {&MenuText::Table426, 3, u"fourth"},
            {&MenuText::Table426, 1, u"!"},     {&MenuText::Table357, 4, u"style"},
            {&MenuText::Table357, 5, u"!"},     {&MenuText::Table364, 9, u"skill"},
        };
        for (const auto& c : cases) {
            // Wrapped as strings so that the characters are compared, not the pointers.
            EXPECT_EQ(std::u16string(c.lookup(c.n)), std::u16string(c.text)) << c.n;
        }
        for (FileBase* f : files) {
            FileRelease(f);
        }
    });
}

}  // namespace
