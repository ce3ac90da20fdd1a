#include <gtest/gtest.h>

#include "standard/sim/sim_state.h"
#include "standard/sim/sim_topic.h"

namespace {

TopicRecord Topic(int32_t type, int32_t word) {
    TopicRecord r{};
    r.type = type;
    r.words[0] = word;
    return r;
}

// The board is the season state's 16-record report queue: it keeps 16 topics in posting order,
// ignores type 0, drops what does not fit, stamps byte 4 with the lifetime (0 after a clear, 1
// after an aging, 2 after a long-life posting) and ages them out.
TEST(SimTopic, BoardPostsSnapshotsAndAges) {
    TopicClear();
    TopicPost(Topic(0, 99));
    for (int32_t i = 0; i < 17; ++i) {
        TopicPost(Topic(1 + i % 25, i));
    }
    TopicRecord out[kTopicSlots];
    ASSERT_EQ(TopicSnapshot(out), 16);
    for (int32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(out[i].words[0], i);  // the 17th was dropped
        EXPECT_EQ(out[i].lifetime, 0);
    }
    const uint8_t* queue = sim_state().report_queue;
    EXPECT_EQ(queue[15 * 44], 16);  // type of the 16th record
    EXPECT_EQ(queue[15 * 44 + 8], 15);
    TopicAge();
    EXPECT_EQ(TopicSnapshot(out), 0);
    TopicSetLongLife();
    TopicPost(Topic(3, 1));
    EXPECT_EQ(queue[4], 2);
    TopicAge();  // the long life ends with the aging: the next post lives one
    TopicPost(Topic(4, 2));
    ASSERT_EQ(TopicSnapshot(out), 2);
    EXPECT_EQ(out[0].type, 3);
    EXPECT_EQ(out[0].lifetime, 1);
    EXPECT_EQ(out[1].lifetime, 1);
    TopicAge();
    EXPECT_EQ(TopicSnapshot(out), 0);
    TopicClear();
}

}  // namespace
