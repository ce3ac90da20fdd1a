/*
 * Carries the year end as one state machine on `step`: Update calls RunStep until a step asks to
 * wait for the next tick. Screens take three step numbers each, and between them single steps
 * change the season data, so the order decides what a screen shows and what the next one finds.
 * RunStep answers true to end the tick and false to run the following step at once. The sequence
 * leaves through a flow request, early at step 35 when the funds are negative, otherwise at step
 * 46.
 */
#include "standard/app/MissionYearEnd.h"

#include <cstring>

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionSeason.h"
#include "standard/app/MissionSteps.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_season_close.h"
#include "standard/sim/sim_sponsor.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_step.h"
#include "standard/sim/sim_turnover.h"
#include "standard/sim/sim_year_end_candidates.h"

namespace {

constexpr uint32_t kRetireFlag = 0x8000;
// Exempts this staff id from the leaving test at step 8; the manager change at step 39 does not
// look at it.
constexpr int32_t kManagerNeverLeaves = 621;

bool LastStep() {
    const SeasonDate& d = sim_state().date;
    return d.month == 11 && d.week == 3 && d.half == 1;
}

// The leaving members: a valid player id with the retire flag.
template <class F>
bool AnyLeaving(F&& test) {
    // Stops at the first member the test accepts. A test that returns false throughout makes this
    // a plain walk over the leaving members, which step 11 uses.
    for (const SquadMember& m : sim_state().own.squad.members) {
        if (sim_is_valid_player_id(m.player_id) && (m.flags & kRetireFlag) != 0 && test(m)) {
            return true;
        }
    }
    return false;
}

// The flag word of a manager or scout entry (bit 0: leaving).
uint32_t StaffFlags(const StaffEntry& e) {
    uint32_t v = 0;
    // Copied instead of cast, so the alignment and declared type of `state` do not matter.
    std::memcpy(&v, e.state, 4);
    return v;
}

// A staff change screen is skipped with two or more contract years left and no leaving flag.
bool StaffStays(const StaffEntry& e) {
    // Two years with bit 0 clear stays; one year, or five years with bit 0 set, leads to the
    // change screen.
    return e.contract_years >= 2 && (StaffFlags(e) & 1) == 0;
}

}  // namespace

void MissionYearEnd::Init() {
    SeasonMissionInit(1, true);
}

void MissionYearEnd::Term() {
    SeasonMissionTerm({1, 2, 4});
}

// Not a pure query: a true answer sets game flag 18, which step 27 reads when no offer is due.
// Year index 2 is the third season.
bool MissionYearEnd::SecretaryOfferDue() {
    const bool due = sim_event_flag_test(395) != 0 && sim_event_flag_test(396) == 0 &&
                     sim_secretary_available() != 0 && sim_year_index() >= 2 && LastStep();
    if (due) {
        sim_game_flag_set(18);
    }
    return due;
}

// Needs flag 396 set where the first offer needs it clear, so the two can't both hold in one
// check.
bool MissionYearEnd::SecretaryOfferDueAgain() const {
    return sim_event_flag_test(396) != 0 && sim_event_flag_test(397) == 0 &&
           sim_secretary_available() != 0 && sim_secretary_engaged() == 0 &&
           sim_year_index() >= 3 && LastStep();
}

void MissionYearEnd::Update() {
    // The steps run from 0 to 46, so one pass forward fits under the cap of 64, which also ends
    // the tick if steps kept answering false.
    for (int guard = 0; guard < 64 && !RunStep(); ++guard) {
    }
}

