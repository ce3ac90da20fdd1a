/*
 * Checks how topic records become menu rows, headline messages, icons and placeholder arguments,
 * and when the hub opens the topic menu. Some tests hand a record straight to TopicAddRows,
 * TopicArgs or TopicIsNotable; others post it to the shared board and read it back through
 * TopicBuildRows and TopicsToShowNow. TopicAddRows appends at the caller's count, while
 * TopicBuildRows puts a row with message 0 first, so an empty board still gives 1. The results
 * also depend on the season date and option 9, which the fixture sets before each test.
 */
#include "standard/menu/info/TopicRows.h"

#include <gtest/gtest.h>

#include <vector>

#include "standard/menu/info/tests/RecordTestSupport.h"
#include "standard/menu/system/TopicLevel.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// The parameter names give byte offsets in the record, so words[0] is the word at 8 and words[2]
// the word at 16. The other fields stay zero, which makes a type 7 or 12 topic from this helper
// one without players.
TopicRecord Topic(int32_t type, uint32_t bytes8 = 0, int32_t w12 = 0, int32_t w16 = 0) {
    TopicRecord t{};
    t.type = type;
    t.words[0] = static_cast<int32_t>(bytes8);
    t.words[1] = w12;
    t.words[2] = w16;
    return t;
}

// Bytes 8, 9, 10, 11 packed little-endian into the word at 8.
constexpr uint32_t B(uint32_t b8, uint32_t b9, uint32_t b10 = 0, uint32_t b11 = 0) {
    // Each argument must fit in a byte, or it spills into its neighbour. B(1, 0, 2) gives 0x20001:
    // byte 8 is 1 and byte 10 is 2.
    return b8 | (b9 << 8) | (b10 << 16) | (b11 << 24);
}

class TopicRows : public ::testing::Test {
  protected:
    // The row counts below rely on an empty board, and the ratings on year 1. Tests that need
    // another date or option change it after this.
    void SetUp() override {
        TopicClear();
        Date(1, 4, 1);
        sim_option_set(9, 0);
    }
    static void Date(int year, int month, int week, int half = 0) {
        SetSeasonDate(year, month, week, half);
    }
    SeasonWorld world_;
};

TEST_F(TopicRows, LevelRatingFollowsBothStageTables) {
    struct Case {
        int32_t level, stage, rating;
    };
    // Within one stage the rating grows with the level: at stage 2 the levels 3, 4, 5 and 6 give
    // 0, 1, 1 and 2. The last three cases leave the usual range and must still give a rating from
    // 0 to 2.
    const Case cases[] = {
        {4, 0, 2},   {3, 0, 1},   {2, 1, 1},   {1, 0, 0},   {6, 2, 2},   {5, 2, 1},
        {4, 2, 1},   {3, 2, 0},   {11, 13, 2}, {10, 13, 1}, {9, 13, 1},  {12, 19, 2},
        {11, 19, 1}, {9, 19, 0},  {13, 20, 2}, {11, 25, 1}, {14, 26, 2}, {13, 31, 1},
        {11, 31, 0}, {99, 99, 2}, {-5, -5, 0}, {15, 40, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.level << " @ " << k.stage);
        EXPECT_EQ(TopicLevelRating(k.level, k.stage), k.rating);
    }
}

