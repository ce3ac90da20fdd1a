#include "standard/menu/info/TopicRows.h"

#include <gtest/gtest.h>

#include "standard/menu/info/tests/RecordTestSupport.h"
#include "standard/menu/system/TopicLevel.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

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
    return b8 | (b9 << 8) | (b10 << 16) | (b11 << 24);
}

class TopicRows : public ::testing::Test {
  protected:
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

TEST_F(TopicRows, EachTypeMakesItsHeadlineAndIcon) {
    // Year 1: stage row 1 (levels 4.. rate 2, levels 2..3 rate 1).
    struct Case {
        TopicRecord topic;
        int32_t message, kind;  // message 0: no row
    };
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
        ASSERT_EQ(count, k.message != 0 ? 1 : 0);
        if (count == 1) {
            EXPECT_EQ(rows[0].message, k.message);
            EXPECT_EQ(rows[0].kind, k.kind);
            EXPECT_EQ(rows[0].record.type, k.topic.type);
        }
    }
}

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
    EXPECT_EQ(r.record.lifetime, 2);
    const int32_t expected[9] = {11, 0, 0, 1001, 0, 0, 20001, 0, 0};
    for (int32_t w = 0; w < 9; ++w) {
        EXPECT_EQ(r.record.words[w], expected[w]) << "word at " << 8 + 4 * w;
    }
    EXPECT_EQ(rows[16].record.words[3], 1000 + 15);  // the 16th row: topic 6's first player
}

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
    rich.words[6] = 10001;
    TopicRecord cheap = rich;
    cheap.words[6] = 10000;
    TopicRecord badId = rich;
    badId.words[3] = -1;
    struct Case {
        TopicRecord topic;
        bool notable;
    };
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
