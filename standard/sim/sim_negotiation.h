#pragma once
// The negotiation gauge of the transfer and contract talks: how near an offer comes to the
// asking amount, the bonus that talk options add, and whether the other side agrees; with the
// ids of the talk options and the reaction the scripts read.
// Module of the season data; it uses the own scout's abilities and the appeal factors.
#include <cstdint>

#include "standard/sim/sim_appeal.h"

// The 36-byte gauge: target (asking) amount, offered amount, percentage, bonus, the last
// option's rating, spare words.
struct NegotiationGauge {
    int32_t target;
    int32_t offered;
    int32_t percentage;
    int32_t bonus;
    int32_t last_rating;
    int32_t spare[4];
};
static_assert(sizeof(NegotiationGauge) == 36);

// Only for a target above 0: the gauge cleared and the target stored.
void sim_gauge_reset(NegotiationGauge& gauge, int32_t target);
// Only for a target above 0: the offer and its percentage of the target (truncated; 100 from
// the target on).
void sim_gauge_offer(NegotiationGauge& gauge, int32_t amount);
// A talk option's rating 0..2 taken into the bonus: 1 adds 5, 2 adds 15, doubled in turn 3; the
// bonus stays at 0 or more; the rating becomes the last rating.
void sim_gauge_apply_rating(NegotiationGauge& gauge, int32_t rating, int32_t turn);
// 2 agreed (percentage + bonus at least 100); 1 last chance from `lastTurn` on (3, or 4 with
// the scout's extra turn) above 84; else 0.
int32_t sim_gauge_result(const NegotiationGauge& gauge, int32_t turn, int32_t lastTurn = 3);
// The reaction level of percentage + bonus: 0 up to 50, 1 below 75, else 2.
int32_t sim_gauge_reaction(const NegotiationGauge& gauge);

// Talk modes: 0 contract, 1 fee, 2 renewal.
constexpr int32_t kSimTalkContract = 0;
constexpr int32_t kSimTalkFee = 1;
constexpr int32_t kSimTalkRenewal = 2;
// The option id of (category, option): 4c + o (contract 0-15), 16 + 3c + o (fee 16-27),
// 28 + 3c + o (renewal 28-39).
int32_t sim_talk_option_id(int32_t mode, int32_t category, int32_t option);
// The reaction text index: contract rating + 12c + 3o; fee and renewal 9c + 3o + rating.
int32_t sim_talk_reaction_text(int32_t mode, int32_t category, int32_t option, int32_t rating);

// The talk options used in one event, 4 categories of 4.
struct TalkOptionsUsed {
    int32_t used[4][4];
};
// Marks (category, option) used; false (nothing marked) when it already was or lies outside.
bool sim_talk_option_use(TalkOptionsUsed& used, int32_t category, int32_t option);

// A talk option's rating 0, 1 or 2 for a player at a club: his answer to the appeal factor of
// that id.
inline int32_t sim_rate_talk_option(int32_t optionId, int32_t club, int32_t player) {
    return sim_appeal_factor(optionId, club, player);
}
// The evaluation picked for a player among up to 40 kinds (-1 for none): the appeal pick.
inline int32_t sim_pick_evaluation(const int32_t* kinds, int32_t count, int32_t club,
                                   int32_t player) {
    return sim_appeal_pick(kinds, count, club, player);
}

// marks[i] = 1 for the option ids the rules recommend (rated above 0), else 0.
void sim_mark_talk_hints(uint8_t* marks, const int32_t* optionIds, int32_t count, int32_t club,
                         int32_t player);
