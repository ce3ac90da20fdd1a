/*
 * Does the arithmetic of a talk on a gauge owned by the caller. A reset stores the target and must
 * come first, since offers are ignored without one. Each offer replaces the percentage, while talk
 * options build up the bonus until the next reset; result and reaction both judge the sum of the
 * two.
 */
#include "standard/sim/sim_negotiation.h"

#include <cstring>

#include "standard/sim/sim_state.h"

void sim_gauge_reset(NegotiationGauge& gauge, int32_t target) {
    if (target <= 0) {
        return;
    }
    std::memset(&gauge, 0, sizeof gauge);
    gauge.target = target;
}

void sim_gauge_offer(NegotiationGauge& gauge, int32_t amount) {
    if (gauge.target <= 0) {
        return;
    }
    gauge.offered = amount;
    // The product is taken in 64 bits because amount * 100 can exceed 32 bits. An offer of 999 for
    // 1000 gives 99, so rounding never reaches 100 early.
    gauge.percentage = amount < gauge.target
                           ? static_cast<int32_t>(static_cast<int64_t>(amount) * 100 / gauge.target)
                           : 100;
}

void sim_gauge_apply_rating(NegotiationGauge& gauge, int32_t rating, int32_t turn) {
    const int32_t add = rating == 1 ? 5 : rating == 2 ? 15 : 0;
    gauge.bonus += turn == 3 ? 2 * add : add;
    if (gauge.bonus < 0) {
        gauge.bonus = 0;
    }
    gauge.last_rating = rating;
}

int32_t sim_gauge_result(const NegotiationGauge& gauge, int32_t turn, int32_t lastTurn) {
    const int32_t s = gauge.percentage + gauge.bonus;
    // A percentage of 80 with a bonus of 15 gives 95: 0 before the last turn, 1 from it on.
    if (s >= 100) {
        return 2;
    }
    return turn >= lastTurn && s > 84 ? 1 : 0;
}

int32_t sim_gauge_reaction(const NegotiationGauge& gauge) {
    const int32_t s = gauge.percentage + gauge.bonus;
    return s <= 50 ? 0 : s < 75 ? 1 : 2;
}

int32_t sim_talk_option_id(int32_t mode, int32_t category, int32_t option) {
    if (mode == kSimTalkContract) {
        return 4 * category + option;
    }
    return (mode == kSimTalkFee ? 16 : 28) + 3 * category + option;
}

int32_t sim_talk_reaction_text(int32_t mode, int32_t category, int32_t option, int32_t rating) {
    if (mode == kSimTalkContract) {
        return rating + 12 * category + 3 * option;
    }
    return 9 * category + 3 * option + rating;
}

bool sim_talk_option_use(TalkOptionsUsed& used, int32_t category, int32_t option) {
    if (category < 0 || category > 3 || option < 0 || option > 3 ||
        used.used[category][option] != 0) {
        return false;
    }
    used.used[category][option] = 1;
    return true;
}

void sim_mark_talk_hints(uint8_t* marks, const int32_t* optionIds, int32_t count, int32_t club,
                         int32_t player) {
    int answers[kSimAppealFactors] = {};
    // Only the first kSimAppealFactors ids are rated; marks beyond them are still written, as 0.
    const int32_t n = count < kSimAppealFactors ? count : kSimAppealFactors;
    sim_appeal_factors(answers, optionIds, n, club, player);
    for (int32_t i = 0; i < count; ++i) {
        marks[i] = i < n && answers[i] > 0 ? 1 : 0;
    }
}
