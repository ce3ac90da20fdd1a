/*
 * Turns commentary lines into the rows, goal marks, arrows and pop-up state of the head-up
 * display. PostCommentary passes a line to AddEvent, which appends an entry, moves the window to
 * the newest rows and then either starts a pop-up or clears the announced type. Scroll and the
 * hold mark decide which window RowEntry reads. Changes set the dirty flag, and Draw clears it,
 * advances the marks by the play clock and settles the arrows, so marks move on only as Draw is
 * called.
 */
#include "standard/pkb/PkbMatchHud.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"

void PkbMatchHud::PostCommentary(const PkbCommentary& line) {
    if (line.code < 1 || line.code > 128)
        return;
    // The count is a running total and its remainder picks the slot, so the 17th line (count 16)
    // overwrites slot 0, the oldest.
    commentary_[commentaryCount_ % kCommentaryLines] = line;
    ++commentaryCount_;
    AddEvent(line);
}

int32_t PkbMatchHud::VariantCount(int32_t type) {
    switch (type) {
        case 0:
        case 15:
        case 19:
        case 21:
        case 22:
        case 25:
        case 26:
        case 27:
        case 104:
            return 1;
        case 23:
            return 5;
        default:
            if (type >= 46 && type <= 53)
                return 1;
            if (type >= 28 && type <= 37)
                return 5;
            return 3;
    }
}

int32_t PkbMatchHud::DrawVariant(float draw, int32_t count) {
    // Not a number and negative draws give 0; the largest ones stop at the top of the range.
    int32_t whole = 0;
    // Casting a float beyond the int32_t range is undefined, so the limit is tested first. A draw
    // of 7.9 with 3 variants becomes 7, and 7 % 3 gives variant 1.
    if (draw >= 2147483520.0f) {
        whole = 2147483647;
    } else if (draw > 0.0f) {
        whole = static_cast<int32_t>(draw);
    }
    const auto variant = static_cast<int32_t>(static_cast<uint32_t>(whole) %
                                              static_cast<uint32_t>(count > 0 ? count : 1));
    return std::clamp(variant, 0, count > 0 ? count - 1 : 0);
}

bool PkbMatchHud::TypeHasText(int32_t type, int32_t variant) const {
    return PkbMatchMessageHasText(PkbMatchMessageTable(0), 100 * type + variant);
}

void PkbMatchHud::AddEvent(const PkbCommentary& event) {
    const int32_t type = event.code;
    if (count_ >= kMaxEvents || type < 0 || type > 128)
        return;
    float draw;
    // The fourth clock word carries the bits of a float; memcpy reads them without a numeric
    // conversion or an aliasing breach.
    std::memcpy(&draw, &event.clock[3], sizeof draw);
    const int32_t variant = DrawVariant(draw, VariantCount(type));
    if (!TypeHasText(type, variant))
        return;
    HudEventEntry& e = events_[count_];
    e = HudEventEntry{};
    e.used = 1;
    e.event = event;
    e.textId = 100 * type + variant;
    if (type == 14 || type == 15) {
        // A mark whose type is already announced starts as shown; otherwise it starts animating.
        // This must read popupType_ before the end of the method clears it.
        e.rowKind = type == popupType_ ? 2 : 1;
        e.markSide = type == 14 ? 1 : 2;
    }
    if (type >= 46 && type <= 52)
        e.iconKind = type - 45;
    ++count_;
    // LastRow needs the count already raised: with 8 events the window starts at row 3 and shows
    // entries 3 to 7.
    firstRow_ = LastRow();
    firstRowCopy_ = firstRow_;
    dirty_ = 1;
    if (holdMark_ != -1 && holdMark_ >= event.serial)
        heldFirstRow_ = firstRow_;
    if (type == popupType_)
        popupType_ = 0;
    else
        StartPopup(type);
}

void PkbMatchHud::PlayScrollSound() {
    if (auto* logic = dynamic_cast<PkbMatchLogic*>(GetComponent(PkbMatchLogic::kId)))
        logic->PlayEffect(0, 1);
}

void PkbMatchHud::Scroll(int32_t delta) {
    const int32_t before = firstRow_;
    // The sum is 64-bit so that a huge delta cannot overflow before the clamp.
    const int64_t wanted = static_cast<int64_t>(firstRow_) + delta;
    firstRow_ = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, LastRow()));
    firstRowCopy_ = firstRow_;
    heldFirstRow_ = firstRow_;
    dirty_ = 1;
    if (firstRow_ == before)
        return;
    PlayScrollSound();
    arrows_[delta < 0 ? 0 : 1] = kArrowPressed;
}

void PkbMatchHud::ShowNewest() {
    holdMark_ = -1;
    heldFirstRow_ = firstRow_;
    dirty_ = 1;
    Draw();
}

void PkbMatchHud::SetPopup(int32_t type) {
    popupType_ = type;
    StartPopup(type);
}

void PkbMatchHud::StartPopup(int32_t type) {
    if (!popupsBuilt_)
        return;
    if (type >= 1 && type <= 4) {
        // Types 1 to 4 map to states 1, 4, 5 and 6. A type matched by no branch leaves the state
        // as it was.
        static constexpr int32_t kVariants[4] = {1, 4, 5, 6};
        popupState_ = kVariants[type - 1];
    } else if (type == 9 || type == 11) {
        popupState_ = 2;
    } else if (type == 10 || type == 12 || type == 13) {
        popupState_ = 3;
    } else if (type == 14 || type == 15) {
        popupState_ = 9;
    } else if (type == 16 || type == 17) {
        popupState_ = 7;
    } else if (type == 22) {
        popupState_ = 8;
    }
}

void PkbMatchHud::AnimateMarks(int32_t frameStep) {
    for (int32_t i = 0; i < count_; ++i) {
        HudEventEntry& e = events_[i];
        if (e.rowKind != 1)
            continue;
        // The extra one keeps marks moving while the clock stands still. With a step of 2, a side
        // 1 mark passes 30 on its 11th draw, at 33.
        e.markFrames += std::max(0, frameStep) + 1;
        if (e.markFrames > (e.markSide == 1 ? 30 : 72))
            e.rowKind = 2;
    }
}

const HudEventEntry* PkbMatchHud::RowEntry(int32_t row) const {
    if (row < 0 || row >= kRows)
        return nullptr;
    const int32_t first = holdMark_ != -1 ? heldFirstRow_ : firstRow_;
    const int32_t i = first + row;
    return i >= 0 && i < count_ ? &events_[i] : nullptr;
}

void PkbMatchHud::Draw() {
    dirty_ = 0;
    // The marks follow the play clock: the frames shown since the last draw.
    int32_t step = 0;
    if (auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId))) {
        const PkbSituation* situation = core->GetSituation();
        const int32_t now = situation != nullptr && situation->GetRecord() != nullptr
                                ? situation->GetRecord()->timeA
                                : -1;
        // An unknown clock is -1, so the first draw after one adds no frames, and neither does a
        // clock that went back.
        if (now >= 0 && lastClock_ >= 0)
            step = std::max(0, now - lastClock_);
        lastClock_ = now;
    }
    AnimateMarks(step);
    // A pressed arrow has played its press (no press animation is built here); then each
    // arrow is inactive at its end of the list.
    for (int32_t i = 0; i < 2; ++i) {
        const bool atEnd = i == 0 ? firstRow_ == 0 : firstRow_ >= LastRow();
        arrows_[i] = atEnd ? kArrowInactive : kArrowIdle;
    }
}
