// The talks that tell the season's events, arrivals, transfer reports and complaints, on the
// real menu task, and the mapping of a season event onto a talk's cast and placeholders.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/human3d/EventSceneTable.h"
#include "standard/menu/event/MenuCtrl_EvMemberTalks.h"
#include "standard/menu/event/MenuCtrl_EvQueueTalks.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/EventScriptFile.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageFormatter.h"
#include "standard/sys/MessageTexts.h"

using stdfix::EventScriptDesc;
using stdfix::evMessage;
using stdfix::evOp;

namespace {

// Scripts 1..30 and the queue families' scenes, each one message.
std::vector<uint8_t> NumberedScripts() {
    // Each script shows message 100 once and ends, so the scripts differ only in their id, and a
    // test can tell which one a talk chose by reading that id.
    std::vector<EventScriptDesc> scripts;
    std::vector<uint32_t> ids;
    // Ids run to 30 because small talk picks from 21 to 30. A talk asking for an id outside this
    // set would find no script to play.
    for (uint32_t id = 1; id <= 30; ++id) {
        ids.push_back(id);
    }
    // The turn-in queue case plays 113 and 106, and the turn-out case plays 48. A new queue case
    // with a scene above 30 needs its id added here.
    for (const uint32_t id : {48u, 106u, 113u}) {
        ids.push_back(id);
    }
    for (const uint32_t id : ids) {
        EventScriptDesc s;
        s.id = id;
        s.person0 = {2, 1, 0, 0};
        s.stream = {evOp(1, 0), evOp(0)};
        s.messages = {evMessage(0, 100)};
        scripts.push_back(s);
    }
    return stdfix::eventScriptImage(scripts);
}

// Zeroes the parts of the global season state that the talks draw their subjects from: members,
// personal records, arrivals, transfer reports and the event queue. Options, competition results
// and the message argument slots are not touched, so tests that depend on those reset them
// separately.
void ClearSeason() {
    SeasonState& s = sim_state();
    std::memset(&s.own.squad.members, 0, sizeof s.own.squad.members);
    std::memset(s.own.personal_records, 0, sizeof s.own.personal_records);
    std::memset(s.own.personnel_list, 0, sizeof s.own.personnel_list);
    std::memset(s.own.personnel_records_28, 0, sizeof s.own.personnel_records_28);
    for (SimEvent& e : sim_event_state().queue) {
        e = SimEvent{};
    }
}

// Writes a whole 32-bit word into a byte array. Copying with memcpy keeps this valid at any byte
// offset, where a cast to an int32_t pointer would depend on alignment and break the aliasing
// rules.
void PutWord(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, sizeof v);
}

// Fixture that puts the numbered scripts on the disc and plays a talk through to its end. The
// usual order in a test is ClearSeason, fill the season data, Open the talk, then Played; the data
// must be in place before the talk opens.
class SeasonTalk : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        const std::vector<uint8_t> scripts = NumberedScripts();
        // All six script files get the same image, so whichever of them a talk loads, the same id
        // leads to the same one-line script.
        for (const int32_t file : {68, 69, 76, 77, 78, 79}) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc_, file, scripts));
        }
        for (const int32_t file : {309, 310, 318, 319, 320, 321}) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc_, file, TestMessages()));
        }
    }
    // Whether the event has popped itself (its controller goes with the next commit).
    bool Popped() { return Gone() || menu_->Top() < 0; }
    // The ids of the scripts the event plays, in order, until it has popped.
    std::vector<int32_t> Played(MenuCtrl_EventBase* ev, const std::function<void()>& each = {}) {
        // One pass of the loop is one script, which holds because each script shows a single line
        // and so rests in state 5 once. The limit of 12 passes stops a talk that never ends from
        // hanging the test; the longest list expected here has four scripts.
        std::vector<int32_t> ids;
        for (int n = 0; n < 12; ++n) {
            EXPECT_TRUE(Until([&] { return Popped() || ev->State() == 5; }));
            // Popped is tested first so that ev is not read once its controller may be gone.
            // Leaving state 5 unreached also breaks out, after the EXPECT above has recorded the
            // failure.
            if (Popped() || ev->State() != 5) {
                break;
            }
            ids.push_back(static_cast<int32_t>(EventScriptU32(ev->CurrentScript())));
            // The callback runs while the line is still on screen, before it is acknowledged.
            // Tests use this moment to read the cast and parameters of the current script, or to
            // change the season data before the next script is chosen.
            if (each) {
                each();
            }
            Acknowledge(ev);
            // Waits for the talk to leave state 5; otherwise the next pass could find the same
            // line still showing and record its script twice.
            EXPECT_TRUE(Until([&] { return Popped() || ev->State() != 5; }));
        }
        EXPECT_TRUE(Until([&] { return Gone(); }, 60));
        return ids;
    }
    void Member(int32_t slot, int32_t player, uint32_t concerns) {
        // The squad entry and the personal record are tied together by the slot number alone, so
        // both are written with the same slot.
        sim_state().own.squad.members[slot].player_id = player;
        sim_personal(slot).concerns = concerns;
    }
};

