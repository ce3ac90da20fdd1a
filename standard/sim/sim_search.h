#pragma once
// The player search over the other clubs' rosters: the search conditions of the search screen,
// the result records of the searches and lists, the keyword tests, the rating a club class
// asks for and the lists the scouting puts up.
// Module of the season simulation; it uses the rosters, the master records, the scouting's
// player tests and the temporary blocks. Player names come from a source the program gives.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_appeal.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_scout_order.h"
#include "standard/sim/sim_types.h"

// Condition flags.
constexpr uint32_t kSearchName = 0x01;
constexpr uint32_t kSearchPositions = 0x02;
constexpr uint32_t kSearchAgeClass = 0x04;
constexpr uint32_t kSearchNation = 0x08;
constexpr uint32_t kSearchArea = 0x10;
constexpr uint32_t kSearchKeyword = 0x20;

// A field counts only while its flag is set.
struct SearchConditions {
    uint32_t flags;
    uint16_t name[18];  // a prefix of at most 16 units, 0-terminated
    int32_t nation;     // 0..125
    int32_t positions;  // bit p: position p (0..12)
    int32_t area;       // area of the pitch 0..4
    int32_t ageClass;   // as sim_age_class
    int32_t keyword;    // 1..12
};
static_assert(sizeof(SearchConditions) == 60);
static_assert(offsetof(SearchConditions, nation) == 40);
static_assert(offsetof(SearchConditions, keyword) == 56);

struct PlayerSearchResult {
    uint32_t player_id;
    uint16_t club_id;
    uint8_t kind;  // 16 a club roster member, 2 an unattached player
    uint8_t age;
    int32_t offer_state;  // 3 none yet
    int32_t value;
    int32_t reserved;
};
static_assert(sizeof(PlayerSearchResult) == 20);

constexpr int kSimSearchResults = 50;
constexpr int kSimSearchCandidates = 14320;
struct PlayerSearchResults {
    int32_t count;
    PlayerSearchResult results[kSimSearchResults];
};

// The rating of a club class (see sim_rating_fits_level).
inline bool sim_rating_reaches(const SquadMember& member, int club_class) {
    return sim_rating_fits_level(member, club_class);
}
// Keyword 1..11 clears the candidates that fail its test (the scout orders' tests); others
// clear nothing. Answers the candidates kept.
inline int sim_keyword_filter(PersonnelCandidate* candidates, int count, int keyword) {
    return sim_scout_order_filter(candidates, count, keyword);
}

// The full name of a player for the name condition (the program gives the names).
void sim_search_set_name_source(const char16_t* (*name)(int player_id));

// The search: every eligible roster player of the other clubs (not 226, 227, the versus clubs,
// 228 only while it takes part; no listing flag 0x3ff80, younger than 43) that meets the active
// conditions. With 50 hits or more it answers false with only the count; otherwise it
// writes the hits in club and roster order (offer state 3, the value at the club's level) and
// answers true, also for none.
bool sim_search_players(PlayerSearchResults* out, const SearchConditions& conditions);

// The lists the list-up shows, copied from the personnel lists: the two scout report lists
// (domestic, foreign) with their extra lists (the event scout lists) and the unattached
// players, whose records carry kind 2.
constexpr int kSimListupReportSlots = 8;
constexpr int kSimListupExtraSlots = 5;
constexpr int kSimListupUnattachedSlots = 20;
struct ListupLists {
    PlayerSearchResult report[2][kSimListupReportSlots];
    PlayerSearchResult extra[2][kSimListupExtraSlots];
    PlayerSearchResult unattached[kSimListupUnattachedSlots];
};
void sim_listup_lists(ListupLists* out);
// A record still without offer (state 3) takes `state` unless it is 0 or 3.
void sim_set_offer_state(PlayerSearchResult& record, int32_t state);