// The flag bytes of several types add up to a message number. Type 19 starts at 131, adds 4 when
// byte 9 is clear, 2 when byte 8 is set and 1 when byte 10 is set, so B(1, 0, 1) gives 138. Type
// 20 starts at 139, adds 3 for byte 8, then 0, 1 or 2 for a word at 16 that is zero, one or
// anything else tried here. In type 21 byte 9 chooses whether byte 10 or byte 11 decides.
TEST_F(TopicRows, EachTypeMakesItsHeadlineAndIcon) {
    // Year 1: stage row 1 (levels 4.. rate 2, levels 2..3 rate 1).
    struct Case {
        TopicRecord topic;
        int32_t message, kind;  // message 0: no row
    };
    // Type 6 carries two flags in bytes 8 and 9 and their levels in bytes 10 and 11. The message
    // is 1 + 3 * rating, plus 0 for the first flag, 1 for the second or 2 for both. With both set
    // and unequal ratings, the higher one stands alone: levels 2 and 9 rate 1 and 2, so the second
    // gives 1 + 6 + 1 = 8. Levels 9 and 9 tie at 2 and give 9. A level whose flag is clear is
    // ignored. In type 22 the 0x100 sets byte 13, which overrides the word at 16.
    const Case cases[] = {
        {Topic(1, 77, 2), 24, 5},
        {Topic(1, 77, 0), 23, 5},
        {Topic(2, 77), 25, 4},
        {Topic(3, 5), 31, 7},
        {Topic(4, 2), 68, 7},
        {Topic(5), 0, 0},
        {Topic(6, B(1, 0, 1)), 1, 1},
        {Topic(6, B(1, 0, 2)), 4, 1},
        {Topic(6, B(1, 0, 9)), 7, 1},
        {Topic(6, B(0, 1, 0, 3)), 5, 1},
        {Topic(6, B(0, 1, 0, 8)), 8, 1},
        {Topic(6, B(1, 1, 0, 0)), 3, 1},
        {Topic(6, B(1, 1, 2, 9)), 8, 1},
        {Topic(6, B(1, 1, 9, 2)), 7, 1},
        {Topic(6, B(1, 1, 9, 9)), 9, 1},
        {Topic(6, B(0, 0, 9, 9)), 0, 0},
        {Topic(8, 1), 103, 7},
        {Topic(9, 0), 113, 7},
        {Topic(10, 3), 119, 7},
        {Topic(11, 1), 121, 7},
        {Topic(13, 40), 126, 1},
        {Topic(16, 2), 129, 1},
        {Topic(17, 2, 77, 78), 11, 5},
        {Topic(18, 3), 130, 7},
        {Topic(19, B(1, 1, 1)), 134, 1},
        {Topic(19, B(1, 1, 0)), 133, 1},
        {Topic(19, B(0, 1, 1)), 132, 1},
        {Topic(19, B(0, 1, 0)), 131, 1},
        {Topic(19, B(1, 0, 1)), 138, 1},
        {Topic(19, B(1, 0, 0)), 137, 1},
        {Topic(19, B(0, 0, 1)), 136, 1},
        {Topic(19, B(0, 0, 0)), 135, 1},
        {Topic(20, B(0, 0), 0, 0), 139, 6},
        {Topic(20, B(0, 0), 0, 1), 140, 6},
        {Topic(20, B(0, 0), 0, -4), 141, 6},
        {Topic(20, B(1, 0), 0, 0), 142, 6},
        {Topic(20, B(1, 0), 0, 1), 143, 6},
        {Topic(20, B(1, 0), 0, 7), 144, 6},
        {Topic(21, B(1, 1, 1)), 149, 6},
        {Topic(21, B(1, 1, 0)), 150, 6},
        {Topic(21, B(1, 0, 0, 1)), 152, 6},
        {Topic(21, B(1, 0, 0, 0)), 151, 6},
        {Topic(21, B(0, 1, 1)), 145, 6},
        {Topic(21, B(0, 1, 0)), 146, 6},
        {Topic(21, B(0, 0, 0, 1)), 148, 6},
        {Topic(21, B(0, 0, 0, 0)), 147, 6},
        {Topic(22, 0, 0, 5), 156, 1},
        {Topic(22, 0, 0, 3), 155, 1},
        {Topic(22, 0, 0, 1), 154, 1},
        {Topic(22, 0, 0, 0), 153, 1},
        {Topic(22, 0, 0x100, 0), 157, 1},
        {Topic(23, 77), 158, 1},
        {Topic(25, 77), 160, 1},
        {Topic(26, 77), 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << k.topic.type << " word8 " << k.topic.words[0]);
        TopicEntry rows[kTopicRows];
        int32_t count = 0;
        TopicAddRows(k.topic, rows, count);
        // The count is asserted before rows[0] is read, because a topic without a headline leaves
        // the array unfilled.
        ASSERT_EQ(count, k.message != 0 ? 1 : 0);
        if (count == 1) {
            EXPECT_EQ(rows[0].message, k.message);
            EXPECT_EQ(rows[0].kind, k.kind);
            EXPECT_EQ(rows[0].record.type, k.topic.type);
        }
    }
}

