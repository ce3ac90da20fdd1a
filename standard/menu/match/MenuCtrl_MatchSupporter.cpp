/*
 * Builds the supporter report from the season's match records and plays it as a small state
 * machine. CreateScreens gathers the crowd, the evaluation and four comment ids into one
 * SupporterReport, Start hides the ratings, and Update alternates between states 2 and 3 to show
 * them one at a time. A confirmation in state 3 shows the remaining ratings at once, asks for the
 * income report and leaves through states 4 and 1. The comment ids are sums of a base and offsets
 * taken from the score, the best player or the calendar.
 */
#include "standard/menu/match/MenuCtrl_MatchSupporter.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/menu/match/GameAfterSupporterScreen.h"
#include "standard/menu/match/MatchMenuFlow.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuControlServices.h"

namespace {

constexpr int32_t kRevealBank = 8;

// Goals of a side over its four periods, summed as the byte counts they are.
uint8_t Goals(const MatchResultSide& side) {
    // The sum is made in int and then cut to eight bits, so a total of 256 would come out as 0.
    return static_cast<uint8_t>(side.periodGoals[0] + side.periodGoals[1] + side.periodGoals[2] +
                                side.periodGoals[3]);
}

}  // namespace

// The id is a base for the difference in club level plus an offset c for the score. Each result
// branch sets c from the final score first, and the first period may then overwrite it.
int32_t MenuCtrl_MatchSupporter::ResultCommentId() {
    const MatchResultBlock& r = *sim_event_result();
    const int32_t s = sim_event_own_side();
    const MatchResultSide& own = r.sides[s];
    const MatchResultSide& other = r.sides[1 - s];
    const int32_t G = Goals(own);
    const int32_t H = Goals(other);
    const int32_t g1 = own.periodGoals[0];
    const int32_t h1 = other.periodGoals[0];
    const int32_t d = sim_club_level(other.clubId) - sim_club_level(own.clubId);
    // Levels 5 against an own 2 give d = 3 and base 1000; a difference of 2 either way still
    // counts as level and gives 1100.
    const int32_t base = d > 2 ? 1000 : d < -2 ? 1200 : 1100;
    int32_t c = 0;
    if (G == H) {
        c = G == 0 ? 6 : G <= 2 ? 8 : 7;
        // In a draw the first-period lead replaces the offset from the score: leads of 1 and 2
        // give 9 and 10, deficits of 1 and 2 give 12 and 13, and three or more goals give 11 or
        // 14.
        const int32_t e = g1 - h1;
        if (e >= 3) {
            c = 11;
        } else if (e > 0) {
            c = 8 + e;
        } else if (e <= -3) {
            c = 14;
        } else if (e < 0) {
            c = 11 - e;
        }
    } else if (G > H) {
        if (H == 0) {
            c = G < 4 ? 0 : 1;
        } else {
            c = G - H < 4 ? 2 : 3;
            // Here the order is reversed: f is the deficit that was turned into a win. Winning 2-1
            // after a 0-1 first period sets c to 2, then to 4.
            const int32_t f = h1 - g1;
            if (f >= 3) {
                c = 5;
            } else if (f > 0) {
                c = 4;
            }
        }
    } else if (G == 0) {
        c = H < 4 ? 15 : 16;
    } else {
        c = H - G < 4 ? 17 : 18;
        const int32_t e = g1 - h1;
        if (e >= 3) {
            c = 20;
        } else if (e > 0) {
            c = 19;
        }
    }
    return base + c;
}

