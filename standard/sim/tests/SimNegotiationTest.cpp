// The negotiation gauge, the talk options' ids and their one use per event.
#include <gtest/gtest.h>

#include "standard/sim/sim_negotiation.h"

namespace {

NegotiationGauge Offered(int32_t target, int32_t amount, int32_t bonus) {
    NegotiationGauge g{};
    sim_gauge_reset(g, target);
    sim_gauge_offer(g, amount);
    g.bonus = bonus;
    return g;
}

TEST(SimNegotiation, GaugePercentageResultAndReaction) {
    struct Case {
        int32_t target, amount, bonus, turn;
        int32_t percentage, result, reaction;
    };
    const Case cases[] = {
        {2000, 2000, 0, 1, 100, 2, 2},         // the asking amount agrees at once
        {2000, 2500, 0, 1, 100, 2, 2},         // more than asked is 100 %
        {2000, 0, 0, 1, 0, 0, 0},              // nothing offered
        {2000, 1800, 10, 1, 90, 2, 2},         // 90 % with a bonus of 10 agrees
        {2000, 1700, 0, 3, 85, 1, 2},          // turn 3 above 84: last chance
        {2000, 1680, 0, 3, 84, 0, 2},          // 84 is not enough
        {2000, 1700, 0, 2, 85, 0, 2},          // before turn 3 no last chance
        {2000, 1000, 0, 1, 50, 0, 0},          // reaction 0 up to 50
        {2000, 1020, 0, 1, 51, 0, 1},          // 1 below 75
        {2000, 1480, 0, 1, 74, 0, 1},          // 74
        {2000, 1500, 0, 1, 75, 0, 2},          // 2 from 75
        {99999999, 50000000, 0, 1, 50, 0, 0},  // large amounts do not overflow
    };
    for (const Case& c : cases) {
        const NegotiationGauge g = Offered(c.target, c.amount, c.bonus);
        EXPECT_EQ(g.percentage, c.percentage) << c.amount;
        EXPECT_EQ(sim_gauge_result(g, c.turn), c.result) << c.amount << " turn " << c.turn;
        EXPECT_EQ(sim_gauge_reaction(g), c.reaction) << c.amount;
    }
    // With the scout's extra turn the last chance comes in turn 4.
    const NegotiationGauge g = Offered(2000, 1700, 0);
    EXPECT_EQ(sim_gauge_result(g, 3, 4), 0);
    EXPECT_EQ(sim_gauge_result(g, 4, 4), 1);
}

TEST(SimNegotiation, ResetAndOfferNeedATarget) {
    NegotiationGauge g = Offered(2000, 1000, 5);
    sim_gauge_reset(g, 0);  // ignored
    EXPECT_EQ(g.target, 2000);
    EXPECT_EQ(g.bonus, 5);
    sim_gauge_reset(g, 3000);
    EXPECT_EQ(g.bonus, 0);
    EXPECT_EQ(g.percentage, 0);
    NegotiationGauge none{};
    sim_gauge_offer(none, 500);
    EXPECT_EQ(none.offered, 0);
    EXPECT_EQ(none.percentage, 0);
}

TEST(SimNegotiation, OptionsRateOnceAndDoubleInTurnThree) {
    NegotiationGauge g = Offered(2000, 1000, 0);
    sim_gauge_apply_rating(g, 1, 1);
    EXPECT_EQ(g.bonus, 5);
    sim_gauge_apply_rating(g, 2, 2);
    EXPECT_EQ(g.bonus, 20);
    sim_gauge_apply_rating(g, 2, 3);
    EXPECT_EQ(g.bonus, 50);
    sim_gauge_apply_rating(g, 1, 3);
    EXPECT_EQ(g.bonus, 60);
    sim_gauge_apply_rating(g, 0, 3);
    EXPECT_EQ(g.bonus, 60);
    EXPECT_EQ(g.last_rating, 0);

    TalkOptionsUsed used{};
    EXPECT_TRUE(sim_talk_option_use(used, 2, 1));
    EXPECT_FALSE(sim_talk_option_use(used, 2, 1));
    EXPECT_TRUE(sim_talk_option_use(used, 1, 2));
    EXPECT_FALSE(sim_talk_option_use(used, 4, 0));
    EXPECT_FALSE(sim_talk_option_use(used, 0, -1));

    // Ids: contract 4c + o, fee 16 + 3c + o, renewal 28 + 3c + o.
    EXPECT_EQ(sim_talk_option_id(kSimTalkContract, 0, 0), 0);
    EXPECT_EQ(sim_talk_option_id(kSimTalkContract, 3, 3), 15);
    EXPECT_EQ(sim_talk_option_id(kSimTalkFee, 0, 0), 16);
    EXPECT_EQ(sim_talk_option_id(kSimTalkFee, 3, 2), 27);
    EXPECT_EQ(sim_talk_option_id(kSimTalkRenewal, 0, 0), 28);
    EXPECT_EQ(sim_talk_option_id(kSimTalkRenewal, 3, 2), 39);
    // Reaction texts: contract rating + 12c + 3o; fee and renewal 9c + 3o + rating.
    EXPECT_EQ(sim_talk_reaction_text(kSimTalkContract, 2, 1, 2), 29);
    EXPECT_EQ(sim_talk_reaction_text(kSimTalkFee, 2, 1, 2), 23);
    EXPECT_EQ(sim_talk_reaction_text(kSimTalkRenewal, 0, 0, 1), 1);
}

}  // namespace
