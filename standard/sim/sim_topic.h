#pragma once
// The topic board: the 16 news records of the season the topic menu shows and the main menu
// offers. It is the season state's report queue (saved with the season); the queue word is the
// lifetime new topics get. The season posts topics; the week hub ages the board, and a topic
// leaves it after one or two agings.
// Module of the season data; it uses the season date.
#include <cstddef>
#include <cstdint>

struct TopicRecord {
    int32_t type;  // 1..25; 0 marks a free slot
    uint8_t lifetime;
    uint8_t reserved[3];
    int32_t words[9];  // the variant word and the subjects (offsets 8..40)
};
static_assert(sizeof(TopicRecord) == 44);
static_assert(offsetof(TopicRecord, words) == 8);

constexpr int32_t kTopicSlots = 16;

// Into the first free slot, stamped with the current lifetime; a type-0 record is ignored and
// a record past a full board is dropped.
void TopicPost(const TopicRecord& record);
// Slots with a lifetime above 1 lose one, the others are cleared; new topics live 1 again.
void TopicAge();
// New topics live two agings.
void TopicSetLongLife();
// Clears `out`, copies the used slots in slot order and answers their count.
int32_t TopicSnapshot(TopicRecord out[kTopicSlots]);
// Any topic other than type 5 on the board; type 22 does not count on the first season's
// month 0, week 2, half 0.
bool TopicsPending();
// Clears the whole board.
void TopicClear();
