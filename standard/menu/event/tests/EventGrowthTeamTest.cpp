// The squad growth talk on the real menu task: its script by mode and the lists its commands
// push over it.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/event/MenuCtrl_EvGrowthTeam.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_distinction.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/EventScriptFile.h"

using stdfix::EventScriptDesc;
using stdfix::evMessage;
using stdfix::evOp;

namespace {

// Keeps what a pushed list was given, outside the list itself, so the test can still read it after
// the list has closed. RecordingList fills it in Setup and the test compares it with the expected
// block. It is reset in SetUp and again before each case, so its count and words belong to one
// case.
struct ListLog {
    int32_t opened = 0;
    int32_t block[6] = {};
    uint32_t size = 0;
};
inline ListLog gListLog;

// A list that records its block and closes on its first update.
class RecordingList : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void Setup(const void* block, uint32_t size) {
        ++gListLog.opened;
        gListLog.size = size;
        // The copy stops at the log's 24 bytes, while the size field keeps the full size passed
        // in. A 4-byte block fills only the first word and leaves the others at their reset value
        // of 0.
        std::memcpy(gListLog.block, block,
                    size < sizeof gListLog.block ? size : sizeof gListLog.block);
        CreateScreens();
    }
    void Start() override { started_ = true; }
    int32_t Update() override {
        // Until Start has run, the update returns 1 and leaves the screen up; the first update
        // after it pops the list.
        if (!started_) {
            return 1;
        }
        PopAndCloseScreens();
        return 3;
    }

  private:
    bool started_ = false;
};

class GrowthTeam : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        gListLog = ListLog{};
        // Both list names create the same recording class, so the block's size is what tells the
        // test which list was opened.
        RegisterMenuController<RecordingList>("MenuCtrl_GrowthList");
        RegisterMenuController<RecordingList>("MenuCtrl_GrowListCompe");
        // Each script: a line, its command, a second line.
        std::vector<EventScriptDesc> scripts;
        // Command codes are the characters '1' to '4', not the numbers: script 3 runs code '3',
        // which is 51.
        const uint8_t codes[4] = {'1', '2', '3', '4'};
        for (uint32_t id = 1; id <= 4; ++id) {
            EventScriptDesc s;
            s.id = id;
            s.person0 = {2, 1, 0, 0};
            s.stream = {evOp(1, 0), evOp(4, 0), evOp(1, 1), evOp(0)};
            s.messages = {evMessage(0, 100), evMessage(0, 101)};
            s.commands = {{codes[id - 1], 0, 0, 0}};
            scripts.push_back(s);
        }
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 71, stdfix::eventScriptImage(scripts)));
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 312, TestMessages()));
    }
    void TearDown() override {
        ClearMenuControllers();
        EventTest::TearDown();
    }
};

// Modes 3, 5 and 6 share script 3 and differ only in the block their list receives. A negative
// second word is a marker, resolved to the expected value once the list has run.
TEST_F(GrowthTeam, ModesPickScriptAndListKind) {
    struct Case {
        int32_t mode;
        int32_t script;  // 0: the event ends at once
        const char* list;
        int32_t first;  // the block's first word
        int32_t second;
    };
    const Case cases[] = {
        {0, 0, "", 0, 0},
        {7, 0, "", 0, 0},
        {1, 1, "GROWTH_LIST", 2, 0},
        {2, 2, "GROWTH_LIST", 0, 0},
        {3, 3, "GROWLIST_COMPE", 0, -3},
        {4, 4, "GROWTH_LIST", 1, 0},
        {5, 3, "GROWLIST_COMPE", 1, -1},
        {6, 3, "GROWLIST_COMPE", 1, -2},
    };
    Run([&](AppSystem&) {
        // Every slot gets competition 7, so mode 3 expects 7 whichever slot the first starter
        // holds.
        for (int32_t slot = 0; slot < 23; ++slot) {
            auto* r = reinterpret_cast<CompetitionExperienceRecord*>(
                sim_state().own.competition_experience + 12 * slot);
            r->competition = 7;
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mode);
            gListLog = ListLog{};
            auto* ev =
                Open<MenuCtrl_EvGrowthTeam>("MenuCtrl_EvGrowthTeam", "EV_GROWTH_TEAM", &c.mode, 4);
            ASSERT_NE(ev, nullptr);
            if (c.script == 0) {
                // A started script would wait at its first line for an answer, so closing unaided
                // within the limit shows none was running.
                ASSERT_TRUE(Until([&] { return Gone(); }, 60));
                EXPECT_EQ(gListLog.opened, 0);
                continue;
            }
            ASSERT_TRUE(Until([&] { return ev->State() == 5 && ev->LastMessageId() == 100; }));
            EXPECT_EQ(static_cast<int32_t>(EventScriptU32(ev->CurrentScript())), c.script);
            EXPECT_EQ(ev->Mode(), 0);
            Acknowledge(ev);
            // The list opens over the talk, closes, and the talk goes on.
            ASSERT_TRUE(Until([&] { return gListLog.opened == 1; }));
            // Message 101 follows the command in the stream, so reaching it shows that the talk
            // resumed after the list closed.
            ASSERT_TRUE(Until([&] { return ev->State() == 5 && ev->LastMessageId() == 101; }));
            // For a 4-byte block the second word is compared with itself, as only the first word
            // was passed.
            EXPECT_EQ(ev->ListOpen(), 0);
            // -3: the competition recorded for the first starter's slot (every slot's is 7).
            const int32_t second = c.second == -1   ? sim_own_club_division()
                                   : c.second == -2 ? sim_own_club_lower_league()
                                   : c.second == -3 ? 7
                                                    : gListLog.block[1];
            EXPECT_EQ(gListLog.size, std::strcmp(c.list, "GROWLIST_COMPE") == 0 ? 24u : 4u);
            EXPECT_EQ(gListLog.block[0], c.first);
            EXPECT_EQ(gListLog.block[1], second);
            // Answering the second line lets the script reach its end, and the event must be gone
            // before the next case opens its own.
            Acknowledge(ev);
            ASSERT_TRUE(Until([&] { return Gone(); }, 60));
        }
    });
}

}  // namespace