// Each talk takes its subjects from its source in the season data, in order.
TEST_F(SeasonTalk, ControllersPickTheirScripts) {
    struct Case {
        const char* name;
        const char* className;
        const char* screenId;
        std::function<void()> season;
        int32_t player;  // the block of "EV_TALK"
        std::vector<int32_t> scripts;
    };
    const auto arrivals = [](std::vector<int32_t> records) {
        // The list is captured by value because the returned function runs later, when the
        // parameter of the outer lambda no longer exists.
        return [records] {
            for (const int32_t r : records) {
                // Arrival records are 44 bytes apart and begin with the player id: record 2 puts
                // player 202 at byte 88, record 5 puts player 205 at byte 220. The gaps between
                // them stay zero, so the talk has to pass over empty records.
                PutWord(sim_state().own.personnel_list + r * 44, 200 + r);
            }
        };
    };
    const std::vector<Case> cases = {
        {"arrival: one", "MenuCtrl_EvNyudan", "EV_NYUDAN", arrivals({0}), 0, {3, 5}},
        {"arrival: records 2 and 5",
         "MenuCtrl_EvNyudan",
         "EV_NYUDAN",
         arrivals({2, 5}),
         0,
         {4, 5, 5}},
        {"arrival: none", "MenuCtrl_EvNyudan", "EV_NYUDAN", [] {}, 0, {}},
        {"outbursts: two members",
         "MenuCtrl_EvFumanBakuhatsu",
         "EV_FUMAN_BAKUHATSU",
         [&] {
             // Each outburst is script 3 followed by one chosen by the complaint bit: bit 0 of the
             // first member gives 4 and bit 4 of the second gives 7, hence 3, 4, 3, 7. Bit 31 is
             // set for both members; alone it does not name a complaint, as the ended complaint
             // test below shows.
             Member(0, 101, 0x80000001u);
             sim_personal(0).promise.player_id = 102;
             Member(1, 102, 0x80000010u);
         },
         0,
         {3, 4, 3, 7}},
        {"outbursts: a facility complaint",
         "MenuCtrl_EvFumanBakuhatsu",
         "EV_FUMAN_BAKUHATSU",
         [&] {
             Member(0, 101, 0x80000080u);
             sim_personal(0).promise.facility_kind = 9;
         },
         0,
         {3, 8}},
        {"outburst results",
         "MenuCtrl_EvFumanBakuhatsuResult",
         "EV_FUMAN_BAKUHATSU_RESULT",
         [&] {
             Member(0, 101, 0);
             sim_personal(0).promise.fulfilled = 1;
             Member(1, 102, 0);
             sim_personal(1).promise.kind = 3;
             sim_personal(1).promise.steps_left = 1;
         },
         0,
         {9, 10, 11, 12}},
        {"talk: complaint with bits 9 and 0",
         "MenuCtrl_EvTalk",
         "EV_TALK",
         [&] { Member(0, 101, 0x40000201u); },
         101,
         {18}},
        {"talk: complaint bit 2",
         "MenuCtrl_EvTalk",
         "EV_TALK",
         [&] { Member(0, 101, 0x40000004u); },
         101,
         {14}},
        {"talk: member flag bit 18",
         "MenuCtrl_EvTalk",
         "EV_TALK",
         [&] {
             Member(0, 101, 0);
             sim_state().own.squad.members[0].flags = 1u << 18;
         },
         101,
         {19}},
        {"transfer reports: the valid one of status 4",
         "MenuCtrl_EvIsekiHoukoku",
         "EV_ISEKI_HOUKOKU",
         [] {
             // Reports are 28 bytes apart, with the player id at byte 0 and the status at byte 16.
             // Record 0 has status 4 but no player, record 1 has player 103 and status 4, and
             // record 2 has player 104 but status 3. Only record 1 meets both conditions, so
             // script 6 plays once.
             uint8_t* t = sim_state().own.personnel_records_28;
             PutWord(t + 16, 4);  // no player
             PutWord(t + 28, 103);
             PutWord(t + 28 + 16, 4);
             PutWord(t + 56, 104);
             PutWord(t + 56 + 16, 3);
         },
         0,
         {6}},
    };
    Run([&](AppSystem&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ClearSeason();
            c.season();
            // The player id is handed over as a 4-byte block. It is nonzero just for the EV_TALK
            // cases, which are about one chosen player; the other talks find their subjects in the
            // season data.
            auto* ev = Open<MenuCtrl_EventTalkBase>(c.className, c.screenId, &c.player, 4);
            ASSERT_NE(ev, nullptr);
            EXPECT_EQ(Played(ev), c.scripts);
        }
        ClearSeason();
    });
}

