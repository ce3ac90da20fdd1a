/*
 * Advances the presenter's timed displays and supplies two stateless helpers for marker draw order
 * and plate digits. Update, run once a frame, completes what StartWipe and EndWipe began and then
 * lets the core answer its scenes. EndNamePlate reaches furthest out, releasing a team's timed
 * order once its plate is over.
 */
#include "standard/pkb/PkbMatchUi.h"

#include <utility>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/model/PkbTeam.h"

void PkbMatchPresenter::Update() {
    // The else-if allows one wipe transition per call; a covered wipe then stays until EndWipe or
    // Stop.
    if (wipe_ == kWipeIn) {
        wipe_ = kWipeCovered;
    } else if (wipe_ == kWipeOut) {
        wipe_ = kWipeDone;
    }
    if (displayTimer_ > 0)
        --displayTimer_;
    if (auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId)))
        core->AnswerScenesOff();
}

void PkbMatchPresenter::MarkerPriorities(const int32_t keys[kMarkers],
                                         int32_t priorities[kMarkers]) {
    int32_t order[kMarkers];
    int32_t sorted[kMarkers];
    for (int32_t i = 0; i < kMarkers; ++i) {
        order[i] = i;
        sorted[i] = keys[i];
    }
    for (int32_t i = 0; i < kMarkers; ++i) {
        for (int32_t j = i + 1; j < kMarkers; ++j) {
            // Equal keys can change order: 5, 5, 1 swaps first and third, reversing the two 5s.
            if (sorted[j] < sorted[i]) {
                std::swap(sorted[i], sorted[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
    // If the three lowest keys are 300, 100, 200 in slots 0 to 2, those slots get 19, 17, 18.
    for (int32_t k = 0; k < kMarkers; ++k)
        priorities[order[k]] = 17 + k;
}

int32_t PkbMatchPresenter::SquadNumberDigits(int32_t number, int32_t digits[2]) {
    if (number < 0 || number >= 100)
        return 0;
    if (number < 10) {
        digits[0] = number;
        return 1;
    }
    digits[0] = number / 10;
    digits[1] = number % 10;
    return 2;
}

bool PkbMatchPresenter::StepNoticeBanner(int32_t side, int32_t speedLevel) {
    if (side != 0 && side != 1)
        return false;
    NoticeBanner& b = banners_[side];
    if (b.state != 2 || b.hold != 0)
        return false;
    // From 30, speed level 0 closes the banner on call 31 and level 2 on call 11, since reaching 0
    // is not enough.
    b.holdCounter -= speedLevel + 1;
    if (b.holdCounter >= 0)
        return false;
    b.state = 3;
    return true;
}

void PkbMatchPresenter::EndNamePlate(int32_t team) {
    if (team != 0 && team != 1)
        return;
    // Cleared before the lookups, so the plate is freed even when no core, team or record is
    // found.
    namePlates_[team] = NamePlate{};
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    PkbTeam* t = core != nullptr ? core->GetTeam(team) : nullptr;
    PkbTeamRecord* record = t != nullptr && t->IsBound() ? t->GetRecord() : nullptr;
    if (record != nullptr && record->timedOrder.state == 2) {
        record->timedOrder.state = 4;
        record->timedOrder.remaining = record->timedOrder.duration;
    }
}