// Sixteen topics of three players would need 48 rows. The list ends at 17: the leading row and 16
// player rows.
TEST_F(TopicRows, SixteenTransferTopicsStopAtSeventeenRowsOfOnePlayerEach) {
    TopicSetLongLife();
    for (int32_t i = 0; i < 16; ++i) {
        TopicRecord t{};
        t.type = 7;
        for (int32_t p = 0; p < 3; ++p) {
            t.words[p] = 10 + p;                // clubs at 8, 12, 16
            t.words[3 + p] = 1000 + 3 * i + p;  // players at 20, 24, 28
            t.words[6 + p] = 20000 + p;         // amounts at 32, 36, 40
        }
        TopicPost(t);
    }
    TopicEntry rows[kTopicRows];
    EXPECT_EQ(TopicBuildRows(rows), 17);
    EXPECT_EQ(rows[0].message, 0);
    EXPECT_EQ(rows[0].record.type, 0);
    // Row 2 is the second player of the first topic: only its own club, id and amount.
    const TopicEntry& r = rows[2];
    EXPECT_EQ(r.message, 100);
    EXPECT_EQ(r.kind, 1);
    // The posted record had lifetime 0, so this value is set on the way from the post to the row.
    EXPECT_EQ(r.record.lifetime, 2);
    // The second player's words move to the first place of each group of three: 11 from words[1],
    // 1001 from words[4] and 20001 from words[7]. The other places are zeroed.
    const int32_t expected[9] = {11, 0, 0, 1001, 0, 0, 20001, 0, 0};
    for (int32_t w = 0; w < 9; ++w) {
        EXPECT_EQ(r.record.words[w], expected[w]) << "word at " << 8 + 4 * w;
    }
    // Rows 1 to 15 hold the first five topics, three players each. Row 16 therefore starts the
    // topic with i = 5, whose first player is 1000 + 3 * 5.
    EXPECT_EQ(rows[16].record.words[3], 1000 + 15);  // the 16th row: topic 6's first player
}