// The sample disc's joining scripts (file 76 with its lines in file 318): one arrival is
// introduced and greets (3, 5); with arrivals in records 2 and 5 the introduction of several is
// followed by each one's greeting (4, 5, 5), the greetings taking turns by variable 12. Every
// line names the arrival it is about.
TEST_F(SeasonTalk, TheSampleJoiningScriptsGreetEachArrivalByName) {
    for (const auto& [id, data] : stdfix::sampleEventFiles()) {
        // Replaces the numbered scripts and test messages that SetUp wrote for these two files.
        // This has to happen before the talk is opened and reads them.
        if (id == 76 || id == 318) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc_, id, data));
        }
    }
    struct Case {
        const char* name;
        std::vector<int32_t> records;
        std::vector<int32_t> scripts;
        std::vector<int32_t> lines;
        std::vector<int32_t> named;  // the arrival each line names (0: none)
    };
    const Case cases[] = {
        {"one arrival", {0}, {3, 5}, {120, 122}, {200, 200}},
        {"records 2 and 5", {2, 5}, {4, 5, 5}, {121, 122, 123}, {0, 202, 205}},
    };
    Run([&](AppSystem&) {
        // If the two players shared a name, a greeting about the wrong arrival would still pass
        // the search below.
        ASSERT_NE(std::u16string(PersonName(202)), std::u16string(PersonName(205)));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ClearSeason();
            for (const int32_t r : c.records) {
                PutWord(sim_state().own.personnel_list + r * 44, 200 + r);
            }
            auto* ev = Open<MenuCtrl_EventTalkBase>("MenuCtrl_EvNyudan", "EV_NYUDAN", nullptr, 0);
            ASSERT_NE(ev, nullptr);
            std::vector<int32_t> lines;
            std::vector<std::u16string> texts;
            // The text is formatted inside the callback because both greetings use script 5 and
            // differ by the arrival current at that moment, and because ev is gone once Played
            // returns. The buffer is zeroed and one longer than the limit of 63, so the text stays
            // terminated.
            const std::vector<int32_t> scripts = Played(ev, [&] {
                lines.push_back(ev->LastMessageId());
                char16_t text[64] = {};
                MessageFormatToBuffer(text, 63, ev->Messages(), ev->LastMessageId());
                texts.emplace_back(text);
            });
            EXPECT_EQ(scripts, c.scripts);
            EXPECT_EQ(lines, c.lines);
            // A fatal check, since the loop below indexes c.named by the position in texts.
            ASSERT_EQ(texts.size(), c.named.size());
            for (size_t i = 0; i < texts.size(); ++i) {
                if (c.named[i] != 0) {
                    const std::u16string name = PersonName(c.named[i]);
                    // An empty name would be found in any text, which would make the search below
                    // pass without proving anything.
                    ASSERT_FALSE(name.empty());
                    EXPECT_NE(texts[i].find(name), std::u16string::npos) << i;
                }
            }
        }
        ClearSeason();
    });
}