// Chooses the best rated valid player of the own side, puts the short name into message argument 0
// and returns an id for rating band, feat and position line. The argument is a side effect, so a
// call does more than compute a number.
int32_t MenuCtrl_MatchSupporter::StarPlayerCommentId() {
    const MatchResultBlock& r = *sim_event_result();
    const int32_t s = sim_event_own_side();
    const MatchResultSide& own = r.sides[s];
    int32_t best = -1;
    int32_t bestRating = 0;
    for (int32_t k = 0; k < MatchResultSide::kPlayers; ++k) {
        const MatchResultPlayer& p = own.players[k];
        // The strict comparison keeps the earlier player on equal ratings, and a rating of 0 is
        // not picked.
        if (sim_is_valid_player_id(p.playerId) && p.rating > bestRating) {
            best = k;
            bestRating = p.rating;
        }
    }
    const MatchResultPlayer& star = own.players[best >= 0 ? best : 0];
    uint16_t name[5] = {};
    SetShortPersonName(name, best >= 0 ? star.playerId : 0);
    char16_t text[5] = {};
    for (int32_t i = 0; i < 5; ++i) {
        text[i] = static_cast<char16_t>(name[i]);
    }
    MessageArgB(text, 0);
    // Inclusive upper bounds of the bands: 54 falls in band 0, 55 in band 1, 84 in band 4 and 85
    // in band 5. A rating above 100 passes the loop and stays at 6.
    static constexpr int32_t kThresholds[6] = {54, 59, 69, 79, 84, 100};
    const int32_t rating = best >= 0 ? bestRating : star.rating;
    int32_t t = 6;
    for (int32_t i = 0; i < 6; ++i) {
        if (kThresholds[i] >= rating) {
            t = i;
            break;
        }
    }
    if (t == 0 || t == 6) {
        return 2650;
    }
    if (t == 1 || t == 2) {
        return t == 1 ? 2550 : 2450;
    }
    static constexpr int32_t kRowBases[3] = {2300, 2200, 2100};
    const int32_t L = sim_position_line(star.mainPosition);
    const int32_t k = star.goals;
    const int32_t n = star.conceded;
    const int32_t a = star.assists;
    const int32_t H = Goals(r.sides[1 - s]);
    // The first matching test wins, and 5 remains when none applies. Goals are therefore tested
    // before assists, and a clean sheet comes last.
    int32_t j = 5;
    if (k >= 3 && (L == 2 || L == 3)) {
        j = 0;
    } else if (k == 2 && L == 1) {
        j = 0;
    } else if (k == 1 && L == 1) {
        j = 2;
    } else if (a >= 3 && L >= 1 && L <= 3) {
        j = 3;
    } else if (L == 0 && n == 0) {
        j = 4;
    } else if (L == 1 && H == 0) {
        j = 4;
    }
    return kRowBases[t - 3] + 10 * j + L;
}

int32_t MenuCtrl_MatchSupporter::FacilitiesCommentId() {
    return 3000 + sim_match_day_supporter_record().facility_class;
}

int32_t MenuCtrl_MatchSupporter::EventCommentId() {
    const CalendarStep* step = sim_calendar_step_at(sim_state().date.step);
    int32_t values[2] = {};
    int32_t n = 0;
    for (const CalendarScheduleEntry& e : step->schedule) {
        if (e.item <= 0 || e.item >= 65) {
            continue;
        }
        int32_t kind = 0;
        // Four bytes are copied out at offset 4 of the raw entry, which avoids an unaligned or
        // wrongly typed read.
        std::memcpy(&kind, sim_master38_entry(e.item) + 4, 4);
        if (kind != 4 || e.outcome == -1) {
            continue;
        }
        values[n++] = e.outcome;
    }
    if (n == 0) {
        return 4100;
    }
    // With two outcomes the first is the tens digit: 2 and then 3 give 4323. A single outcome of 2
    // gives 4202.
    return n == 1 ? 4200 + values[0] : 4300 + 10 * values[0] + values[1];
}

void MenuCtrl_MatchSupporter::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
    // Comes after SetScreensLayer, which would otherwise put the ratings back on the common layer.
    for (int32_t h : ratings_) {
        SetScreenLayer(h, layer + 2);
    }
}

