#pragma once
// The rows the topic menu makes of the topic board, and whether the board has anything worth
// opening the menu for.
#include <cstdint>

#include "standard/sim/sim_topic.h"

// One row of the topic list: the message id of the headline and body, the icon kind 0..7 and
// the topic (a type-7 or type-12 row carries only its own player).
struct TopicEntry {
    int32_t message = 0;
    int32_t kind = 0;
    TopicRecord record{};
};

constexpr int32_t kTopicRows = 17;

// Appends the rows of one topic while `count` is below 17; unknown types make no row.
void TopicAddRows(const TopicRecord& topic, TopicEntry rows[kTopicRows], int32_t& count);
// Row 0 (the leave row) and the rows of the board in slot order; answers the row count.
int32_t TopicBuildRows(TopicEntry rows[kTopicRows]);
// Whether a topic counts for the "notable topics only" option.
bool TopicIsNotable(const TopicRecord& topic);
// Whether the week hub opens the topic menu: never with an empty board; else by option 9
// (1 never, 2 when a topic is notable, otherwise any pending topic).
bool TopicsToShowNow();
// The season's first date (year 0, month 0, week 2, first half), on which type 22 is quiet.
bool TopicOpeningDate();

// What fills one placeholder of a topic's body text: a person name, a club name, a number, a
// system message text (`table`, `value`) or a competition stage (`value`, `value2`).
enum class TopicArgSource : int32_t { Person, Club, Number, SysText, Stage };

struct TopicArg {
    char group = 'A';  // placeholder group 'A'..'F'
    int32_t slot = 0;
    TopicArgSource source = TopicArgSource::Number;
    int32_t table = 0;
    int32_t value = 0;
    int32_t value2 = 0;
};

constexpr int32_t kTopicArgsMax = 2;

// The placeholders a row's body text needs, by the topic's type; answers how many were written.
int32_t TopicArgs(const TopicRecord& topic, TopicArg out[kTopicArgsMax]);
