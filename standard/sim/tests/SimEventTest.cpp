/*
 * Drives the event queue, the event bit sets, the story records and the state validation, then
 * compares the stored fields with worked values. Each test builds a LoadedArchive before anything
 * else, because posting, purging and collecting depend on the loaded event table and all results
 * land in one global state. The tests act through the sim_ functions and mostly read the outcome
 * straight from sim_event_state(), so they pin down slot positions and bit layouts as well as
 * return values. Where a call must have no effect, the memory is copied before it and compared
 * after it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_event.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Event types with a known category in a table of our own: type t has category t % 10
// (types 10, 20, ... category 0 never match).
simtables::World CategoryWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable t;
    t.row_size = 20;
    // One row for each type from 0 to 613, the highest type that validation lets stand in the
    // queue.
    for (int type = 0; type < 614; ++type) {
        std::vector<uint8_t> row(20, 0);
        // Five 32-bit words fill the 20 bytes of row_size. The fourth is the category, so type 16
        // gets 6 and type 613 gets 3.
        const int32_t words[5] = {type, 0, 99, type % 10, 0};
        std::memcpy(row.data(), words, 20);
        t.rows.push_back(row);
    }
    w.raw[90] = t;
    return w;
}

SimEvent Event(int type, int subject = 0) {
    // The braces zero the fields that are not set here, so events differ only in type and subject.
    SimEvent e{};
    e.type = type;
    e.subject = subject;
    return e;
}

}  // namespace

TEST(SimEvent, QueueDropsThe65thAndRefillsAPurgedSlot) {
    LoadedArchive archive(CategoryWorld());
    ASSERT_EQ(archive.status, kSimArchiveOk);
    SimEventState& s = sim_event_state();
    // Fills all 64 slots. Only slot 3 gets a category 6 event, so the later purge opens exactly
    // one gap in the middle of a full queue.
    for (int k = 0; k < 64; ++k) {
        sim_post_event(Event(k == 3 ? 6 : 1, k));
    }
    // A byte copy of the whole queue shows a change in any slot, not just in the one a test would
    // think to look at.
    std::vector<uint8_t> before(sizeof s.queue);
    std::memcpy(before.data(), s.queue, before.size());
    sim_post_event(Event(2, 999));
    EXPECT_EQ(std::memcmp(before.data(), s.queue, before.size()), 0);
    sim_post_event(Event(0, 5));  // type 0 is no event
    EXPECT_EQ(std::memcmp(before.data(), s.queue, before.size()), 0);

    sim_purge_events_cat6();
    EXPECT_EQ(s.queue[3].type, 0);
    EXPECT_EQ(s.queue[4].type, 1);
    // A post takes the free slot 3 although later slots are occupied. Purging leaves the gap in
    // place and does not move the later events down.
    sim_post_event(Event(2, 777));
    EXPECT_EQ(s.queue[3].type, 2);
    EXPECT_EQ(s.queue[3].subject, 777);
}

TEST(SimEvent, CollectTakesCategoryInSlotOrderAndStopsAt16ForCategory6) {
    LoadedArchive archive(CategoryWorld());
    // The two posts alternate, so slot 2k holds subject k and slot 2k + 1 holds subject 100 + k.
    // The sixteenth match is slot 15, where k = 7, hence subject 107 in the last entry.
    for (int k = 0; k < 20; ++k) {
        sim_post_event(Event(6, k));
        sim_post_event(Event(16, 100 + k));  // category 6 too
    }
    sim_post_event(Event(3, 50));
    // Static storage starts zeroed, so a type of 0 at index 16 shows that no seventeenth event was
    // written.
    static SimEvent buffer[64];
    int32_t count = -1;
    sim_collect_events(&count, buffer, 6);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(buffer[0].subject, 0);
    EXPECT_EQ(buffer[1].subject, 100);
    EXPECT_EQ(buffer[15].subject, 107);
    EXPECT_EQ(buffer[16].type, 0);
    // Count and buffer are written afresh: the result is 1, not 17. The category 3 event sits in
    // slot 40, behind all the category 6 ones, and is still found.
    sim_collect_events(&count, buffer, 3);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(buffer[0].subject, 50);
}

TEST(SimEvent, StepEndKeepsSquadWordAndRetiresShortLivedCategories) {
    LoadedArchive archive(CategoryWorld());
    SimEventState& s = sim_event_state();
    for (int c = 1; c <= 9; ++c) {
        sim_post_event(Event(c, c));
    }
    // The 884 bytes from state offset 370356 and the bytes around them.
    uint8_t* base = reinterpret_cast<uint8_t*>(&sim_state());
    // The fill must come before the bits are set, or it would overwrite them. The four extra bytes
    // on each side are guards: the leading ones are squad_word, which the step end must keep.
    std::memset(base + 370352, 0xab, 4 + 884 + 4);
    sim_member_event_bit_set(3, 40);
    sim_game_event_bit_set(52);
    // The step end hands the current bits to the previous set and then clears the current one, so
    // member bit 40 can afterwards be read only through the sim_prev_ call.
    sim_step_end_events();
    EXPECT_EQ(s.squad_word, 0xababababu);
    for (int b = 0; b < 884; ++b) {
        ASSERT_EQ(base[370356 + b], 0) << "byte " << b;
    }
    EXPECT_EQ(base[370356 + 884], 0xab);
    EXPECT_NE(sim_prev_member_event_bit(3, 40), 0u);
    EXPECT_NE(sim_prev_game_event_bit(52), 0u);
    EXPECT_EQ(sim_member_event_bit(3, 40), 0u);
    int kept[10] = {};
    for (const SimEvent& e : s.queue) {
        if (e.type != 0) {
            kept[e.type] = 1;
        }
    }
    // Indexed by category, with entry 0 unused. Categories 1, 6 and 9 outlive the step; the two
    // purges below remove them.
    const int expected[10] = {0, 1, 0, 0, 0, 0, 1, 0, 0, 1};
    for (int c = 1; c <= 9; ++c) {
        EXPECT_EQ(kept[c], expected[c]) << "category " << c;
    }
    sim_purge_events_cat1_9();
    sim_purge_events_cat6();
    for (const SimEvent& e : s.queue) {
        EXPECT_EQ(e.type, 0);
    }
}

TEST(SimEvent, WritesByPlayerIdOutsideTheSquadChangeNoSlot) {
    LoadedArchive archive;
    SquadRecord& squad = sim_state().own.squad;
    squad.members[0].player_id = 11;
    squad.members[5].player_id = 12;
    sim_member_event_bit_set_of_player(12, 40);
    EXPECT_NE(sim_member_event_bit(5, 40), 0u);
    SimEventState& s = sim_event_state();
    // 161 words are 23 squad slots of 7 words each, so a stray write to any slot shows up.
    std::vector<uint32_t> before(s.member_bits, s.member_bits + 161);
    sim_member_event_bit_set_of_player(13, 41);  // not in the squad
    sim_member_event_bit_set_of_player(0, 42);   // not a player id
    EXPECT_EQ(std::vector<uint32_t>(s.member_bits, s.member_bits + 161), before);
    // Reads still answer slot 0's bits for him.
    sim_member_event_bit_set(0, 7);
    EXPECT_NE(sim_member_event_bit_of_player(13, 7), 0u);
}

TEST(SimEvent, BitNumbersMapToWordsAndMasks) {
    LoadedArchive archive;
    SimEventState& s = sim_event_state();
    sim_member_event_bit_set(2, 223);
    // 223 = 6 * 32 + 31, so the bit is the top one in the seventh word of slot 2.
    EXPECT_EQ(s.member_bits[2 * 7 + 6], 0x80000000u);
    EXPECT_EQ(sim_member_event_bit(2, 223), 0x80000000u);
    sim_game_event_bit_set(33);
    // 33 = 32 + 1: word 1, mask 1 << 1 = 2.
    EXPECT_EQ(s.game_bits[1], 2u);
    sim_squad_event_bit_set(31);
    EXPECT_EQ(sim_squad_event_bit(31), 0x80000000u);
    sim_event_flag_set(613);
    // 613 = 19 * 32 + 5, which gives word 19 and bit 5.
    EXPECT_EQ(s.type_flags[19], 1u << 5);
    EXPECT_NE(sim_event_flag_test(613), 0u);
    sim_event_flag_clear(613);
    EXPECT_EQ(sim_event_flag_test(613), 0u);

    // Numbers beyond a set touch nothing else.
    const SimEventState before = s;
    // Bit 224 of slot 22 would fall in word 22 * 7 + 7 = 161, just behind the member words. The
    // other numbers are also the first ones past their sets, or below zero, so a missing range
    // check would show in the comparison.
    sim_member_event_bit_set(22, 224);
    sim_member_event_bit_set(0, -1);
    sim_game_event_bit_set(192);
    sim_squad_event_bit_set(32);
    sim_event_flag_set(640);
    EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);
    EXPECT_EQ(sim_member_event_bit(21, 7 * 32 + 5), 0u);
}

TEST(SimEvent, StoriesKeepTheirStepsAndFinishReplacesTheDoneWord) {
    LoadedArchive archive;
    sim_story_begin(4, 1);
    EXPECT_TRUE(sim_story_active(4));
    EXPECT_TRUE(sim_story_has_steps(4));
    // A nonzero count makes the reset by the next advance visible.
    sim_story_record(4)->months_since_step = 5;
    sim_story_advance(4, 2);
    EXPECT_EQ(sim_story_record(4)->months_since_step, 0);
    sim_story_record(4)->months_since_step = 3;
    sim_story_advance(4, 2);  // already there: word 1 stays
    EXPECT_EQ(sim_story_record(4)->months_since_step, 3);
    EXPECT_TRUE(sim_story_step_done_ever(4, 2));
    // Finishing marks its own step as well: bits 1 and 2 come from the run, bit 5 from this call.
    sim_story_finish(4, 5);
    EXPECT_FALSE(sim_story_active(4));
    EXPECT_EQ(sim_event_state().story_done[4], (1u << 1) | (1u << 2) | (1u << 5));

    // A later run that reaches only step 3 replaces the done word.
    sim_story_begin(4, 3);
    sim_story_finish(4, 3);
    EXPECT_EQ(sim_event_state().story_done[4], 1u << 3);
    // Step 5 was reached in the first run, but the answer comes from the done word, which now
    // holds only step 3.
    EXPECT_FALSE(sim_story_step_done_ever(4, 5));
    sim_story_begin(6, 7);
    // Aborting also stores the steps reached so far. A story begun at step 7 has only bit 7, with
    // no bits for the lower steps.
    sim_story_abort(6);
    EXPECT_EQ(sim_event_state().story_done[6], 1u << 7);
}

TEST(SimEvent, MonthAndSeasonTicksCountAndStopAt99) {
    LoadedArchive archive;
    SimEventState& s = sim_event_state();
    sim_story_begin(17, 1);
    sim_story_begin(18, 1);  // beyond the ticked stories
    // From 98, three ticks would reach 101 without the limit; the counter has to stop at 99.
    s.wait_counters[0].months = 98;
    s.wait_counters[8].seasons = 98;
    s.handler_words[3] = 9;
    s.handler_words[4] = 9;
    for (int k = 0; k < 3; ++k) {
        sim_story_month_tick();
        sim_story_season_tick();
    }
    EXPECT_EQ(s.stories[17].months_since_step, 3);
    EXPECT_EQ(s.stories[17].months_running, 3);
    EXPECT_EQ(s.stories[18].months_running, 0);
    EXPECT_EQ(s.wait_counters[0].months, 99);
    EXPECT_EQ(s.wait_counters[1].months, 3);
    EXPECT_EQ(s.wait_counters[8].seasons, 99);
    EXPECT_EQ(s.handler_words[3], 0);
    EXPECT_EQ(s.handler_words[4], 9);
}

TEST(SimEvent, ValidationClampsQueueStoriesAndCounters) {
    LoadedArchive archive;
    SeasonState& state = sim_state();
    SimEventState& s = state.event_state;
    // This first pass settles everything unrelated, so the next return value counts only the
    // faults planted below.
    sim_state_validate(state);  // whatever else a cleared state needs
    s.queue[0].type = 700;
    s.queue[1].type = -4;
    // 613 is the upper limit itself and is not corrected. That leaves six corrections: two types,
    // one step, two counters and the report word.
    s.queue[2].type = 613;
    s.stories[0].step = 40;
    s.wait_counters[0].months = 200;
    s.wait_counters[1].seasons = 100;
    state.report_queue_word = 7;
    EXPECT_EQ(sim_state_validate(state), 6);
    EXPECT_EQ(s.queue[0].type, 613);
    EXPECT_EQ(s.queue[1].type, 0);
    EXPECT_EQ(s.stories[0].step, 31);
    EXPECT_EQ(s.wait_counters[0].months, 99);
    EXPECT_EQ(s.wait_counters[1].seasons, 99);
    EXPECT_EQ(state.report_queue_word, 2);
    // A second pass finds nothing to correct, so the clamped values are themselves valid.
    EXPECT_EQ(sim_state_validate(state), 0);
}