// Type 12 makes one row for the whole topic, unlike type 7 with its row for each player. The
// message tells one accepted player (124) from two (125), and an accepted player moves up to
// words[3].
TEST_F(TopicRows, TransferRowsKeepOnlyAcceptedPlayers) {
    TopicRecord t{};
    t.type = 12;
    t.words[3] = 0;      // not a player
    t.words[4] = 5000;   // accepted
    t.words[5] = 14320;  // outside the range
    TopicEntry rows[kTopicRows];
    int32_t count = 0;
    TopicAddRows(t, rows, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(rows[0].message, 124);
    EXPECT_EQ(rows[0].record.words[3], 5000);
    // The count is carried over from the first call, so this row lands at rows[1] and leaves
    // rows[0] alone.
    t.words[5] = 6000;
    TopicAddRows(t, rows, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(rows[1].message, 125);
    t.words[4] = t.words[5] = 0;
    t.type = 7;
    TopicAddRows(t, rows, count);
    t.type = 12;
    TopicAddRows(t, rows, count);
    EXPECT_EQ(count, 2);  // neither makes a row without players
}

TEST_F(TopicRows, TheHubOpensTheMenuByOptionNine) {
    EXPECT_FALSE(TopicsToShowNow());  // empty board, any option
    TopicEntry rows[kTopicRows];
    EXPECT_EQ(TopicBuildRows(rows), 1);

    TopicPost(Topic(20, 0, 0, 1));
    struct Case {
        int option;
        bool shows;
    };
    // Option 0 shows the posted topic and option 1 does not. Option 2 asks for a notable topic,
    // which this one is not. The order matters: the loop leaves the option at 2 for the last
    // check.
    for (const Case& k : {Case{0, true}, Case{1, false}, Case{2, false}}) {
        sim_option_set(9, k.option);
        EXPECT_EQ(TopicsToShowNow(), k.shows) << "option " << k.option;
    }
    TopicPost(Topic(2, 77));
    EXPECT_TRUE(TopicsToShowNow());  // option 2 now finds a notable one
}

TEST_F(TopicRows, NotabilityByType) {
    TopicRecord rich{};
    rich.type = 7;
    rich.words[3] = 900;
    // The amount must exceed 10000 to count, so 10001 and 10000 sit on either side of the limit.
    rich.words[6] = 10001;
    TopicRecord cheap = rich;
    cheap.words[6] = 10000;
    TopicRecord badId = rich;
    badId.words[3] = -1;
    struct Case {
        TopicRecord topic;
        bool notable;
    };
    // Type 6 is judged by the rating of the flagged levels in year 1: level 1 rates 0 and is not
    // enough, level 2 rates 1 and is, and one such level out of two suffices. In B(0, 1, 9, 1) the
    // 9 belongs to a clear flag and does not help. Type 19 goes by byte 8, and type 22 loses its
    // notability when the low byte of the word at 12 is set.
    const Case cases[] = {
        {Topic(5), false},
        {Topic(25), false},
        {Topic(6, B(0, 0)), true},
        {Topic(6, B(1, 0, 1)), false},
        {Topic(6, B(1, 0, 2)), true},
        {Topic(6, B(1, 1, 1, 2)), true},
        {Topic(6, B(0, 1, 9, 1)), false},
        {rich, true},
        {cheap, false},
        {badId, false},
        {Topic(19, B(1, 0)), true},
        {Topic(19, B(0, 1)), false},
        {Topic(22, 0, 0x1, 0), false},
        {Topic(22, 0, 0, 0), true},
        {Topic(13, 4), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << k.topic.type << " word8 " << k.topic.words[0]);
        EXPECT_EQ(TopicIsNotable(k.topic), k.notable);
    }
}

// The date is tested when the board is read, not when the topic is posted: the same posted topic
// appears as soon as the date moves on.
TEST_F(TopicRows, AnOpeningDateQuietTopicIsNeitherShownNorCounted) {
    Date(0, 0, 2, 0);
    TopicPost(Topic(22, 0, 0, 5));
    TopicEntry rows[kTopicRows];
    EXPECT_EQ(TopicBuildRows(rows), 1);
    for (int option : {0, 2}) {
        sim_option_set(9, option);
        EXPECT_FALSE(TopicsToShowNow()) << "option " << option;
    }
    Date(0, 0, 2, 1);  // the second half of the same week is not the opening date
    EXPECT_TRUE(TopicsToShowNow());
    EXPECT_EQ(TopicBuildRows(rows), 2);
    EXPECT_EQ(rows[1].message, 156);
}

}  // namespace

namespace {

using Src = TopicArgSource;

// One record, given by its words at 8, 12, 16 and 20, and the arguments expected from it in order.
struct ArgCase {
    int32_t type;
    uint32_t bytes8;
    int32_t w12;
    int32_t w16;
    int32_t w20;
    std::vector<TopicArg> want;
};

}  // namespace

TEST_F(TopicRows, ArgsEachTypeFillsItsPlaceholders) {
    // Type 1 takes its number from the low byte of the word at 16, so 0x1207 gives 7. Type 17
    // reads the count of persons from the word at 8. Type 18 uses table 31 with the word at 12, or
    // table 32 with the word at 8 when the former is zero. For type 21 the words 1 to 4 at 12 give
    // 16, 8, 4 and 2 as second value, and byte 11 turns that 2 into 1.
    const std::vector<ArgCase> cases = {
        {1, 500, 0, 0x1207, 0, {{'B', 0, Src::Person, 0, 500, 0}, {'A', 0, Src::Number, 0, 7, 0}}},
        {2, 501, 0, 0, 0, {{'B', 0, Src::Person, 0, 501, 0}}},
        {23, 502, 0, 0, 0, {{'B', 0, Src::Person, 0, 502, 0}}},
        {24, 503, 0, 0, 0, {{'B', 0, Src::Person, 0, 503, 0}}},
        {7, 12, 0, 0, 900, {{'B', 0, Src::Person, 0, 900, 0}, {'C', 0, Src::Club, 0, 12, 0}}},
        {12, 13, 0, 0, 901, {{'B', 0, Src::Person, 0, 901, 0}}},
        {13, 14, 0, 0, 0, {{'C', 0, Src::Club, 0, 14, 0}}},
        {14, 15, 0, 0, 0, {{'C', 0, Src::Club, 0, 15, 0}}},
        {15, 3, 0, 0, 0, {{'E', 0, Src::SysText, 10, 3, 0}}},
        {16, 4, 0, 0, 0, {{'E', 0, Src::SysText, 10, 4, 0}}},
        {17, 1, 600, 601, 0, {{'B', 0, Src::Person, 0, 600, 0}}},
        {17, 2, 600, 601, 0, {{'B', 0, Src::Person, 0, 600, 0}, {'B', 1, Src::Person, 0, 601, 0}}},
        {18, 5, 9, 0, 0, {{'D', 0, Src::SysText, 31, 9, 0}}},
        {18, 5, 0, 0, 0, {{'D', 0, Src::SysText, 32, 5, 0}}},
        {19, 0, 602, 0, 0, {{'B', 0, Src::Person, 0, 602, 0}}},
        {20, 1, 6, 0, 0, {{'E', 0, Src::SysText, 0, 6, 0}}},
        {21, 0, 1, 0, 0, {{'F', 1, Src::Stage, 0, 4, 16}}},
        {21, 0, 2, 0, 0, {{'F', 1, Src::Stage, 0, 4, 8}}},
        {21, 0, 3, 0, 0, {{'F', 1, Src::Stage, 0, 4, 4}}},
        {21, B(0, 0, 0, 1), 4, 0, 0, {{'F', 1, Src::Stage, 0, 4, 1}}},
        {21, 0, 4, 0, 0, {{'F', 1, Src::Stage, 0, 4, 2}}},
        {21, 0, 9, 0, 0, {{'F', 1, Src::Stage, 0, 3, 4}}},
        {3, 2, 0, 0, 0, {}},
        {6, B(1, 1, 3, 3), 0, 0, 0, {}},
        {22, 0, 0, 5, 0, {}},
        {25, 0, 0, 0, 0, {}},
    };
    for (const ArgCase& c : cases) {
        TopicRecord t = Topic(c.type, c.bytes8, c.w12, c.w16);
        t.words[3] = c.w20;
        TopicArg got[2];
        const int32_t n = TopicArgs(t, got);
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " w12 " << c.w12);
        // Asserted first because the loop indexes both lists up to n.
        ASSERT_EQ(n, static_cast<int32_t>(c.want.size()));
        for (int32_t i = 0; i < n; ++i) {
            const TopicArg& w = c.want[static_cast<size_t>(i)];
            EXPECT_EQ(got[i].group, w.group);
            EXPECT_EQ(got[i].slot, w.slot);
            EXPECT_EQ(got[i].source, w.source);
            EXPECT_EQ(got[i].table, w.table);
            EXPECT_EQ(got[i].value, w.value);
            EXPECT_EQ(got[i].value2, w.value2);
        }
    }
}

TEST_F(TopicRows, ArgsTypeSevenRowNamesItsOwnPlayer) {
    // A topic of two accepted players: the second row names the second player and his club.
    TopicRecord t{};
    t.type = 7;
    t.words[0] = 11;    // club of player 1
    t.words[1] = 22;    // club of player 2
    t.words[3] = 4000;  // player 1
    t.words[4] = 4321;  // player 2
    TopicEntry rows[kTopicRows];
    int32_t count = 0;
    TopicAddRows(t, rows, count);
    ASSERT_EQ(count, 2);
    TopicArg got[2];
    // The row's record is passed, not the posted topic: the row already has the second player and
    // his club in the first places, where the arguments are read.
    ASSERT_EQ(TopicArgs(rows[1].record, got), 2);
    EXPECT_EQ(got[0].value, 4321);
    EXPECT_EQ(got[1].value, 22);
}