// A player without a complaint or member flag gets small talk 21 + (stream 5's next mod 10);
// a report's amounts become amounts D and E; an outburst member whose complaint is gone by
// its second script ends the event.
TEST_F(SeasonTalk, SmallTalkReportAmountsAndAnEndedComplaint) {
    Run([&](AppSystem&) {
        ClearSeason();
        Member(0, 101, 0x40000000u);
        // The stream is seeded, read once for the expected value and seeded again, so the talk
        // draws the same number. A draw of 37, for example, gives 21 + 7 = script 28. Any other
        // read of stream 5 before the talk's own draw would shift the result.
        RandomStreams::Seed(5, 77);
        const int32_t expected = 21 + static_cast<int32_t>(RandomStreams::Next(5) % 10u);
        RandomStreams::Seed(5, 77);
        const int32_t player = 101;
        auto* talk = Open<MenuCtrl_EventTalkBase>("MenuCtrl_EvTalk", "EV_TALK", &player, 4);
        ASSERT_NE(talk, nullptr);
        EXPECT_EQ(talk->ScreenFlags(), 0x1fu);
        EXPECT_EQ(Played(talk), std::vector<int32_t>{expected});

        ClearSeason();
        // A single report in record 0: player 103, status 4 at byte 16 and 500 at byte 12, which
        // comes back as amount D. The player is expected on cast row 2.
        uint8_t* t = sim_state().own.personnel_records_28;
        PutWord(t, 103);
        PutWord(t + 12, 500);
        PutWord(t + 16, 4);
        PutWord(t + 24, 0);
        auto* report =
            Open<MenuCtrl_EventTalkBase>("MenuCtrl_EvIsekiHoukoku", "EV_ISEKI_HOUKOKU", nullptr, 0);
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(Played(report,
                         [&] {
                             EXPECT_EQ(report->Param(MenuCtrl_EventTalkBase::kAmountD), 500);
                             EXPECT_EQ(report->Param(MenuCtrl_EventTalkBase::kAmountE), 0);
                             EXPECT_EQ(report->Cast(2).personId, 103);
                         }),
                  std::vector<int32_t>{6});

        ClearSeason();
        Member(0, 101, 0x80000001u);
        sim_personal(0).promise.player_id = 102;
        Member(1, 102, 0x80000010u);
        auto* out = Open<MenuCtrl_EventTalkBase>("MenuCtrl_EvFumanBakuhatsu", "EV_FUMAN_BAKUHATSU",
                                                 nullptr, 0);
        ASSERT_NE(out, nullptr);
        // While script 3 is showing, the callback takes away complaint bit 0 and leaves bit 31.
        // The same setup otherwise plays 3, 4, 3, 7; here neither the second script nor the second
        // member's outburst follows.
        EXPECT_EQ(Played(out, [&] { sim_personal(0).concerns = 0x80000000u; }),
                  std::vector<int32_t>{3});
        ClearSeason();
    });
}

