#pragma once
// Publicity promotions of the own club as the promotion menus read them: the master fields
// (category, venue kind, whether a player takes part), the stock, and the secretary's proposal
// for a half-week: with a fixture by its gate estimate and both squads (home or away advice),
// without one two random off-day promotions and the message their categories give.
// Module of the season simulation; it uses master table 38, the schedule items' states and
// advice, the crowd estimate, the broadcast income and the match squads.
#include <cstdint>

#include "standard/sim/sim_competition.h"

constexpr int kSimPromotions = 65;

// Master table 38 fields of a promotion (id clamped into 0..64).
int sim_promotion_category(int promotion);  // 1..5
int sim_promotion_venue(int promotion);     // 0 off day, 2 home match day, 1, 3, 4 away
bool sim_promotion_needs_player(int promotion);
// The stock left of a promotion (0 for an id outside 1..64).
int sim_promotion_stock(int promotion);
// Available with stock left.
bool sim_promotion_usable(int promotion);

// The plan table (master table 92) entry of a plan (0..5) and level (0..2), as the plan's
// stocking reads it: the cost in thousands and the 65 stock bytes; 0 outside the table.
int sim_promotion_plan_cost(int plan, int level);
int sim_promotion_plan_stock(int plan, int level, int promotion);

// Proposal tables: the home, away and off-day advice texts.
enum SimPromotionTable : int32_t {
    kSimProposalHome = 0,
    kSimProposalAway = 1,
    kSimProposalOff = 2,
};
struct PromotionProposal {
    int32_t ids[2];  // 0 none
    int32_t message;
    int32_t table;
};

// The proposal for a fixture of the own club in `competition`: the gate estimate decides a
// home game (the club on side 0 and the estimate's kind 2: the home advice, else the away
// advice); the match squads are built and released.
void sim_promotion_propose_match(PromotionProposal* out, int competition, const FixtureRecord* f);
// Without a fixture: up to two random available off-day promotions in stock; the message by
// the categories of the first and second pick (a missing pick reads as promotion 0).
void sim_promotion_propose_offday(PromotionProposal* out);
int sim_promotion_offday_message(int first, int second);
