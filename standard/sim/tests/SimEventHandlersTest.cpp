/*
 * Checks how handlers turn the event bits of squad members into queued events, experience and
 * mood. A test builds a Squad, sets bits on chosen slots, calls Handle for a type and compares the
 * queue in its exact order. The families differ in whom they serve: the first member with the bit,
 * at most five, or each one who has it. The last test goes through sim_event_dispatch instead,
 * which picks the handlers from a table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/tests/SimHandlerSupport.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// The own squad of the handler tests: n members with player ids 101.., aged 20, grade 10 (so
// 1310 points never reach the next threshold), neutral mood; the rest of the slots empty.
struct Squad {
    LoadedArchive archive;
    explicit Squad(int n = 23) {
        SquadRecord& squad = sim_state().own.squad;
        for (int s = 0; s < n; ++s) {
            SquadMember& m = squad.members[s];
            m.player_id = 101 + s;
            m.age = 20;
            m.exp_grade = 10;
            m.exp_points = 100;
            m.match_state = 1;
        }
    }
    explicit Squad(const simtables::World& world, int n) : archive(world) {
        SquadRecord& squad = sim_state().own.squad;
        for (int s = 0; s < n; ++s) {
            squad.members[s].player_id = 101 + s;
            squad.members[s].age = 20;
            squad.members[s].exp_grade = 10;
        }
    }
    SquadMember& operator[](int s) { return sim_state().own.squad.members[s]; }
};

// Gives access to the argument words that Queued() leaves out of its pairs. The tests count words
// from the start of the event, so args[0] is word 2 and args[2] is word 4.
const SimEvent& QueuedAt(int k) {
    return sim_event_state().queue[k];
}

}  // namespace

TEST(SimEventHandlers, FirstMemberWithABitIsTheOnlyOneServed) {
    Squad squad;
    sim_member_event_bit_set(4, 1);
    sim_member_event_bit_set(9, 1);
    EXPECT_EQ(Handle(2), 1);
    // The served member gets two events, the type itself and then its companion 168. Slot 9 has
    // the same bit but keeps its points and mood.
    EXPECT_EQ(Queued(), (Events{{2, 105}, {168, 105}}));
    // Word 2 the points added, word 4 the points before.
    EXPECT_EQ(QueuedAt(0).args[0], 1310);
    EXPECT_EQ(QueuedAt(0).args[2], 100);
    EXPECT_EQ(squad[4].exp_points, 1410);
    EXPECT_EQ(squad[4].mood, 3);
    EXPECT_EQ(squad[4].mood_weeks, 8);
    EXPECT_EQ(squad[9].exp_points, 100);
    EXPECT_EQ(squad[9].mood, 0);
    // No member with bit 2: type 3 posts nothing.
    EXPECT_EQ(Handle(3), 0);
}

TEST(SimEventHandlers, StaleBitOnAnEmptySlotIsSkipped) {
    Squad squad(3);
    // The three bits belong to types 2, 13 and 184 in turn. A bit alone is not enough; the slot
    // must hold a player.
    sim_member_event_bit_set(5, 1);  // slot 5 is empty
    sim_member_event_bit_set(5, 6);
    sim_member_event_bit_set(5, 65);
    for (int type : {2, 13, 184}) {
        EXPECT_EQ(Handle(type), 0) << type;
    }
    EXPECT_TRUE(Queued().empty());
    sim_member_event_bit_set(2, 1);
    EXPECT_EQ(Handle(2), 1);
    EXPECT_EQ(Queued(), (Events{{2, 103}, {168, 103}}));
}

TEST(SimEventHandlers, CappedFamiliesServeFiveAndStillFire) {
    Squad squad;
    sim_state().own_club_plays = 1;
    // Seven members of the right age carry the bit, two more than the cap. Slots 5 and 6 therefore
    // keep 100 points and mood 0, while the first five gain 873 each.
    for (int s = 0; s < 7; ++s) {
        sim_member_event_bit_set(s, 8);
    }
    sim_member_event_bit_set(8, 8);
    squad[8].age = 22;  // age class 1
    EXPECT_EQ(Handle(7), 1);
    Events expected;
    for (int s = 0; s < 5; ++s) {
        expected.push_back({7, 101 + s});
        expected.push_back({173, 101 + s});
    }
    EXPECT_EQ(Queued(), expected);
    for (int s = 0; s < 7; ++s) {
        EXPECT_EQ(squad[s].exp_points, s < 5 ? 973 : 100) << s;
        EXPECT_EQ(squad[s].mood, s < 5 ? 3 : 0) << s;
    }
    // Not a match day: nothing.
    ClearQueue();
    sim_state().own_club_plays = 0;
    EXPECT_EQ(Handle(7), 0);
    EXPECT_TRUE(Queued().empty());
}

TEST(SimEventHandlers, NationalBitsSuppressWeakerOnesAndLeaveTheMood) {
    struct Case {
        int bits[2];
        int type;
        bool posts;
    };
    // Two bits meet on one member and one type is asked for. With 38 and 44 set, type 195 stays
    // silent and type 198 posts; with 45 and 41 set, type 183 stays silent. A 0 marks an unused
    // place in the pair and is skipped below.
    const Case cases[] = {
        {{38, 44}, 195, false}, {{38, 44}, 198, true}, {{40, 46}, 194, false},
        {{40, 46}, 197, true},  {{39, 0}, 180, true},  {{45, 41}, 183, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Squad squad;
        for (int b : c.bits) {
            if (b != 0) {
                sim_member_event_bit_set(6, b);
            }
        }
        EXPECT_EQ(Handle(c.type), c.posts ? 1 : 0);
        const Events expected = c.posts ? Events{{c.type, 107}} : Events{};
        EXPECT_EQ(Queued(), expected);
        EXPECT_EQ(squad[6].mood, 0);
        EXPECT_EQ(squad[6].mood_weeks, 0);
    }
}

TEST(SimEventHandlers, LeadEventComesFirstAndEveryMemberIsServed) {
    Squad squad;
    sim_member_event_bit_set(3, 65);
    sim_member_event_bit_set(11, 65);
    EXPECT_EQ(Handle(184), 1);
    // The lead event 146 is posted directly before 184 for each member, so the events come in
    // pairs by member and are not grouped by type.
    EXPECT_EQ(Queued(), (Events{{146, 104}, {184, 104}, {146, 112}, {184, 112}}));
    for (int s : {3, 11}) {
        EXPECT_EQ(squad[s].mood, 2);
        EXPECT_EQ(squad[s].mood_weeks, 8);
    }
    EXPECT_EQ(squad[4].mood, 0);
}

TEST(SimEventHandlers, SeriousInjuryCarriesWeeksAndDateWords) {
    struct Case {
        int weeks, month, half;
        int status;
        int w4, w5, w6;  // -1: no event
    };
    // Word 6 repeats the half. Word 4 carries the weeks, where 9 is reported as 8 while 12 and 0
    // stay as they are. Word 5 is 0 in month 8 and 1 in month 3. A status of 2 posts, a status of
    // 1 does not.
    const Case cases[] = {
        {9, 8, 1, 2, 8, 0, 1},
        {12, 8, 0, 2, 12, 0, 0},
        {0, 3, 1, 2, 0, 1, 1},
        {5, 3, 0, 1, -1, -1, -1},  // a light injury posts nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weeks << "/" << c.month << "/" << c.half);
        Squad squad;
        squad[2].status = c.status;
        squad[2].status_weeks = c.weeks;
        sim_state().date.month = static_cast<uint8_t>(c.month);
        sim_state().date.half = static_cast<uint8_t>(c.half);
        sim_member_event_bit_set(2, 28);
        EXPECT_EQ(Handle(158), c.w4 < 0 ? 0 : 1);
        // Without an event there are no words to compare, so the case ends here.
        if (c.w4 < 0) {
            EXPECT_TRUE(Queued().empty());
            continue;
        }
        ASSERT_EQ(Queued(), (Events{{158, 103}}));
        EXPECT_EQ(QueuedAt(0).args[2], c.w4);
        EXPECT_EQ(QueuedAt(0).args[3], c.w5);
        EXPECT_EQ(QueuedAt(0).args[4], c.w6);
    }
}

TEST(SimEventHandlers, PeakAndSlumpServeTheFirstMemberWithACompanion) {
    const std::pair<int, int> cases[] = {{161, 242}, {162, 243}, {163, 240}, {164, 241}};
    for (const auto& [type, companion] : cases) {
        SCOPED_TRACE(type);
        Squad squad;
        // The bit number is the type minus 130, from 31 for type 161 to 34 for type 164. Slot 7
        // has the bit as well but is not served.
        sim_member_event_bit_set(5, type - 130);
        sim_member_event_bit_set(7, type - 130);
        EXPECT_EQ(Handle(type), 1);
        EXPECT_EQ(Queued(), (Events{{type, 106}, {companion, 106}}));
        EXPECT_EQ(squad[5].mood, type == 164 ? 3 : 0);
    }
}

TEST(SimEventHandlers, FullQueueDropsTheEventsButNotTheChanges) {
    Squad squad;
    // 64 events fill the queue. The type 600 makes them easy to tell from anything the handler
    // might post.
    for (int k = 0; k < 64; ++k) {
        SimEvent e{};
        e.type = 600;
        sim_post_event(e);
    }
    sim_member_event_bit_set(0, 5);
    EXPECT_EQ(Handle(6), 1);
    for (const SimEvent& e : sim_event_state().queue) {
        EXPECT_EQ(e.type, 600);
    }
    // Points rise from 100 to 2284 and the mood changes although no event found room, and Handle
    // still answers 1. A caller cannot conclude from that answer that an event was queued.
    EXPECT_EQ(squad[0].exp_points, 2284);
    EXPECT_EQ(squad[0].mood, 3);
    EXPECT_EQ(squad[0].mood_weeks, 24);
}

TEST(SimEventHandlers, LeagueEndNeedsTheOwnClubsNoticeAndTheSecondBitWins) {
    Squad squad;
    sim_member_event_bit_set(1, 81);
    sim_member_event_bit_set(1, 89);
    sim_member_event_bit_set(2, 81);
    EXPECT_EQ(Handle(221), 0);  // no notice
    uint8_t* scratch = sim_state().event_state.step_scratch;
    // A notice is six 32-bit words starting at byte 40: the competition, whether the own club took
    // part, the place, then three zeros here. Byte 112 holds the number of notices and must be
    // set, or the entry is not seen.
    const int32_t notice[6] = {4, 1, 1, 0, 0, 0};
    std::memcpy(scratch + 40, notice, sizeof notice);
    scratch[112] = 1;
    EXPECT_EQ(Handle(221), 1);
    // Slot 1 has both bits and gets 229 in place of 221; slot 2 has bit 81 alone and gets 221.
    EXPECT_EQ(Queued(), (Events{{229, 102}, {221, 103}}));
    EXPECT_EQ(squad[1].mood, 3);
    // The notice of a competition the own club did not take part in counts for nothing.
    ClearQueue();
    // This overwrites the first notice, and the count in byte 112 is still 1. The 0 in the second
    // word is what makes type 219 answer 0.
    const int32_t other[6] = {1, 0, 1, 0, 0, 0};
    std::memcpy(scratch + 40, other, sizeof other);
    sim_member_event_bit_set(1, 79);
    EXPECT_EQ(Handle(219), 0);
}

TEST(SimEventHandlers, NoOpTypesAnswerZero) {
    Squad squad;
    // Bits 0 to 223 are all set on slot 0 and it is a match day, so neither a missing bit nor a
    // missing match explains the zeros.
    for (int n = 0; n < 224; ++n) {
        sim_member_event_bit_set(0, n);
    }
    sim_state().own_club_plays = 1;
    for (int type : {0, 51, 59, 80, 83, 119, 132, 144, 155, 167, 178, 227, 243, 255, 257, 259, 309,
                     318, 323}) {
        EXPECT_EQ(Handle(type), 0) << type;
    }
    EXPECT_TRUE(Queued().empty());
}

// Through a table of our own: two rows of phase 12 for types 2 and 156 run in row order.
TEST(SimEventHandlers, DispatchRunsTheHandlersOfItsPhaseInRowOrder) {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable t;
    t.row_size = 20;
    for (int i = 0; i < 614; ++i) {
        // The first two rows carry types 156 and 2 in phase 12; the others use their row number as
        // type and phase 0. Since 156 stands before 2, the expected queue tells row order from
        // order by type.
        const int32_t type = i == 0 ? 156 : i == 1 ? 2 : i;
        const int32_t words[5] = {type, 0, i < 2 ? 12 : 0, 1, 0};
        std::vector<uint8_t> row(20, 0);
        std::memcpy(row.data(), words, 20);
        t.rows.push_back(row);
    }
    w.raw[90] = t;
    // The table has to be in the world before this line, because the archive is loaded from it in
    // the constructor.
    Squad squad(w, 4);
    sim_member_event_bit_set(3, 26);
    sim_member_event_bit_set(1, 1);
    sim_event_dispatch(12);
    EXPECT_EQ(Queued(), (Events{{156, 104}, {2, 102}, {168, 102}}));
}