// The queue talks of the other categories show the queued events their family names. In the
// sample master an event type's category is 1 + type mod 9.
TEST_F(SeasonTalk, QueueFamiliesShowTheirEvents) {
    struct Case {
        const char* name;
        const char* className;
        const char* screenId;
        int32_t talkKind;
        std::vector<int32_t> queued;
        std::vector<int32_t> scripts;
    };
    // By that rule 162 and 153 are category 1 (both divide by 9), 19 and 127 are category 2, 462
    // is category 4 and 355 is category 5. Turn-in therefore skips 19 and plays 113 for 162, then
    // 106 for 153, in queue order. The two match talks get the same pair of events in opposite
    // order, and each plays a single script.
    const Case cases[] = {
        {"turn-in", "MenuCtrl_EvTurnIn", "EV_TURNIN", 1, {162, 19, 153}, {113, 106}},
        {"turn-out", "MenuCtrl_EvTurnOut", "EV_TURNOUT", 2, {19, 162, 127}, {16, 48}},
        {"before the match", "MenuCtrl_EvGameBefore", "EV_GAME_BEFORE", 6, {462, 355}, {16}},
        {"after the match", "MenuCtrl_EvGameAfter", "EV_GAME_AFTER", 7, {355, 462}, {5}},
        {"next: nothing of its family", "MenuCtrl_EvNext", "EV_NEXT", 4, {19, 162}, {}},
    };
    Run([&](AppSystem&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ClearSeason();
            for (const int32_t type : c.queued) {
                SimEvent e{};
                e.type = type;
                sim_post_event(e);
            }
            auto* ev = Open<MenuCtrl_EventQueueTalk>(c.className, c.screenId, nullptr, 0);
            ASSERT_NE(ev, nullptr);
            EXPECT_EQ(ev->TalkKind(), c.talkKind);
            EXPECT_EQ(Played(ev), c.scripts);
        }
        // The event's words by its type's layout (type mod 4 in the sample master): type 162
        // has layout 2, whose third word is person 0 on cast row 2.
        ClearSeason();
        SimEvent e{};
        e.type = 162;
        // The type and subject are words 0 and 1, so args[0] is the third word. Its 55 becomes
        // both cast row 2 and the subject id, while 56 from args[1] goes to cast row 14.
        e.args[0] = 55;
        e.args[1] = 56;
        sim_post_event(e);
        auto* ev = Open<MenuCtrl_EventQueueTalk>("MenuCtrl_EvTurnIn", "EV_TURNIN", nullptr, 0);
        ASSERT_NE(ev, nullptr);
        EXPECT_EQ(Played(ev,
                         [&] {
                             EXPECT_EQ(ev->Cast(2).personId, 55);
                             EXPECT_EQ(ev->Cast(14).personId, 56);
                             EXPECT_EQ(ev->Param(MenuCtrl_EventTalkBase::kSubjectId), 55);
                         }),
                  std::vector<int32_t>{113});
        ClearSeason();
    });
}

