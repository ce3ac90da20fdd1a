/*
 * Keeps the news records in place in the season state, where a type of 0 marks a free slot.
 * TopicPost stamps a record with the current lifetime, TopicAge counts it down and frees the slot,
 * and the other functions read or wipe the board.
 */
#include "standard/sim/sim_topic.h"

#include <cstring>

#include "standard/sim/sim_state.h"

namespace {

// The cast in board() needs both sizes to agree, so a new field in TopicRecord must change the
// queue as well.
static_assert(sizeof(SeasonState::report_queue) == sizeof(TopicRecord) * kTopicSlots);

// The board is the season state's report queue, so it is saved and loaded with the season;
// the queue word is the lifetime new topics get.
TopicRecord* board() {
    return reinterpret_cast<TopicRecord*>(sim_state().report_queue);
}

int32_t& lifetime() {
    return sim_state().report_queue_word;
}

}  // namespace

void TopicPost(const TopicRecord& record) {
    if (record.type == 0) {
        return;
    }
    TopicRecord* slots = board();
    for (int32_t i = 0; i < kTopicSlots; ++i) {
        if (slots[i].type == 0) {
            slots[i] = record;
            slots[i].lifetime = static_cast<uint8_t>(lifetime());
            return;
        }
    }
}

// A topic posted with lifetime 2 drops to 1 in the first aging and is cleared in the second; one
// posted with 0 or 1 goes in the first.
void TopicAge() {
    TopicRecord* slots = board();
    for (int32_t i = 0; i < kTopicSlots; ++i) {
        if (slots[i].lifetime > 1) {
            --slots[i].lifetime;
        } else {
            std::memset(&slots[i], 0, sizeof(TopicRecord));
        }
    }
    // TopicSetLongLife therefore covers just the topics posted before the next aging.
    lifetime() = 1;
}

void TopicSetLongLife() {
    lifetime() = 2;
}

int32_t TopicSnapshot(TopicRecord out[kTopicSlots]) {
    std::memset(out, 0, sizeof(TopicRecord) * kTopicSlots);
    const TopicRecord* slots = board();
    int32_t n = 0;
    for (int32_t i = 0; i < kTopicSlots; ++i) {
        if (slots[i].type != 0) {
            out[n++] = slots[i];
        }
    }
    return n;
}

bool TopicsPending() {
    const SeasonDate& d = sim_state().date;
    const bool firstWeek = d.year_index == 0 && d.month == 0 && d.week == 2 && d.half == 0;
    const TopicRecord* slots = board();
    for (int32_t i = 0; i < kTopicSlots; ++i) {
        const int32_t type = slots[i].type;
        if (type != 0 && type != 5 && !(type == 22 && firstWeek)) {
            return true;
        }
    }
    return false;
}

void TopicClear() {
    std::memset(board(), 0, sizeof(TopicRecord) * kTopicSlots);
    lifetime() = 0;
}
