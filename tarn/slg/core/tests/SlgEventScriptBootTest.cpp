// The mission's event script at battle start: the battle information's script becomes the
// script server's booter with the battle's commands in slot 2, and the battle's end releases it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tarn/script/vm/ScriptInstructionSet.h"
#include "tarn/slg/core/SlgEventQueue.h"
#include "tarn/slg/core/tests/SlgTestSupport.h"

namespace {

// Stands in for the script server: the hooks write down what the battle asks for, and state is
// what they answer when asked how far the booter has come. The modules are kept here because
// setModule takes over their ownership.
struct ServerLog {
    std::vector<std::string> booters;
    std::vector<int32_t> slots;
    std::vector<uint32_t> firstIds;
    std::vector<int32_t> rows;
    int releases = 0;
    int32_t state = 0;
    std::vector<std::unique_ptr<ScriptInstructionSet>> modules;
};
// The hooks are plain functions without a context, so they find the current test's log through
// this pointer. It is valid only between SetUp and TearDown.
ServerLog* g_log = nullptr;

int setBooter(const char* name) {
    g_log->booters.push_back(name);
    return 1;
}
int setModule(int32_t slot, ScriptInstructionSet* module) {
    g_log->slots.push_back(slot);
    const ScriptInstructionRow* row = module->GetTable();
    g_log->firstIds.push_back(row->id);
    int32_t n = 0;
    // The table ends at the row with id 0x7FFF, which is not counted: ids 0x6000, 0x6001, 0x7FFF
    // would give 2.
    while (row[n].id != 0x7FFF)
        ++n;
    g_log->rows.push_back(n);
    g_log->modules.emplace_back(module);
    return 1;
}
void releaseBooter() {
    ++g_log->releases;
}
int32_t booterState() {
    return g_log->state;
}
const SlgScriptServerHooks kHooks = {setBooter, setModule, releaseBooter, booterState};

class SlgEventScriptBootTest : public slgtest::BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_log = &log_;
        SlgSetScriptServerHooks(&kHooks);
    }
    void TearDown() override {
        // The queue goes first, while hooks and log are still in place, because deleting a queue
        // with a booter calls releaseBooter, which writes to the log.
        SlgEventQueue::Delete();
        SlgSetScriptServerHooks(nullptr);
        g_log = nullptr;
        BattleTest::TearDown();
    }
    // Binds mission 1, its detailed info naming `script` as its second file (none for null).
    void bind(const char* script) {
        BmGetSlgGameInfo()->SetMissionId(1);
        std::vector<tarnfix::QzeRecord> records = slgtest::missionRecords({});
        for (tarnfix::QzeRecord& r : records) {
            if (r.type != "BmQzMissionDetailedInfo")
                continue;
            auto& texts = r.texts;
            // Any text already stored under 240 is removed first, so the entry holds just the
            // given name. An empty name still adds a text, unlike null.
            texts.erase(std::remove_if(texts.begin(), texts.end(),
                                       [](const auto& t) { return t.first == 240; }),
                        texts.end());
            if (script)
                texts.push_back({240, script});
        }
        load(records);
    }
    ServerLog log_;
};

TEST_F(SlgEventScriptBootTest, TheNamedScriptBootsWithTheBattleCommandsInSlot2) {
    bind("event\\mission_001.mscr");
    log_.state = static_cast<int32_t>(0x80000001u);  // loading
    SlgEventQueue* events = SlgEventQueue::Create();
    // Only the file name reaches the server; the folder in front of the backslash is cut off.
    ASSERT_EQ(log_.booters, std::vector<std::string>{"mission_001.mscr"});
    ASSERT_EQ(log_.slots, std::vector<int32_t>{2});
    EXPECT_EQ(log_.firstIds[0], 0x6000u);
    EXPECT_EQ(log_.rows[0], 25);
    EXPECT_EQ(events->HasBooter(), 1);
    EXPECT_EQ(events->IsScriptReady(), 0);
    log_.state = 3;
    EXPECT_EQ(events->IsScriptReady(), 1);
    // A second request keeps the queue and boots nothing again.
    EXPECT_EQ(SlgEventQueue::Create(), events);
    EXPECT_EQ(log_.booters.size(), 1u);
    SlgEventQueue::Delete();
    EXPECT_EQ(log_.releases, 1);
}

TEST_F(SlgEventScriptBootTest, EventsWaitInOrderWhileTheScriptLoads) {
    // The hook's lambda cannot capture, so its list and its switch are static and the list is
    // emptied at the start.
    static std::vector<std::array<int32_t, 3>> raised;
    static int startOn = 0;
    raised.clear();
    SlgSetBattleScriptEventHook([](int32_t e, int32_t a, int32_t b) {
        raised.push_back({e, a, b});
        return e == startOn ? 1 : 0;
    });
    bind("mission_001.mscr");
    log_.state = static_cast<int32_t>(0x80000001u);
    SlgEventQueue* events = SlgEventQueue::Create();
    EXPECT_EQ(events->Post(8, -1, -1), 0);
    EXPECT_EQ(events->Post(1, 7, 9), 0);
    EXPECT_EQ(events->Post(2, -1, -1), 0);
    EXPECT_EQ(events->Post(17, 0, 0), 0);  // refused, never held
    EXPECT_EQ(events->GetHeldCount(), 3);
    EXPECT_EQ(events->IsIdle(), 1);  // a booter that never loads holds BOOT up nowhere
    EXPECT_EQ(events->Process(), 0);
    EXPECT_TRUE(raised.empty());
    // Loaded: in order, up to the first that starts a script; the rest next time.
    log_.state = 3;
    // Event 8 is raised and starts nothing, then event 1 starts a script and stops the round,
    // which leaves event 2 held.
    startOn = 1;
    EXPECT_EQ(events->Process(), 1);
    const std::vector<std::array<int32_t, 3>> first = {{8, -1, -1}, {1, 7, 9}};
    EXPECT_EQ(raised, first);
    EXPECT_EQ(events->GetHeldCount(), 1);
    startOn = 0;
    EXPECT_EQ(events->Process(), 1);
    EXPECT_EQ(raised.size(), 3u);
    EXPECT_EQ(events->GetHeldCount(), 0);
    // From then on an event goes straight to the script server.
    EXPECT_EQ(events->Post(3, 1, 2), 0);
    EXPECT_EQ(raised.size(), 4u);
    SlgSetBattleScriptEventHook(nullptr);
}

TEST_F(SlgEventScriptBootTest, NoScriptOrNoServerBootsNothing) {
    struct Case {
        const char* script;
        bool hooks;
    };
    const Case cases[] = {{nullptr, true}, {"", true}, {"event\\mission_001.mscr", false}};
    for (const Case& c : cases) {
        bind(c.script);
        // Replacing the log also frees the modules of the previous round and sets its counts back
        // to zero.
        log_ = ServerLog{};
        log_.state = -1;
        SlgSetScriptServerHooks(c.hooks ? &kHooks : nullptr);
        SlgEventQueue* events = SlgEventQueue::Create();
        EXPECT_EQ(events->HasBooter(), 0) << (c.script ? c.script : "null");
        // With no booter there is nothing to wait for, so the answer is ready whatever state the
        // server would report.
        EXPECT_EQ(events->IsScriptReady(), 1);
        EXPECT_TRUE(log_.booters.empty());
        EXPECT_TRUE(log_.slots.empty());
        SlgEventQueue::Delete();
        // Nothing was booted, so deleting the queue must not ask the server for a release.
        EXPECT_EQ(log_.releases, 0);
        BmGetSlgGameInfo()->SetMissionId(-1);
    }
}

}  // namespace