// The scenes that the families compute, and the flags of their rows.
TEST(EventSceneFamilies, ComputedScenesAndFlags) {
    ClearSeason();
    // Either option can close rows and turn an expected scene into 0, so both start cleared.
    sim_state().options[0] = 0;
    sim_state().options[6] = 0;
    // Words are given by byte offset into the event: 4 is the subject, 8 is args[0], 12 is
    // args[1], 20 is args[3] and 24 is args[4]. A result of 0 from the scene functions below means
    // that the event has no scene.
    const auto event = [](int32_t type, std::vector<std::pair<int32_t, int32_t>> words) {
        SimEvent e{};
        e.type = type;
        for (const auto& [offset, value] : words) {
            std::memcpy(reinterpret_cast<uint8_t*>(&e) + offset, &value, sizeof value);
        }
        return e;
    };
    EXPECT_EQ(EventSceneTable::TurnInScene(event(523, {})), 1);
    EXPECT_EQ(EventSceneTable::TurnInScene(event(151, {})), 104);
    EXPECT_EQ(EventSceneTable::TurnInMark(event(151, {})), 1);
    // Type 166 is decided by args[0]: 17 gives 118, 33 gives 124, and 25 falls to no scene.
    EXPECT_EQ(EventSceneTable::TurnInScene(event(166, {{8, 17}})), 118);
    EXPECT_EQ(EventSceneTable::TurnInScene(event(166, {{8, 33}})), 124);
    EXPECT_EQ(EventSceneTable::TurnInScene(event(166, {{8, 25}})), 0);
    EXPECT_EQ(EventSceneTable::TurnInScene(event(607, {})), 272);
    EXPECT_EQ(EventSceneTable::TurnInScene(event(611, {})), 276);
    EXPECT_EQ(EventSceneTable::TurnInScene(event(600, {})), 0);
    EXPECT_EQ(EventSceneTable::NextScene(event(149, {{12, 21}})), 24);
    EXPECT_EQ(EventSceneTable::NextScene(event(149, {{12, 22}})), 0);
    EXPECT_EQ(EventSceneTable::NextScene(event(435, {})), 25);
    // Type 158 has three outcomes from args[3] and args[4]: the first alone gives 56, both give
    // 57, neither gives 58.
    EXPECT_EQ(EventSceneTable::TurnOutScene(event(158, {{20, 1}})), 56);
    EXPECT_EQ(EventSceneTable::TurnOutScene(event(158, {{20, 1}, {24, 1}})), 57);
    EXPECT_EQ(EventSceneTable::TurnOutScene(event(158, {})), 58);
    EXPECT_EQ(EventSceneTable::TurnOutScene(event(159, {{24, 1}})), 63);
    EXPECT_EQ(EventSceneTable::TurnOutScene(event(522, {})), 0);
    EXPECT_EQ(EventSceneTable::TurnOutScene(event(522, {{8, 1}})), 2);
    EXPECT_EQ(EventSceneTable::TurnOutScene(event(599, {})), 92);
    EXPECT_EQ(EventSceneTable::GameBeforeScene(event(600, {})), 25);
    EXPECT_EQ(EventSceneTable::GameAfterScene(event(613, {})), 43);
    EXPECT_EQ(EventSceneTable::GameAfterScene(event(519, {})), 39);
    // Turn-in 156 by the complaint of the subject's member: none gives no scene.
    sim_state().own.squad.members[4].player_id = 150;
    // The subject 150 is looked up among the squad members and found in slot 4, so the complaint
    // is read from personal record 4. Bit 1 then gives 254 and bit 5 gives 256.
    EXPECT_EQ(EventSceneTable::TurnInScene(event(156, {{4, 150}})), 0);
    sim_personal(4).concerns = 0x2u;
    EXPECT_EQ(EventSceneTable::TurnInScene(event(156, {{4, 150}})), 254);
    sim_personal(4).concerns = 0x20u;
    EXPECT_EQ(EventSceneTable::TurnInScene(event(156, {{4, 150}})), 256);
    // Option 0 closes the rows allowed only without it; option 6 the marked rows.
    sim_state().options[0] = 1;
    sim_state().options[6] = 1;
    EXPECT_EQ(EventSceneTable::TurnInScene(event(523, {})), 0);
    EXPECT_EQ(EventSceneTable::TurnInScene(event(151, {})), 0);
    EXPECT_EQ(EventSceneTable::GameAfterScene(event(519, {})), 0);
    // Type 514 keeps its scene with both options set, which shows that the options close
    // particular rows and not the whole family.
    EXPECT_EQ(EventSceneTable::GameAfterScene(event(514, {})), 37);
    // The season state is global, so options left set would close scenes for tests that run later
    // in the same process.
    sim_state().options[0] = 0;
    sim_state().options[6] = 0;
    ClearSeason();
}

