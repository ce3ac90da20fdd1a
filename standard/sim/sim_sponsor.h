#pragma once
// Sponsors of the own club: the offers drawn for the sponsor screen, signing, the season-end
// countdown of the contracts with the town series, and the benefits a running contract grants
// (discounts, the regional scouting bonus, money, schedule items, partner clubs).
// Module of the season simulation; it uses the season data, master tables 39 and 40, the works,
// the ledger, the reports and the event dispatcher.
#include <cstdint>

constexpr int kSimSponsors = 292;
constexpr int kSimSponsorOffers = 8;

// One of the three benefit records a sponsor row points to.
struct SponsorBenefit {
    int32_t kind;
    uint8_t percent;
    uint8_t value;
    uint8_t money_thousands;
    uint8_t spare7;
    int32_t items[3];
    int32_t club_id;
    int32_t stadium_facility;
    int32_t clubhouse_facility;
};
static_assert(sizeof(SponsorBenefit) == 32);

// 2 outside the first division; else 6 in a 12-club league or under season flag 0x8000; else 4.
int sim_sponsor_offer_count();
// Draws offers into out8 (cleared first); the number made. A replaced sponsor is not offered
// and its group is kept out.
int sim_sponsor_offers(int32_t* out8, int replaced);
int sim_sponsor_offers_main(int32_t* out8);
int sim_sponsor_offers_replace(int32_t* out8, int sponsor);

void sim_sponsor_sign_main(int sponsor);
void sim_sponsor_sign_subs(const int32_t* six);
int sim_sponsor_yearly_money(int sponsor);
// The yearly amount a sub-sponsor pays (its yearly money).
int sim_sub_sponsor_amount(int sponsor);
// The own club's sponsors as the information pages read them: the main sponsor, sub-sponsor
// place i (0..5; 0 for an empty place or a place outside) and a sponsor's signed byte (its
// contract seasons left, -1 a season of rest; 0 outside the ids).
int sim_sponsor_main();
int sim_sponsor_sub(int i);
int sim_sponsor_years_byte(int sponsor);
// Benefit k (0..2) of a sponsor; false (and a cleared record) when the row names none inside
// the table.
bool sim_sponsor_benefit(int sponsor, int k, SponsorBenefit* out);

// Season end: the season record's sponsor figures, the rests ended, the contracts counted down,
// event phase 15.
void sim_sponsor_year_end();
// One season off a contract; the sponsor the slot keeps (0 when the contract ended).
int sim_sponsor_year_countdown(int sponsor);
// Applies the benefits of the contracts that begin this season.
void sim_sponsor_benefits_start();
// Without the sponsor screen: free slots take the drawn offers (the main slot the first), then
// the new contracts' benefits start.
void sim_sponsor_screen_choice();

// The season-end sponsor figures of a season record (n seasons back).
struct SponsorSeasonFigures {
    int32_t supporters;
    int32_t members;
    int32_t main;
    int32_t subs[6];
};
SponsorSeasonFigures sim_sponsor_season_figures(int seasons_back);

// Partner clubs: relation class 3, or the partner bit with relation class above 0.
bool sim_is_partner_club(int club);
void sim_partner_bit_set(int club);
void sim_partner_bit_clear(int club);
bool sim_partner_bit_test(int club);

// Clamps a loaded state's sponsor ids, series step and rests; fields changed.
struct SeasonState;
int sim_sponsor_validate(SeasonState& state);
