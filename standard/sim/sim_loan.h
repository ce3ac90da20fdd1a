#pragma once
// Loans of own players to other clubs: the start with its flags, report and the step's loan
// list, the count of players out, and the month-end returns with the experience they bring.
// The loaned-in side lives with the offers (sim_offer.h).
// Module of the season simulation; it uses the away list, the squads and the season events.
#include <cstdint>

// The share of play 10..90 a player may expect at the club: its players of his line against him.
int sim_loan_expected_share(int player_id, int club_id);
// Starts a loan of an own player to a club 1..237 for 12 (kind 1), 24 (kind 2) or 6 months (any
// other kind); false (nothing changed) for a player outside the own squad or another club.
bool sim_loan_out(int player_id, int club_id, int length_kind);
// The own players out on loan.
int sim_loans_out_count();
// Experience a loan of `months` at a club of development rating `development` brings a player
// of growth value `growth` (0..25, tenths); halved for an expected share of 30 or less.
int sim_loan_experience(int development, int months, int growth, int share);
// The month-end countdown: every loan one month shorter; at 0 the player comes back with his
// experience, a growth draw and the loan report of his slot.
void sim_loan_returns();
// A loaned-in player is kept: his contract is extended, the loan mark and entry go.
void sim_loaned_in_buy(int player_id, int years, int salary, const int32_t* promise3);