// A competition's start (turn-in 521) plays its first-entry scene 276 + id, or 299 + id once
// the own club has an entry in it; its end (turn-out 522) plays a scene by the own club's
// result bytes of the season.
TEST(EventSceneFamilies, CompetitionStartAndEndScenes) {
    ClearSeason();
    const auto event = [](int32_t type, int32_t competition, int32_t tookPart, int32_t place) {
        SimEvent e{};
        e.type = type;
        // The three values fill words 1 to 3 of the event: the competition in the subject, taking
        // part in args[0] and the place code in args[1].
        const int32_t words[3] = {competition, tookPart, place};
        std::memcpy(reinterpret_cast<uint8_t*>(&e) + 4, words, sizeof words);
        return e;
    };
    auto* record = reinterpret_cast<SeasonHistoryRecord*>(sim_current_history_record());
    ASSERT_NE(record, nullptr);
    // Clears both sources the scenes depend on: the result bytes read at a competition's end and
    // the entry history read at its start.
    const auto clearResults = [record] {
        std::memset(record->results, 0, sizeof record->results);
        std::memset(sim_season_stats().competition_history, 0,
                    sizeof sim_season_stats().competition_history);
    };
    clearResults();
    // Without taking part there is no scene. With it, competition 3 gives 276 + 3 = 279 and
    // competition 0 gives 276, while 22 and 23 have no start scene at all.
    EXPECT_EQ(EventSceneTable::TurnInScene(event(521, 3, 0, 0)), 0);
    EXPECT_EQ(EventSceneTable::TurnInScene(event(521, 3, 1, 0)), 279);
    EXPECT_EQ(EventSceneTable::TurnInScene(event(521, 0, 1, 0)), 276);
    EXPECT_EQ(EventSceneTable::TurnInScene(event(521, 22, 1, 0)), 0);
    EXPECT_EQ(EventSceneTable::TurnInScene(event(521, 23, 1, 0)), 0);
    // An entry in the history of competition 3 moves its scene to 299 + 3 = 302. Competition 4 has
    // no entry and stays at 276 + 4 = 280, so the history counts per competition.
    sim_season_stats().competition_history[3][2] = 1;
    EXPECT_EQ(EventSceneTable::TurnInScene(event(521, 3, 1, 0)), 302);
    EXPECT_EQ(EventSceneTable::TurnInScene(event(521, 4, 1, 0)), 280);

    // Scene 2 is the fallback when no result byte earns a special scene: in competition 1, byte 16
    // gives 94 but 15 gives 2. Competitions 7, 8 and 9 also look at the byte of competition 1,
    // where a 2 leads to 100, 103 and 105.
    const struct {
        int32_t competition;
        std::vector<std::pair<int32_t, uint8_t>> places;  // competition, result byte
        int32_t scene;
    } cases[] = {
        {1, {{1, 16}}, 94},  {1, {{1, 15}}, 2},        {2, {{2, 3}}, 95},   {2, {{2, 4}}, 2},
        {7, {{1, 2}}, 100},  {7, {{1, 1}, {7, 8}}, 2}, {7, {{7, 9}}, 99},   {8, {{1, 2}}, 103},
        {8, {{8, 3}}, 101},  {8, {{8, 8}}, 2},         {8, {{8, 9}}, 102},  {9, {{1, 2}}, 105},
        {9, {{9, 4}}, 2},    {9, {{9, 3}}, 104},       {10, {{10, 2}}, 97}, {10, {{10, 3}}, 2},
        {11, {{11, 1}}, 98}, {11, {{11, 2}}, 2},       {5, {}, 2},          {4, {{4, 1}}, 2},
    };
    for (const auto& c : cases) {
        // Without this, a byte 2 left in competition 1 by one row would still be there for the
        // later rows of competitions 7, 8 and 9.
        clearResults();
        for (const auto& [competition, place] : c.places) {
            record->results[competition][0] = place;
        }
        EXPECT_EQ(EventSceneTable::TurnOutScene(event(522, c.competition, 1, 1)), c.scene)
            << c.competition << " " << c.scene;
    }
    // Not taken part: no scene; no place code: scene 2.
    record->results[2][0] = 1;
    EXPECT_EQ(EventSceneTable::TurnOutScene(event(522, 2, 0, 1)), 0);
    EXPECT_EQ(EventSceneTable::TurnOutScene(event(522, 2, 1, 0)), 2);
    clearResults();
    ClearSeason();
}