void MenuCtrl_MatchSupporter::CreateScreens() {
    AllocScreenHandles(8);
    TaskBase* task = Owner();
    if (task == nullptr) {
        state_ = 0;
        return;
    }
    CHeap* heap = Heap();
    const SupporterChangeRecord& evaluation = sim_match_day_supporter_record();
    report_ = task->AddNode<GameAfterSupporterScreen>(heap);
    AddScreenHandle(report_);
    // The order here fixes which grade each rating screen gets and, as Update counts reveal_
    // upwards, the order in which they appear.
    const int32_t values[kRatings] = {evaluation.result_grade, evaluation.best_grade,
                                      evaluation.facility_class, evaluation.schedule_class,
                                      evaluation.mean_grade};
    for (int32_t k = 0; k < kRatings; ++k) {
        ratings_[k] = task->AddNode<GameAfterRatingScreen>(heap);
        AddScreenHandle(ratings_[k]);
        if (auto* s = dynamic_cast<GameAfterRatingScreen*>(GetScreen(ratings_[k]))) {
            s->SetRating({k, values[k]});
        }
    }
    CreateMessageWindow(heap);
    CreateHelpWindow(heap);
    SupporterReport report{};
    report.crowd = sim_match_day_attendance_record();
    report.evaluation = evaluation;
    report.supporters = sim_state().own.supporter_figure;
    report.comments[0] = ResultCommentId();
    report.comments[1] = StarPlayerCommentId();
    report.comments[2] = FacilitiesCommentId();
    report.comments[3] = EventCommentId();
    if (auto* s = dynamic_cast<GameAfterSupporterScreen*>(GetScreen(report_))) {
        s->SetReport(report);
    }
    text_.Acquire(*this, kTextFile);
    state_ = 0;
}

void MenuCtrl_MatchSupporter::Open() {
    OpenScreens();
    // A controller that was closing goes back to the loading wait; from state 5 it resumes the
    // reveal.
    if (state_ == 1 || state_ == 6) {
        state_ = 0;
    } else if (state_ == 5) {
        state_ = 3;
    }
}

void MenuCtrl_MatchSupporter::ReleaseScreens() {
    ReleaseScreenHandles();
    text_.Release(*this);
}

void MenuCtrl_MatchSupporter::Start() {
    SetScreenInput(report_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    SetHelp(-1, -1);
    StartScreens();
    for (int32_t h : ratings_) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    if (const MessageWindow::Message* m = text_.Message()) {
        SetMessage(m, 20, 20);
    }
    OpenMessageWindow(0);
    state_ = 2;
}

void MenuCtrl_MatchSupporter::OpenIncomeReport() {
    MatchMenuReplaceWith("MATCHSYUSHI", "MenuCtrl_MatchSyushi", kSlotSize);
}

int32_t MenuCtrl_MatchSupporter::Update() {
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
            return AreScreensStatus(6) ? 3 : 2;
        case 2:
            if (!IsScreenStatus(report_, 2)) {
                // After the last rating reveal_ equals kRatings while state 2 runs once more, so
                // the index needs this test.
                if (reveal_ < kRatings) {
                    ClearScreenFlags(ratings_[reveal_], MenuScreen::kFlagHidden);
                }
                state_ = 3;
            }
            return 2;
        case 3:
            if (GetScreenDecision(report_) >= 0) {
                for (int32_t h : ratings_) {
                    ClearScreenFlags(h, MenuScreen::kFlagHidden);
                }
                OpenIncomeReport();
                // allRevealed_ is tested first because ratings_[reveal_] would be out of range
                // once all five have been counted.
                state_ = 4;
            } else if (allRevealed_ == 0 && IsScreenStatus(ratings_[reveal_], 3)) {
                MenuPlaySeOfBank(kRevealBank, 0);
                if (++reveal_ >= kRatings) {
                    allRevealed_ = 1;
                }
                state_ = 2;
            }
            return 2;
        case 4: {
            // The ratings just uncovered must all reach status 3 before the screens close; one
            // still opening holds the state.
            bool open = true;
            for (int32_t h : ratings_) {
                open = open && IsScreenStatus(h, 3);
            }
            if (open) {
                // One sound stands for the ratings that the confirmation skipped.
                if (allRevealed_ == 0) {
                    MenuPlaySeOfBank(kRevealBank, 0);
                }
                CloseScreens();
                state_ = 1;
            }
            return 2;
        }
        case 5:
        case 6:
            return 3;
        default:
            return 2;
    }
}
