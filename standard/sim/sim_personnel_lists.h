#pragma once
// The own club's personnel lists kept in the season data (scout and free-agent lists, manager
// and scout candidates, instalment plans, agreements, watch list, trial players), the club
// relations and regional scouting knowledge, the one way out of the own squad, and the clamp
// of the lists' ids and counts after a load.
// Module of the season simulation; it uses the season data and the squads.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_types.h"

// A scouted or listed player (scout lists, free-agent list, event scout lists).
struct ScoutListEntry {
    int32_t player_id;
    uint16_t club_id;
    uint8_t source;
    uint8_t age;
    int32_t deal_kind;  // 1 not for sale, 2 starter, 3 for sale
    int32_t fee;
    int32_t spare;
};
static_assert(sizeof(ScoutListEntry) == 20);

constexpr int kSimScoutListSlots = 8;
constexpr int kSimEventScoutSlots = 5;
constexpr int kSimFreeAgentSlots = 20;

// 0 domestic, 1 foreign scout list, 2 and 3 the domestic and foreign event scout lists.
ScoutListEntry* sim_scout_list(int which, int* out_slots);
ScoutListEntry* sim_free_agent_list();

// A manager or scout candidate {id, years, salary}.
struct StaffCandidate {
    int32_t staff_id;
    int32_t years;
    int32_t salary;
};
static_assert(sizeof(StaffCandidate) == 12);
constexpr int kSimStaffCandidateSlots = 4;
StaffCandidate* sim_manager_candidate_list();
StaffCandidate* sim_scout_candidate_list();
// The two special-offer slots (managers 621 and 622).
StaffCandidate* sim_special_manager_offers();
// True when the manager is one of the five former-player managers on offer.
bool sim_is_former_player_manager_on_offer(int manager_id);

// An instalment plan {instalments left, amount}.
struct InstalmentPlan {
    int32_t left;
    int32_t amount;
};
static_assert(sizeof(InstalmentPlan) == 8);
constexpr int kSimInstalmentPlans = 5;
InstalmentPlan* sim_instalment_plans();
// A plan pays this season with one or two instalments left; one just taken (3) pays from the
// next.
bool sim_instalment_due(const InstalmentPlan& plan);

// An agreed signing that joins at the next month start.
struct AgreementEntry {
    int32_t player_id;
    uint8_t source;
    uint8_t spare5[3];
    int32_t exchange_player;
    int32_t source_club;
    uint8_t age;
    uint8_t years;
    uint8_t spare18[2];
    int32_t salary;
    int32_t promise[3];
    uint8_t loan;
    uint8_t region_knowledge;
    uint8_t spare38[2];
    int32_t fee;
};
static_assert(sizeof(AgreementEntry) == 44);
constexpr int kSimAgreementSlots = 8;
AgreementEntry* sim_agreement_list();

// A watched player {player, club, source, steps left}.
struct WatchEntry {
    int32_t player_id;
    uint16_t club_id;
    uint8_t source;
    uint8_t steps_left;
};
static_assert(sizeof(WatchEntry) == 8);
constexpr int kSimWatchSlots = 16;
WatchEntry* sim_watch_list();

// A trial player.
struct TrialEntry {
    int32_t player_id;
    uint8_t age;
    uint8_t round_flag;
    uint8_t grade;
    uint8_t confirmed;
    int32_t clubs[6];
    uint8_t club_count;
    uint8_t interest[6];
    uint8_t spare;
    int32_t winner;
    int32_t taken;
};
static_assert(sizeof(TrialEntry) == 48);
constexpr int kSimTrialEntries = 10;
int32_t& sim_trial_count();
TrialEntry& sim_trial_entry(int i);
// The trial entry of a player, nullptr when he has none.
TrialEntry* sim_trial_find(int32_t player_id);
// Clears the trial block and the trial bit of every computer club.
void sim_trial_block_clear();
// The rookie acquisition's search counter: season counter A beside the secretary index (the
// closer looks taken this season; cleared at the season rollover).
uint8_t& sim_rookie_search_counter();

// The transfer (0) and the contract request (1): 20 bytes each.
struct PersonnelRequest {
    int32_t player_id;
    uint16_t club_id;
    uint8_t source;
    uint8_t age;
    int32_t mode;
    int32_t amounts[2];
};
static_assert(sizeof(PersonnelRequest) == 20);
PersonnelRequest& sim_request(int which);

// A computer club: not 0, not the own club or its alias, not 227 and not a versus club.
bool sim_is_ai_club(int club_id);

// The relation class of a club (0 outside the club ids; sim_relation.h keeps the values) and
// the regional scouting knowledge and level.
int sim_club_relation_class(int club_id);
void sim_region_knowledge_add(int region, int n);
int sim_region_scouting_level(int region);
// The scouting region (0..14) of a country.
int sim_country_region(int country);

// Takes the player off the watch list, the four scout lists and the free-agent list (with their
// marks).
void sim_drop_from_lists(int player_id);
// The own member leaves: kind 1 nowhere, 2 the pool, 4 the released list, first slot to try.
void sim_member_depart(int player_id, int kind, int first_slot);
// Clears every reference of the personnel lists to the member.
void sim_member_forget(const SquadMember& member);

// The step's lists in the event step scratch, {player id, club id} x 3 with a count byte: the
// own players sold (at 116, count at 140) and loaned out (at 144, count at 168). A full list
// takes nothing more.
enum class StepList { Sold, Loans };
void sim_step_list_add(StepList list, int player_id, int club_id);
// A sale carried out, once the player has left the squad (which clears him from the step's sold
// list): the season's departures and the step's sold list take {player, buying club}.
void sim_sale_note(int player_id, int club_id);

// Clamps the personnel lists' ids and counts of a loaded state; returns the fields changed.
struct SeasonState;
int sim_personnel_validate(SeasonState& state);
