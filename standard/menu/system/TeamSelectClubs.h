#pragma once
// TeamSelectClubs: the two club lists of the club choice ("TEAMSELECT") and the rival choice
// ("STARTRIVAL") of the new-game set-up: 21 words each (up to 20 club ids, then the count),
// list 0 for division 1 and list 1 for division 2, in the fixed table order. Club 226 (the own
// club alias) is never listed; the club choice also leaves out 228 and 229, the rival choice
// the own club.
// Module of the start and system menus.
#include <cstdint>

class TeamSelectClubs {
  public:
    static constexpr int32_t kSlots = 20;
    struct List {
        int32_t ids[kSlots];
        int32_t count;
    };
    static_assert(sizeof(List) == 84);

    // The own club's choice.
    static void BuildTeamSelect(List lists[2]);
    // The rival's choice: the existing-club block and the own club when `existingClub`, else the
    // new-club block with nothing but the fixed ids left out.
    static void BuildRival(bool existingClub, int32_t ownClub, List lists[2]);
};
