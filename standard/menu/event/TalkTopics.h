#pragma once
// The locker-room talk topics: five picked from the club's situation when a talk begins, one
// told at a time. A topic of kind 18 picks a squad member and a comment on him when it is told.
// Module of the event menus.
#include <cstdint>

struct SquadMember;
struct SquadRecord;

struct TalkTopic {
    int32_t kind;
    int32_t value1;  // a club (or, for kind 1, a tactic)
    int32_t value2;  // a player
    int32_t variant;
    int32_t value3;
};

constexpr int32_t kTalkTopics = 5;
constexpr int32_t kTalkTopicComment = 18;

// The kinds 0-17 shuffled on stream 5, one of the first five positions made kind 18, and the
// five topic records built from the squad's situation.
void BuildTalkTopics(TalkTopic* out5, const SquadRecord& squad);
// Fills the values and variant of a topic whose kind is set (kind 18 gets its variant when told).
void BuildTalkTopic(TalkTopic& topic, const SquadRecord& squad);

// A comment on a member for a kind-18 topic: the comment kind 0..14 (variant 37 + kind), or -1
// when no member outside flag 0x20000 has a matching comment (variant one of 30-36).
struct TalkComment {
    int32_t kind;
    int32_t player;
    int32_t variant;
    int32_t playStyle;
};
TalkComment PickTalkComment(const SquadRecord& squad);

// True when comment kind 0..25 holds for the member (kinds 15-25 never do).
bool TalkCommentMatches(int32_t kind, const SquadMember& member, const SquadRecord& squad);