// The argument layouts fill the cast, the subject and the placeholders from the event words.
TEST(EventTalkArguments, LayoutsFillCastAndSubject) {
    ClearSeason();
    MessageArgSlots::Reset();
    MenuCtrl_EventTalkBase talk(nullptr, nullptr);
    SimEvent e{};
    e.type = 300;
    e.subject = 11;          // e[1]
    e.args[0] = 12;          // e[2]
    e.args[1] = 13;          // e[3]
    e.args[2] = 14;          // e[4]
    e.args[4] = 0;           // e[6]: no player
    // Word 7 of the event covers halfwords 14 and 15. On a little-endian machine the low half
    // comes first, so 0x00090008 reads as 8 and then 9, the two subject values checked below.
    e.args[5] = 0x00090008;  // h[14] = 8, h[15] = 9
    talk.SetTalkArguments(2, e);
    EXPECT_EQ(talk.Cast(2).personId, 12);
    EXPECT_EQ(talk.Cast(14).personId, 13);
    EXPECT_EQ(talk.Cast(16).personId, 11);
    EXPECT_EQ(talk.Cast(22).personId, 0);
    EXPECT_EQ(talk.Param(MenuCtrl_EventTalkBase::kSubjectId), 12);
    EXPECT_EQ(talk.Param(MenuCtrl_EventTalkBase::kSubjectClub), 226);
    EXPECT_EQ(talk.SubjectValue(0), 8);
    EXPECT_EQ(talk.SubjectValue(1), 9);

    // With type 311 and a player in e[6], the same layout takes the subject id from e[1], giving
    // 11 where type 300 gave 12. Cast row 22 now holds player 15.
    e.type = 311;
    e.args[4] = 15;  // a player
    talk.SetTalkArguments(2, e);
    EXPECT_EQ(talk.Cast(22).personId, 15);
    EXPECT_EQ(talk.Param(MenuCtrl_EventTalkBase::kSubjectId), 11);

    // A new talk, so that the cast and subject values set by layout 2 cannot be mistaken for
    // results of layout 6.
    MenuCtrl_EventTalkBase other(nullptr, nullptr);
    other.SetTalkArguments(6, e);
    EXPECT_EQ(other.Cast(2).personId, 0);
    EXPECT_EQ(other.Param(MenuCtrl_EventTalkBase::kSubjectId), 0);
    EXPECT_EQ(other.Param(MenuCtrl_EventTalkBase::kSponsor), 290);
    EXPECT_EQ(other.SubjectValue(0), 0);

    // The same talk is filled again, so each layout has to overwrite what it sets. Layout 4 puts
    // e[1] on cast row 2, e[2] in the sponsor and e[3] in amount A.
    other.SetTalkArguments(4, e);
    EXPECT_EQ(other.Cast(2).personId, 11);
    EXPECT_EQ(other.Param(MenuCtrl_EventTalkBase::kSponsor), 12);
    EXPECT_EQ(other.Param(MenuCtrl_EventTalkBase::kAmountA), 13);

    e.args[2] = 42;
    other.SetTalkArguments(11, e);
    EXPECT_EQ(other.Variable(14), 42);

    // Layout 8 reads the first two words the other way round from layout 4: the person on cast row
    // 2 comes from e[2] (12) and e[1] (11) is the club.
    other.SetTalkArguments(8, e);
    EXPECT_EQ(other.Cast(2).personId, 12);
    EXPECT_EQ(other.Param(MenuCtrl_EventTalkBase::kSubjectClub), 11);
    ClearSeason();
}

}  // namespace
