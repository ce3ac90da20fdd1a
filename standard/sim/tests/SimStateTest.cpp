/*
 * Checks the season state's calendar, random seeds, save support, work buffers and validation. The
 * state and the random streams are global to the process, so nearly all tests begin with
 * sim_state_clear(), directly or through the fixture, which zeroes the date and restarts the
 * streams. Draws are predicted by an Expected generator that runs beside the real stream and must
 * be advanced by the same number of draws. The work buffer tests also need the memory manager
 * running, which their fixture starts and stops.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mem/MemoryBlocks.h"
#include "platform/sdk/Sfmt11213.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/sim_year_record.h"

namespace {

// The low 16 bits of the next draws of a stream seeded with `seed`, computed on its own.
struct Expected {
    SceSfmt11213Context ctx;
    explicit Expected(uint32_t seed) { sceSfmt11213InitGenRand(&ctx, seed); }
    // Both this and next() use up exactly one draw, so either keeps the generator in step with a
    // stream.
    uint32_t next16() { return sceSfmt11213GenRand32(&ctx) & 0xffff; }
    uint32_t next() { return sceSfmt11213GenRand32(&ctx); }
};

// Writes the five fields without checking that they agree. In a consistent date step = month x 8 +
// week x 2 + half, for example 5 x 8 + 2 x 2 + 1 = 45.
void setDate(int year, int month, int week, int half, int step) {
    SeasonDate& d = sim_state().date;
    d.year_index = static_cast<uint16_t>(year);
    d.month = static_cast<uint8_t>(month);
    d.week = static_cast<uint8_t>(week);
    d.half = static_cast<uint8_t>(half);
    d.step = static_cast<uint8_t>(step);
}

TEST(SimState, DateStepAdvancesAndDrawsTheSeedsOfItsBoundary) {
    enum Seeds { kStep = 1, kWeek = 2, kMonth = 4, kSeason = 8 };
    // A month has 4 weeks of 2 halves, which makes 8 steps, and a year has 96, numbered 0 to 95.
    // Only the largest boundary crossed draws its seed: going from step 95 to 0 also ends a week
    // and a month, but just the season and step seeds are drawn and the other two stay 0.
    const struct {
        int year, month, week, half, step;
        int nYear, nMonth, nWeek, nHalf, nStep;
        int drawn;  // seeds drawn, in the order season/month/week then step
    } cases[] = {
        {3, 11, 3, 1, 95, 4, 0, 0, 0, 0, kSeason | kStep},
        {0, 4, 3, 1, 39, 0, 5, 0, 0, 40, kMonth | kStep},
        {0, 0, 2, 0, 4, 0, 0, 2, 1, 5, kStep},  // a new game's first advance
        {1, 6, 1, 1, 51, 1, 6, 2, 0, 52, kWeek | kStep},
        {0, 10, 3, 1, 87, 0, 11, 0, 0, 88, kMonth | kStep},
    };
    for (const auto& c : cases) {
        sim_state_clear();
        Expected stream(1);
        setDate(c.year, c.month, c.week, c.half, c.step);
        sim_date_step();
        const SeasonState& s = sim_state();
        EXPECT_EQ(s.date.year_index, c.nYear);
        EXPECT_EQ(s.date.month, c.nMonth);
        EXPECT_EQ(s.date.week, c.nWeek);
        EXPECT_EQ(s.date.half, c.nHalf);
        EXPECT_EQ(s.date.step, c.nStep);
        // The boundary's seed is drawn before the step's, so this draw must be taken before the
        // one in the step_seed check. When no boundary is crossed nothing is drawn here, and the
        // step seed is the stream's first draw.
        const uint32_t first = (c.drawn & ~kStep) != 0 ? stream.next16() : 0;
        EXPECT_EQ(s.season_seed, (c.drawn & kSeason) ? first : 0u) << c.step;
        EXPECT_EQ(s.month_seed, (c.drawn & kMonth) ? first : 0u) << c.step;
        EXPECT_EQ(s.week_seed, (c.drawn & kWeek) ? first : 0u) << c.step;
        EXPECT_EQ(s.step_seed, stream.next16()) << c.step;
    }
}

TEST(SimState, CalendarHelpers) {
    sim_state_clear();
    EXPECT_EQ(sim_calendar_year(), 2008);
    setDate(2, 5, 2, 1, 45);
    EXPECT_EQ(sim_step_index(), 2 * 96 + 45);
    EXPECT_TRUE(sim_is_step_45_or_85());
    EXPECT_FALSE(sim_is_month_end());
    // Month 12 and week 5 are held at 11 and 3, and half 2 at 1, giving 95, the last step of a
    // year.
    EXPECT_EQ(sim_step_code(12, 5, 2), 11 * 8 + 3 * 2 + 1);
    int m = -1, w = -1, h = -1;
    // 0xff splits as 255 / 8 = 31 for the month, with remainder 7 = 3 x 2 + 1 for week and half.
    sim_step_split(0xff, &m, &w, &h);  // month 31 clamps to 11
    EXPECT_EQ(m, 11);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 1);
    // Month 1, week 0, half 1 is step 1 x 8 + 1 = 9, and each step takes 84 calendar elements. A
    // negative month is held at 0.
    EXPECT_EQ(sim_calendar_step(1, 0, 1), sim_state().calendar + 9 * 84);
    EXPECT_EQ(sim_calendar_month(-3), sim_state().calendar);
}

TEST(SimState, ResetKeepsTheStreamsAndClearRestartsThem) {
    sim_state_clear();
    for (int k = 0; k < 5; ++k)
        RandomStreams::Next(2);
    Expected two(2);
    for (int k = 0; k < 5; ++k)
        two.next();
    // The reset zeroes the date but must leave stream 2 where it stands, so the next value is its
    // sixth draw, not its first.
    sim_state().date.year_index = 7;
    sim_state_reset();
    EXPECT_EQ(sim_state().date.year_index, 0);
    EXPECT_EQ(RandomStreams::Next(2), two.next());

    RandomStreams::Next(4);
    sim_state_clear();
    // After a clear, stream n starts afresh with its own number as seed.
    for (uint32_t n = 0; n < 7; ++n) {
        Expected fresh(n);
        EXPECT_EQ(RandomStreams::Next(static_cast<int>(n)), fresh.next()) << "stream " << n;
    }
}

// A save carries the streams in the state's record: what is drawn after loading it is what was
// drawn after saving it, and a broken stream is refused and reseeded while the others go on.
TEST(SimState, SavedStateCarriesTheRandomStreams) {
    sim_state_clear();
    for (int k = 0; k < 50; ++k) {
        RandomStreams::Next(k % 7);
    }
    // The streams run outside the state record, so they have to be stored into it before the bytes
    // are copied.
    sim_state_store_streams();
    std::vector<uint8_t> saved(sizeof(SeasonState));
    std::memcpy(saved.data(), &sim_state(), saved.size());
    std::vector<uint32_t> after;
    for (int k = 0; k < 20; ++k) {
        after.push_back(RandomStreams::Next(1));
        after.push_back(RandomStreams::Next(5));
    }
    // Copying the bytes back restores only the record. The running streams change when
    // sim_state_load_streams reads it.
    std::memcpy(&sim_state(), saved.data(), saved.size());
    ASSERT_TRUE(sim_state_load_streams());
    for (size_t k = 0; k < after.size(); k += 2) {
        EXPECT_EQ(RandomStreams::Next(1), after[k]);
        EXPECT_EQ(RandomStreams::Next(5), after[k + 1]);
    }

    // Exports the streams, draws the next two values of stream 1 and rewinds, so the checks after
    // the refused load know what should come next.
    std::vector<uint8_t> keep(kSimRandomStateSize);
    RandomStreams::ExportState(keep.data());
    const uint32_t expected[] = {RandomStreams::Next(1), RandomStreams::Next(1)};
    ASSERT_TRUE(RandomStreams::ImportState(keep.data()));
    sim_state().random_state[0] = 2;  // stream 0's seeded flag
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sim_state_load_streams());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
    // Stream 1 carries on from its present place. It does not go back to the position in the
    // record, which was saved 20 draws earlier.
    EXPECT_EQ(RandomStreams::Next(1), expected[0]);
    EXPECT_EQ(RandomStreams::Next(1), expected[1]);
}

TEST(SimState, MatchDayConditionIsAStreamOneDrawModuloThree) {
    sim_state_clear();
    Expected one(1);
    int calls = 0;
    // The hook is a lambda without captures, so it reaches the local count through a static
    // pointer. The pointer is set by assignment because a static's initialiser runs only once.
    static int* counter = nullptr;
    counter = &calls;
    sim_set_personnel_weekly_hook([] { ++*counter; });
    sim_draw_match_day_condition();
    sim_set_personnel_weekly_hook(nullptr);
    EXPECT_EQ(sim_state().date.match_day_condition, static_cast<int32_t>(one.next16() % 3));
    EXPECT_EQ(calls, 1);
}

// Gives each test a fresh memory manager and a cleared state. TearDown frees the work buffers
// before the manager that holds their heap is ended; after a test that has already freed them,
// this is a second sim_work_free.
class SimWorkBuffers : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetMemoryBlocks();
        GetMemoryManager().Init();
        sim_state_clear();
    }
    void TearDown() override {
        sim_work_free();
        GetMemoryManager().Term();
        host::resetMemoryBlocks();
    }
};

TEST_F(SimWorkBuffers, TakenAndGivenBackLastInFirstOut) {
    sim_work_alloc();
    void* taken[4];
    for (void*& t : taken)
        t = sim_work_take();
    // Three buffers exist, in archive slots 7 to 9, and are handed out in that order. The fourth
    // take gives null and is not counted.
    EXPECT_EQ(taken[0], sim_archive_slot(7));
    EXPECT_EQ(taken[1], sim_archive_slot(8));
    EXPECT_EQ(taken[2], sim_archive_slot(9));
    EXPECT_NE(taken[2], nullptr);
    EXPECT_EQ(taken[3], nullptr);
    EXPECT_EQ(sim_work_taken(), 3);
    sim_work_give_back(taken[1]);  // not the last taken: nothing
    EXPECT_EQ(sim_work_taken(), 3);
    sim_work_give_back(taken[2]);
    sim_work_give_back(taken[1]);
    EXPECT_EQ(sim_work_taken(), 1);
    sim_work_give_back(nullptr);
    EXPECT_EQ(sim_work_taken(), 1);
    // The buffers live on the "MODE" heap.
    EXPECT_EQ(GetMemoryManager().FindHeap(taken[0]), MemRootHeap(kHeapMode));
    sim_work_free();
    EXPECT_EQ(sim_archive_slot(7), nullptr);
    EXPECT_EQ(sim_work_take(), nullptr);
}

TEST_F(SimWorkBuffers, TemporaryBlocksComeFromWorkBuffersWhileAMissionArchiveExists) {
    sim_work_alloc();
    uint32_t mission = 0;
    // A pointer in slot 5 is what sends sim_temp_alloc to the work buffers. It points to a local,
    // so the slot is emptied before the test ends.
    sim_set_archive_slot(5, &mission);
    void* a = sim_temp_alloc();
    EXPECT_EQ(a, sim_archive_slot(7));
    sim_temp_free(a);
    EXPECT_EQ(sim_work_taken(), 0);
    sim_temp_free(nullptr);
    sim_set_archive_slot(5, nullptr);
}

TEST(SimState, MatchSquadsClearOnlyAfterAMark) {
    sim_state_clear();
    sim_match_squad(1)->club_id = 9;
    // The return value tells whether anything was cleared; without a mark the squad is left as it
    // was.
    EXPECT_EQ(sim_match_squads_clear(), 0);
    EXPECT_EQ(sim_match_squad(1)->club_id, 9);
    sim_match_squads_mark();
    EXPECT_EQ(sim_match_squads_clear(), 1);
    EXPECT_EQ(sim_match_squad(1)->club_id, 0);
}

TEST(SimState, LoadedStateIsClampedAndNamesTerminated) {
    sim_state_clear();
    SeasonState& s = sim_state();
    // With all bits set, unsigned fields hold their largest value and signed ones -1, so limits at
    // both ends are tried.
    std::memset(&s, 0xff, sizeof s);
    const int changed = sim_state_validate(s);
    EXPECT_GT(changed, 0);
    EXPECT_EQ(s.date.month, 11);
    EXPECT_EQ(s.date.week, 3);
    EXPECT_EQ(s.date.half, 1);
    EXPECT_EQ(s.date.step, 95);
    EXPECT_EQ(s.date.match_day_condition, 0);  // -1 clamps up
    EXPECT_EQ(s.own.history_index, 49);
    EXPECT_EQ(s.own.club_name[15], 0);
    EXPECT_EQ(s.own.short_name[8], 0);
    EXPECT_EQ(s.club229_short_name[8], 0);
    EXPECT_EQ(s.rival_club_id, 0);
    EXPECT_EQ(s.div2[19], 0);
    EXPECT_EQ(s.options[4], 0);
    EXPECT_EQ(s.capped_counter, 25);
    EXPECT_EQ(s.own.squad.members[22].position, 0);
    EXPECT_EQ(s.rosters[237].club_level, 31);
    EXPECT_EQ(s.edit_member.player_id, 0);  // an image holds its own edit player or nothing
    EXPECT_EQ(s.edit_member_2.flags, 0u);
    // Validation must settle in one pass, so a second run reports no changes.
    EXPECT_EQ(sim_state_validate(s), 0);  // a valid state is left alone
    s.edit_member.player_id = 55532;
    s.edit_member_2.player_id = 0xffff;
    EXPECT_EQ(sim_state_validate(s), 1);
    EXPECT_EQ(s.edit_member.player_id, 55532);
    EXPECT_EQ(s.edit_member_2.player_id, 0);

    // The extra section is separate from SeasonState: the fill above does not reach it, and it has
    // its own validate function. The sold players and the year record are read from it.
    SeasonStateExtra& extra = sim_state_extra();
    std::memset(&extra, 0xff, sizeof extra);
    EXPECT_GT(sim_state_extra_validate(extra), 0);
    EXPECT_EQ(sim_sold_players()[5].player_id, 0);
    EXPECT_EQ(sim_sold_players()[5].club_id, 0);
    EXPECT_EQ(sim_year_record().last_joined, 0);
    EXPECT_EQ(sim_state_extra_validate(extra), 0);
    sim_year_record().last_joined = 101;
    sim_state_clear();
    EXPECT_EQ(sim_year_record().last_joined, 0);  // the clear takes the section too
}

TEST(SimState, SaveFieldListCoversTheStateInOrder) {
    int n = 0;
    const SimSaveField* f = sim_state_save_fields(&n);
    ASSERT_GT(n, 0);
    // Holds the byte just past the previous field. Each field must start there or later, so the
    // list may leave gaps but never overlaps or goes backwards.
    uint32_t end = 0;
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(f[i].offset, end) << i;
        end = f[i].offset + f[i].element_size * f[i].count;
    }
    EXPECT_LE(end, sizeof(SeasonState));
    // The match-day condition keeps 9 bits, the two flags 1 bit.
    bool condition = false;
    for (int i = 0; i < n; ++i) {
        if (f[i].offset == 8)
            condition = f[i].saved_bits == 9 && f[i].is_signed;
        if (f[i].offset == 12 || f[i].offset == 392388) {
            EXPECT_EQ(f[i].saved_bits, 1);
        }
    }
    EXPECT_TRUE(condition);
    // One-bit fields of the season step's records: the rest schedules, the camp bookings'
    // started flags and the youth growth records' three flags.
    const struct {
        // These are byte offsets into SeasonState, so moving or resizing an earlier field shifts
        // them, and this table and the save list have to follow.
        uint32_t offset, count;
    } oneBit[] = {{84440, 8}, {84448, 184}, {85237, 1}, {85261, 1}, {91888, 3}, {92280, 3}};
    for (const auto& c : oneBit) {
        bool found = false;
        for (int i = 0; i < n; ++i) {
            if (f[i].offset == c.offset) {
                found = true;
                EXPECT_EQ(f[i].count, c.count) << c.offset;
                EXPECT_EQ(f[i].saved_bits, 1) << c.offset;
            }
        }
        EXPECT_TRUE(found) << c.offset;
    }
}

}  // namespace