bool MissionYearEnd::RunStep() {
    // References into the live state, so each call sees the flags and contract years as earlier
    // steps left them.
    const OwnClubBlock& own = sim_state().own;
    const StaffEntry& manager = own.squad.manager;
    const StaffEntry& scout = own.scout_staff;
    // Steps first..first+2 show `menu` when `shows` (tested at `first`), else go to `skipTo`.
    auto screen = [this](int32_t first, int32_t menu, bool shows, int32_t skipTo) {
        // The condition counts only at `first`. Once the screen is open the later steps carry on,
        // even if the data behind the condition has changed.
        if (step == first && !shows) {
            step = skipTo;
            return false;
        }
        // Moves `step` itself and leaves it at first + 3 when the screen is over. With option 7
        // set, step 2 jumps to 5 instead, and step 5 runs in the same tick.
        return SeasonScreenSteps(step, first, menu, true);
    };
    switch (step) {
        case 0:
            if (!MissionResidentReady()) {
                return true;
            }
            SeasonTopBarDate();
            step = 1;
            return false;
        case 1:
            // Taken before the conversions of step 11 and the bookkeeping of step 20 alter the
            // data.
            sim_build_year_summary(summary);
            step = 2;
            return true;
        case 2:
        case 3:
        case 4:
            return screen(2, 37, sim_option_get(7) == 0, 5);
        case 5:
            // Kept out of steps 6 and 7, so the record is not rebuilt while its screen is up.
            sim_year_awards(awardRecord);
            return screen(5, 65, true, 8);
        case 6:
        case 7:
            return screen(5, 65, true, 8);
        case 8:
        case 9:
        case 10: {
            const bool shows =
                step != 8 || AnyLeaving([](const SquadMember&) { return true; }) ||
                ((StaffFlags(manager) & 1) != 0 && manager.staff_id != kManagerNeverLeaves) ||
                (StaffFlags(scout) & 1) != 0;
            return screen(8, 66, shows, 11);
        }
        case 11: {
            // Run for its effect: the false answer lets the walk reach each leaving member. It
            // comes before the talk test, which then sees the members after conversion.
            AnyLeaving([](const SquadMember& m) {
                if (sim_member_can_convert(m.player_id, m.age)) {
                    sim_member_convert(m.player_id, m.age);
                }
                return false;
            });
            const bool any =
                AnyLeaving([](const SquadMember& m) { return sim_year_end_talk_candidate(m); });
            return screen(11, 67, any, 14);
        }
        case 12:
        case 13:
            return screen(11, 67, true, 14);
        case 14:
        case 15:
        case 16: {
            const bool shows = step != 14 || AnyLeaving([](const SquadMember& m) {
                                   return sim_hall_of_fame_candidate(m, nullptr);
                               });
            return screen(14, 68, shows, 17);
        }
        case 17:
        case 18:
        case 19:
            return screen(17, 69, step != 17 || sim_loan_report_due(), 20);
        case 20:
            // These calls come after the screens about leaving members and loans, and `step` moves
            // on in the same pass, so they run once per year end.
            sim_year_end_finances();
            sim_clear_year_block();
            sim_year_end_member_countdowns();
            sim_year_end_member_records();
            sim_year_end_counters();
            sim_year_end_store_record();
            step = 21;
            return true;
        case 21:
        case 22:
        case 23:
            return screen(21, 38, sim_option_get(7) == 0, 24);
        case 24:
            if (SecretaryOfferDue() || SecretaryOfferDueAgain()) {
                return SeasonScreenSteps(step, 24, 54, true);
            }
            step = 27;
            return false;
        case 25:
        case 26:
            // The finished offer would lead on to 27; going to 30 instead keeps menu 55 out of the
            // year of the offer, although flag 18 may just have been set.
            if (!SeasonScreenSteps(step, 24, 54, true)) {
                step = 30;
                return false;
            }
            return true;
        case 27:
        case 28:
        case 29:
            // With flag 18 set, year counter 3 gives 3 % 3 == 0 and shows menu 55, then step 30
            // skips menu 56 because the counter is not 0. Counter 0 shows both, and counter 4 goes
            // straight to 33.
            return screen(
                27, 55,
                step != 27 || (sim_game_flag_test(18) && sim_secretary_year_counter() % 3 == 0),
                33);
        case 30:
        case 31:
        case 32:
            return screen(30, 56, step != 30 || sim_secretary_year_counter() == 0, 33);
        case 33:
            MenuStepOpen(36);
            step = 34;
            return true;
        case 34:
            if (!MissionMenuRunning()) {
                // The sponsor screen signs the contracts; without it the season takes the
                // drawn offers.
                if (IsMenuControllerRegistered("MenuCtrl_Sponsor")) {
                    sim_sponsor_benefits_start();
                } else {
                    sim_year_end_sponsors();
                }
                MissionFadeOut();
                step = 35;
            }
            return true;
        case 35:
            // The funds are judged only once the screen is covered, after step 34 has dealt with
            // the sponsors.
            if (!MenuStepCovered()) {
                return true;
            }
            if (sim_funds_negative()) {
                // `step` stays at 35, so the request is repeated on later ticks and the transfers,
                // staff changes and season turnover below are not reached.
                gGameFlowRequest->Request(25);
                return true;
            }
            step = 36;
            return false;
        case 36: {
            uint8_t offers[460];
            // Only the number of offers matters here; the collected entries are dropped with the
            // local buffer.
            return screen(36, 12, sim_collect_transfer_offers(offers) >= 1, 39);
        }
        case 37:
        case 38:
            return screen(36, 12, true, 39);
        case 39:
            // The renewal screen is not built: the listed renewals go through when the money
            // covers them.
            sim_renewal_accept_all();
            if (StaffStays(manager)) {
                step = 42;
                return false;
            }
            // Set at step 39 alone, so steps 40 and 41 do not repeat it while the screen runs.
            sim_set_manager_change(1);
            return SeasonScreenSteps(step, 39, 63, true);
        case 40:
        case 41:
            return SeasonScreenSteps(step, 39, 63, true);
        case 42:
            if (StaffStays(scout)) {
                step = 45;
                return false;
            }
            sim_set_scout_change(1);
            return SeasonScreenSteps(step, 42, 64, true);
        case 43:
        case 44:
            return SeasonScreenSteps(step, 42, 64, true);
        case 45:
            // Waits until both staff change screens are over.
            sim_year_end_staff();
            // The season end: club order, turnover (with the award winners), close, the
            // history ring and the date into the next season.
            sim_club_order_update();
            sim_season_turnover();
            sim_season_close();
            sim_year_first_title(0);
            sim_year_age_counters();
            sim_year_reset_rankings();
            sim_history_record_rollover();
            // The date moves only after the order, turnover, close and history calls have worked
            // with the old one; the lists and events are reset after it.
            sim_date_step();
            sim_year_end_reset_lists();
            sim_year_reset_events();
            step = 46;
            return true;
        case 46:
            // Checked a tick after the turnover, so it judges the squad that enters the new
            // season.
            gGameFlowRequest->Request(sim_squad_too_small() ? 25 : 12);
            return true;
        default:
            return true;
    }
}
