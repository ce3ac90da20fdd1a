#include "standard/sim/sim_topic.h"

#include <cstring>

#include "standard/sim/sim_state.h"

namespace {

TopicRecord gBoard[kTopicSlots];
uint8_t gLifetime = 1;

}  // namespace

void TopicPost(const TopicRecord& record) {
    if (record.type == 0) {
        return;
    }
    for (TopicRecord& slot : gBoard) {
        if (slot.type == 0) {
            slot = record;
            slot.lifetime = gLifetime;
            return;
        }
    }
}

void TopicAge() {
    for (TopicRecord& slot : gBoard) {
        if (slot.lifetime > 1) {
            --slot.lifetime;
        } else {
            std::memset(&slot, 0, sizeof slot);
        }
    }
    gLifetime = 1;
}

void TopicSetLongLife() {
    gLifetime = 2;
}

int32_t TopicSnapshot(TopicRecord out[kTopicSlots]) {
    std::memset(out, 0, sizeof(TopicRecord) * kTopicSlots);
    int32_t n = 0;
    for (const TopicRecord& slot : gBoard) {
        if (slot.type != 0) {
            out[n++] = slot;
        }
    }
    return n;
}

bool TopicsPending() {
    const SeasonDate& d = sim_state().date;
    const bool firstWeek = d.year_index == 0 && d.month == 0 && d.week == 2 && d.half == 0;
    for (const TopicRecord& slot : gBoard) {
        if (slot.type != 0 && slot.type != 5 && !(slot.type == 22 && firstWeek)) {
            return true;
        }
    }
    return false;
}

void TopicClear() {
    std::memset(gBoard, 0, sizeof gBoard);
    gLifetime = 1;
}
