/*
 * Drives one half-week as a numbered step machine, where Update keeps calling RunStep until a step
 * reports that the frame is finished. Most screens take three consecutive step numbers, and a
 * screen with nothing to show jumps straight to the number after its block. Between the screens,
 * single steps run the simulation work that creates, applies or purges the data which the
 * neighbouring screens test, so their order matters. The own_club_plays flag in the shared season
 * state is refreshed along the way and decides whether the menu opens and whether a match is
 * played. The hub can be entered at a step other than the first, which lets it resume at the menu
 * without repeating the start of the half-week.
 */
#include "standard/app/MissionWeek.h"

#include <cstring>

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionSeason.h"
#include "standard/app/MissionSteps.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/EventHumanVariants.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_step.h"
#include "standard/sim/sim_topic.h"
#include "standard/sim/sim_training.h"
#include "standard/sim/sim_works.h"
#include "standard/sys/TutorialTrigger.h"

namespace {

constexpr int kMembers = 23;

// Whether some queued event of the category has a variant for the screen.
bool EventShows(int category, int32_t (*variant)(const SimEvent*)) {
    // Static storage is shared by all calls and overwritten by each, so no pointer into it may be
    // kept.
    static SimEvent buffer[kSimEventSlots];
    int32_t count = 0;
    sim_collect_events(&count, buffer, category);
    // The second bound keeps the scan inside the buffer even if the reported count is larger than
    // its slots.
    for (int32_t i = 0; i < count && i < kSimEventSlots; ++i) {
        if (variant(&buffer[i]) != 0) {
            return true;
        }
    }
    return false;
}

bool AnyMemberFlag(int32_t bit) {
    for (int32_t m = 0; m < kMembers; ++m) {
        if (sim_member_report_flag(m, bit)) {
            return true;
        }
    }
    return false;
}

// Whether a special match of the current calendar step has a master table 38 row whose
// `test` holds.
bool SpecialMatch(bool (*test)(const uint8_t* row)) {
    const CalendarStep* step = sim_calendar_step_at(sim_state().date.step);
    for (const CalendarScheduleEntry& e : step->schedule) {
        // An item of 0 marks an empty schedule slot and is not looked up; an item without a row is
        // passed over as well.
        const uint8_t* row = e.item != 0 ? sim_master38_entry(e.item) : nullptr;
        if (row != nullptr && test(row)) {
            return true;
        }
    }
    return false;
}

// Reads bytes 16 to 19 of the row. Copying them avoids an unaligned access through the byte
// pointer.
int32_t FifthWord(const uint8_t* row) {
    int32_t v = 0;
    std::memcpy(&v, row + 16, 4);
    return v;
}

bool (*gPromoResultQuery)(int32_t mode) = nullptr;
bool (*gTopicsToShowQuery)() = nullptr;

bool TopicsToShow() {
    return gTopicsToShowQuery != nullptr ? gTopicsToShowQuery() : TopicsPending();
}

// With no query set, a special match counts here when its fifth word is 0 and in PromoResultDueAlt
// when it is not, so one row never triggers both screens.
bool PromoResultDue() {
    if (gPromoResultQuery != nullptr) {
        return gPromoResultQuery(0);
    }
    return SpecialMatch([](const uint8_t* row) { return FifthWord(row) == 0; });
}

bool PromoResultDueAlt() {
    if (gPromoResultQuery != nullptr) {
        return gPromoResultQuery(1);
    }
    return SpecialMatch([](const uint8_t* row) { return FifthWord(row) != 0; });
}

// Option value 0 opens the menu on every pass, 1 only when the own club plays. Under any other
// outcome a due tutorial, triggers 0 to 2, still forces it open.
bool MainMenuShows() {
    const int32_t option = sim_option_get(3);
    if (option == 0 || (option == 1 && sim_state().own_club_plays != 0)) {
        return true;
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (gTutorialTrigger != nullptr && gTutorialTrigger->IsDue(i, -1)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void MissionWeek::Init() {
    SeasonMissionInit(7, true);
}

void MissionWeek::Term() {
    SeasonMissionTerm({1, 2, 4});
}

void MissionWeek::Update() {
    // A chain of skipped screens costs one frame; the guard only bounds a pass that shows
    // nothing at all.
    for (int guard = 0; guard < 128 && !RunStep(); ++guard) {
    }
}

// The condition counts only on the first step; once a screen has begun, it runs to its end even if
// the news behind it disappears. For example, at step 5 with no matching event, step becomes 8 and
// false lets step 8 run in the same frame.
bool MissionWeek::Screen(int32_t first, int32_t menu, bool plain, bool shows, int32_t skipTo) {
    if (step == first && !shows) {
        step = skipTo;
        return false;
    }
    return SeasonScreenSteps(step, first, menu, plain);
}

bool MissionWeek::RunStep() {
    SeasonState& s = sim_state();
    // A reference to the live date, so code that needs the old value across a simulation call must
    // copy it first.
    const SeasonDate& d = s.date;
    switch (step) {
        case 0:
            if (!MissionResidentReady()) {
                return true;
            }
            SeasonTopBarDate();
            step = gGameFlowRequest->GetHubEntry();
            return false;
        case 1:
            SeasonTopBarDate();
            SeasonTopBarFunds();
            sim_post_facility_unlock_notices();
            if (d.half == 0) {
                sim_personnel_first_half_check();
            }
            sim_match_week_prepare();
            sim_camp_start_snapshot();
            // Set before the events below are dispatched, and read again by the menu test at step
            // 36.
            s.own_club_plays = static_cast<uint8_t>(sim_own_match_day_begin(d.step) != 0);
            sim_national_selection_step();
            sim_event_dispatch(17);
            if (d.week == 0 && d.half == 0) {
                sim_event_dispatch(8);
            }
            sim_event_dispatch(32);
            step = 2;
            return false;
        case 2:
        case 3:
        case 4:
            return Screen(2, 7, false, sim_transfer_state(0) == 1 || sim_transfer_state(1) == 1, 5);
        case 5:
        case 6:
        case 7:
            return Screen(5, 9, false, EventShows(1, EventHumanVariantTurnIn), 8);
        case 8:
            // Runs whether or not the screen before it was shown, and must follow it because that
            // screen's test collects category 1 events.
            sim_purge_events_cat1_9();
            step = 9;
            return true;
        case 9:
        case 10:
        case 11:
            return Screen(9, 20, false, sim_club_report_flag(25), 12);
        case 12:
        case 13:
        case 14:
            return Screen(12, 21, false, AnyMemberFlag(35), 15);
        case 15:
        case 16:
        case 17:
            return Screen(15, 25, false,
                          (sim_club_report_flag(26) || sim_club_report_flag(27)) &&
                              sim_count_flagged_members() >= 1,
                          18);
        case 18:
        case 19:
        case 20:
            return Screen(18, 34, false, AnyMemberFlag(37), 21);
        case 21:
        case 22:
        case 23:
            return Screen(21, 33, false, AnyMemberFlag(36), 24);
        case 24:
        case 25:
        case 26: {
            int32_t list[kMembers];
            // The short circuit limits the collection to the entry step; steps 25 and 26 pass true
            // without gathering the list again.
            const bool shows = step == 24 && sim_collect_discontent_results(list) >= 1;
            return Screen(24, 31, false, step != 24 || shows, 27);
        }
        case 27:
        case 28:
        case 29:
            return Screen(27, 42, false, step != 27 || TopicsToShow(), 30);
        case 30: {
            int32_t menu = 0;
            // Both menus belong to month 0 of any year but the first. There, week 3 with half 1
            // gives menu 72, while week 2 with half 1 gives none and goes on to step 33.
            if (d.year_index != 0 && d.month == 0) {
                if (d.half == 0 && !sim_month_flag_test(512)) {
                    menu = 71;
                } else if (d.week == 3 && d.half == 1) {
                    menu = 72;
                }
            }
            if (menu == 0) {
                step = 33;
                return false;
            }
            return SeasonScreenSteps(step, 30, menu, true);
        }
        case 31:
        case 32:
            return SeasonScreenSteps(step, 30, 0, true);
        case 33:
        case 34:
        case 35: {
            int32_t list[kMembers];
            const bool shows = step != 33 || (d.month == 11 && d.week == 0 && d.half == 0 &&
                                              sim_collect_buyrental_candidates(list, 0) >= 1);
            return Screen(33, 44, true, shows, 36);
        }
        // Entries 81 and 82 rejoin here, so this work also runs when the hub resumes. Steps 37 and
        // 38 have their own cases and do not repeat it.
        case 36:
            SeasonTopBarDate();
            SeasonTutorialByDate();
            flow_notice_phase2();
            return Screen(36, 4, false, MainMenuShows(), 39);
        case 37:
            return SeasonScreenSteps(step, 36, 4, false);
        case 38:
            if (!MenuStepCovered()) {
                return true;
            }
            // Leaving for the web page keeps the pass short of step 39, so the pre-match draws and
            // events have not yet happened when the hub resumes at the menu.
            if (webPageRequested != 0) {
                gGameFlowRequest->RequestWithReturn(0);
                return true;
            }
            step = 39;
            return false;
        case 39:
            flow_notice_age();
            sim_purge_events_cat6();
            sim_draw_match_day_condition();
            sim_event_dispatch(6);
            sim_event_dispatch(s.own_club_plays == 0 ? 11 : 10);
            step = 40;
            return true;
        case 40:
        case 41:
        case 42:
            return Screen(40, 29, false, step != 40 || sim_transfer_report_due(), 43);
        case 43:
            // The reports are applied after step 40 has tested and shown them. Steps 44 and 45 are
            // handled separately so that they do not apply them again.
            sim_apply_transfer_reports();
            return Screen(43, 13, false, EventShows(3, EventHumanVariantNext), 46);
        case 44:
        case 45:
            return SeasonScreenSteps(step, 43, 13, false);
        case 46:
        case 47:
        case 48:
            return Screen(
                46, 51, true,
                step != 46 || SpecialMatch([](const uint8_t* row) { return row[13] != 0; }), 49);
        case 49:
            // Refreshes the flag after the menu, and MatchDay relies on this value at step 62.
            s.own_club_plays = static_cast<uint8_t>(sim_own_match_step(d.step) != 0);
            sim_step_special_matches();
            step = 50;
            return true;
        case 50:
        case 51:
        case 52:
            return Screen(50, 52, false, step != 50 || PromoResultDue(), 53);
        case 53:
        case 54:
        case 55:
            return Screen(53, 15, false, step != 53 || EventShows(4, EventHumanVariantGameBefore),
                          56);
        case 56:
        case 57:
        case 58:
            return Screen(56, 53, false, step != 56 || PromoResultDueAlt(), 59);
        case 59:
        case 60:
        case 61:
            return Screen(59, 14, false, step != 59 || EventShows(4, EventHumanVariantLockerRoom),
                          62);
        case 62:
            SeasonTopBarDate();
            return MatchDay();
        case 63:
            step = 64;
            return false;
        case 64:
        case 65:
        case 66:
            return SeasonScreenSteps(step, 64, 41, true);
        case 67:
            sim_competitions_step_end();
            sim_own_match_day_end();
            sim_event_dispatch(12);
            step = 68;
            return true;
        case 68:
        case 69:
        case 70: {
            const bool shows = step != 68 || EventShows(5, EventHumanVariantGameAfter);
            // Remembered before the call because Screen changes step. The date is redrawn only
            // when a shown screen closes; a skip from 68 to 71 leaves it alone.
            const bool wasCovering = step == 70;
            const bool frameDone = Screen(68, 16, false, shows, 71);
            if (wasCovering && step == 71) {
                SeasonTopBarDate();
            }
            return frameDone;
        }
        case 71:
        case 72:
            step = 73;
            return false;
        case 73: {
            const bool second = d.half == 1;
            // Both flags are taken before the simulation calls below, so the week rollover cannot
            // change which branch is chosen.
            const bool monthEnd = d.week == 3 && d.half == 1;
            SeasonTopBarDate();
            sim_clear_transfer_reports();
            sim_personnel_step();
            sim_season_step();
            sim_construction_countdown();
            sim_own_squad_step_upkeep();
            if (second) {
                sim_own_squad_week_upkeep();
                sim_personnel_second_half_step();
                sim_week_rollover();
            }
            // Twelve months of four weeks with two halves make 96 steps, so 95, counted from 0, is
            // the last. It also ends a month, and testing it first sends event 22 instead of 9.
            if (d.step == 95) {
                sim_event_dispatch(22);
            } else if (monthEnd) {
                sim_event_dispatch(9);
            }
            sim_national_match_step();
            sim_event_dispatch(18);
            sim_event_dispatch(33);
            step = 74;
            return true;
        }
        case 74:
        case 75:
        case 76:
            return Screen(74, 10, false, step != 74 || EventShows(2, EventHumanVariantTurnOut), 77);
        case 77:
        case 78:
        case 79:
            return Screen(77, 24, false, step != 77 || sim_report_flag(24), 80);
        case 80:
            return EndOfPass();
        case 81:
            SeasonTopBarFunds();
            // Entry 81 recomputes the match flag before the menu test uses it, whereas entry 82
            // keeps the stored one.
            s.own_club_plays = static_cast<uint8_t>(sim_recompute_day_matches());
            step = 36;
            return false;
        case 82:
            SeasonTopBarFunds();
            step = 36;
            return false;
        default:
            return true;
    }
}

// Without a match, false lets step 67 run in the same frame. A blocked competition requests 25 and
// leaves step at 62. A match with a fixture requests 19 and moves step to 63, and one without a
// fixture goes to 67 on the next frame.
bool MissionWeek::MatchDay() {
    if (sim_state().own_club_plays == 0) {
        step = 67;
        return false;
    }
    const OwnMatchEntry* own = sim_own_match_current();
    if (own != nullptr && sim_match_day_blocked(own->competition)) {
        gGameFlowRequest->Request(25);
        return true;
    }
    if (own != nullptr && own->fixture != nullptr) {
        gGameFlowRequest->Request(19);
        step = 63;
        return true;
    }
    step = 67;
    return true;
}

bool MissionWeek::EndOfPass() {
    const SeasonDate& d = sim_state().date;
    // The year end is tested first because its last half-week satisfies the month test too. Both
    // exits leave the date and step as they are; only the loop back to step 1 advances the date
    // here.
    if (d.step == 95) {
        gGameFlowRequest->Request(17);
        return true;
    }
    if (d.week == 3 && d.half == 1) {
        gGameFlowRequest->Request(16);
        return true;
    }
    step = 1;
    sim_date_step();
    sim_step_end_events();
    return true;
}

// Passing null restores the fallback test on the current calendar step.
void SetPromoResultQuery(bool (*query)(int32_t mode)) {
    gPromoResultQuery = query;
}

void SetTopicsToShowQuery(bool (*query)()) {
    gTopicsToShowQuery = query;
}
