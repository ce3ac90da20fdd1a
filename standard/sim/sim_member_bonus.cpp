/*
 * Grades conditions drawn from the club's past seasons, its year record and its present state.
 * Each case stands alone and changes nothing; those that look several seasons back first ask for a
 * high enough year index, so the early years give 0.
 */
#include "standard/sim/sim_member_bonus.h"

#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/sim_year_record.h"

namespace {

constexpr int kLongestLossRun = 10;  // byte of the season figures

const SeasonHistoryRecord& ago(int n) {
    return *sim_history_record_ago(n);
}

// First result byte of the competition, n seasons ago.
int position(int n, int competition) {
    return ago(n).results[competition][0];
}

}  // namespace

int sim_member_bonus_condition(int i) {
    const int y = sim_year_index();
    const YearClubRecord& year = sim_year_record();
    switch (i) {
        case 1:
            return ago(1).header[kLongestLossRun] >= 5 ? 2 : 0;
        case 2:
            // The year test comes first, so last season's place is read from the second year index
            // on.
            return y >= 2 && sim_own_club_division() == 2 && position(1, 2) >= 18 ? 4 : 0;
        case 3:
            if (y < 3) {
                return 0;
            }
            for (int n = 1; n <= 3; ++n) {
                const int p = position(n, 1);
                // One season outside division 1 or in places 1..9 ends the condition: places 10,
                // 12, 15 give 3, but 10, 9, 15 give 0.
                if (ago(n).division != 1 || (p >= 1 && p <= 9)) {
                    return 0;
                }
            }
            return 3;
        case 4:
            // The level must have fallen strictly twice in a row: 60, 55, 50 counts, 60, 55, 55
            // doesn't.
            return y >= 4 && ago(2).club_level > ago(1).club_level &&
                           ago(3).club_level > ago(2).club_level
                       ? 3
                       : 0;
        case 5:
            return sim_history_flag_test(0x100) ? 3 : 0;
        case 6:
            return sim_is_valid_player_id(year.best_departing) ? 4 : 0;
        case 7:
            return sim_is_valid_player_id(year.best_departing_full_traits) ? 4 : 0;
        case 8:
            return year.items_judged == 0 ? 4 : 0;
        case 9:
            return y >= 10 && sim_state().own.club_value_b == sim_state().own.club_value_a ? 4 : 0;
        case 10:
            return y >= 5 && !sim_stadium_facility_group_built(3) ? 4 : 0;
        case 11:
            if (y < 3) {
                return 0;
            }
            for (int n = 1; n <= 3; ++n) {
                if (ago(n).season_words[2] != 0) {
                    return 0;
                }
            }
            return 4;
        // Index 0 has no case of its own and ends here too.
        default:
            return 0;
    }
}
