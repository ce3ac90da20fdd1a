// The event-script file kind: the load check, bounded table reads and the two loaders.
#include "standard/sys/EventScriptFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standard/app/TaskBase.h"
#include "standard/menu/event/EventScriptLoaders.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InstallFileTable.h"
#include "standard/sys/tests/FileTestSupport.h"
#include "tools/stdfixtures/EventScriptFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

using stdfix::Bytes;
using stdfix::EventScriptDesc;
using stdfix::evOp;

namespace {

Bytes TwoScripts() {
    EventScriptDesc a;
    a.id = 5;
    a.stream = {evOp(1, 0), evOp(0)};
    a.messages = {stdfix::evMessage(1, 100)};
    EventScriptDesc b;
    b.id = 9;
    b.stream = {evOp(0)};
    return stdfix::eventScriptImage({a, b});
}

TEST(EventScriptFile, ReadsRecordsAndBoundsTables) {
    const Bytes image = TwoScripts();
    EventScriptFile f;
    ASSERT_TRUE(f.Adopt(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(f.RecordCount(), 2);
    const uint8_t* a = f.FindScript(5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(f.FindScript(9), f.Record(1));
    EXPECT_EQ(f.FindScript(6), nullptr);
    const uint8_t* m = f.TableEntry(a, 20, 0, 4);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m[0], 1);
    EXPECT_EQ(EventScriptU16(m + 2), 100);
    // An entry that would leave the file, a field outside 16..72: none.
    EXPECT_EQ(f.TableEntry(a, 20, 100000, 4), nullptr);
    EXPECT_EQ(f.TableEntry(a, 76, 0, 4), nullptr);
    EXPECT_EQ(f.TableEntry(a, 8, 0, 4), nullptr);
    EXPECT_EQ(f.Record(2), nullptr);
    EXPECT_EQ(f.Record(-1), nullptr);
}

// Broken files are refused whole: no record is read from them.
TEST(EventScriptFile, RefusesBrokenFiles) {
    const Bytes good = TwoScripts();
    struct Broken {
        const char* name;
        size_t at;
        uint32_t value;
        size_t cut;  // 0: keep the size
    };
    const Broken cases[] = {
        {"record table past the end", 16, 0x10000, 0},
        {"count past the end", 20, 3, 0},
        {"huge count", 20, 0xFFFFFFFFu, 0},
        {"stream offset past the end", 24 + 16, 0x7FFFFFFF, 0},
        {"last table offset past the end", 24 + 76 + 72, static_cast<uint32_t>(good.size() + 1), 0},
        {"header cut", 0, 0, 20},
        {"records cut", 0, 0, 24 + 76 + 10},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = good;
        if (c.cut != 0) {
            b.resize(c.cut);
        } else {
            stdfix::putU32(b, c.at, c.value);
        }
        EventScriptFile f;
        EXPECT_FALSE(f.Adopt(b.data(), static_cast<uint32_t>(b.size())));
        EXPECT_EQ(f.RecordCount(), 0);
        EXPECT_EQ(f.FindScript(5), nullptr);
    }
    // A table offset exactly at the end is an empty table, not an error.
    Bytes edge = good;
    stdfix::putU32(edge, 24 + 76 + 72, static_cast<uint32_t>(edge.size()));
    EventScriptFile f;
    EXPECT_TRUE(f.Adopt(edge.data(), static_cast<uint32_t>(edge.size())));
    EXPECT_EQ(f.TableEntry(f.Record(1), 72, 0, 4), nullptr);
}

class EventScriptLoaders : public FileLayerTest {};

// Installed mode: the file gains 0x40000 and the installed name cut to 12 characters; the
// shared loader adds 0x20000 and allocates nothing for the data.
TEST_F(EventScriptLoaders, InstalledFlagsNameAndSharedBuffer) {
    CHeap* heap = MemRootHeap(kHeapInstance);
    HeapScope scope(heap);
    InstallFileInfo info;
    ASSERT_TRUE(InstallTableGetFile(80, &info));
    FileSetInstalledDataMode(1);
    EventScriptFile* f = LoadEventScript(nullptr, 80, heap, 0x20);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetFlags(), 0x20u | 0x40000u);
    EXPECT_EQ(std::strlen(f->installedName), 12u);
    EXPECT_EQ(std::string(f->installedName), std::string(info.name).substr(0, 12));
    EXPECT_EQ(f->GetData(), nullptr);
    FileRelease(f);
    FileSetInstalledDataMode(0);
    const uint32_t freeBefore = heap->FreeTotal();
    uint8_t buffer[64] = {};
    EventScriptFile* s = LoadEventScriptShared(nullptr, 80, buffer, heap, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetFlags(), 0x20000u);
    EXPECT_EQ(s->GetData(), buffer);
    EXPECT_EQ(s->installedName[0], 0);
    EXPECT_LT(freeBefore - heap->FreeTotal(), 1024u);  // the file object only
    FileRelease(s);
}

}  // namespace
