/*
 * Draws the match display from layout objects and text boxes that Build makes once, following the
 * event list of PkbMatchHud. Each Draw steps the display first, refills the texts if the shown
 * rows changed, then submits panel, rows, arrows, scroll bar and pop-up in that order. Rows,
 * arrows and bar take their places from parts of the panel, so without a panel only the pop-up is
 * drawn. Any object may be null after Build, which is why the drawing code tests them one by one.
 * Release returns the view to its unbuilt state and is also the first step of Build.
 */
#include "standard/matchui/MatchHudView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "standard/matchui/MatchDrawPlacement.h"
#include "standard/matchui/MatchLayoutRecord.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchHud.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

// Gives null when the layout record is absent, so a missing layout leaves gaps in the view instead
// of stopping Build.
DrawObjectQlvBase* Make(const PkbResourceManager& m, int32_t layout, int32_t item, CHeap* heap) {
    const MatchLayoutRecord* record = m.GetLayout(layout);
    return record != nullptr ? record->CreateItem(item, heap) : nullptr;
}

void Position(const DrawObjectQlvBase* carrier, int32_t part, float* x, float* y) {
    MatchPartPosition(carrier, part, x, y);
}

void SubmitAt(DrawObjectQlvBase* o, float x, float y, uint8_t priority) {
    MatchSubmitAt(o, x, y, 0, priority);
}

void SubmitAtPart(DrawObjectQlvBase* o, const DrawObjectQlvBase* carrier, int32_t part,
                  uint8_t priority) {
    MatchSubmitAtPart(o, carrier, part, 0, priority);
}

// Time is reset only when the animation changes. That lets the draw code call this every frame
// without holding a running animation at its start.
void Select(DrawObjectQlvBase* o, int32_t animation) {
    if (o != nullptr && o->GetAnimationId() != animation) {
        o->SelectAnimationById(animation);
        o->SetTime(0);
    }
}

void DestroyAll(DrawObjectQlvBase** list, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        DrawObjectQlvBase::Destroy(list[i]);
        // Cleared so that a second Release, or the one at the start of Build, finds no stale
        // pointer.
        list[i] = nullptr;
    }
}

constexpr int32_t kTextChars = 48;
constexpr int32_t kTimeChars = 5;
constexpr int32_t kAlignLeft = 0;
constexpr int32_t kAlignRight = 2;

// The event's player: his name on the side's team when the member is 0..22.
const char16_t* EventPlayerName(PkbMatchCore* core, const PkbCommentary& event) {
    if (core == nullptr || (event.team != 0 && event.team != 1) || event.member < 0 ||
        event.member > 22) {
        return nullptr;
    }
    PkbTeam* team = core->GetTeam(event.team);
    const PkbPlayer* player =
        team != nullptr && team->IsBound() ? team->GetPlayerByMember(event.member) : nullptr;
    return player != nullptr ? player->GetName() : nullptr;
}

// The event's minute on the match clock; empty without the clock.
void EventMinute(PkbMatchCore* core, const PkbCommentary& event, char16_t out[8]) {
    out[0] = 0;
    if (core == nullptr || core->GetClock()->GetRecord() == nullptr) {
        return;
    }
    PkbPeriodTime t{event.clock[0], event.clock[1], event.clock[2], 0.0f};
    // The fourth clock value is copied bit for bit into the float, not converted as a number.
    std::memcpy(&t.elapsed, &event.clock[3], sizeof t.elapsed);
    MatchHudView::MinuteText(core->GetClock()->ToMatchTime(t, 0), out);
}

}  // namespace

void MatchHudView::MinuteText(float frames, char16_t out[8]) {
    // Through a signed value: a negative or not-a-number time is minute 0; at most 999.
    const int32_t whole = frames > 0.0f ? static_cast<int32_t>(std::min(frames, 1.0e8f)) : 0;
    // Room for any int, so the compiler can see no truncation; the minute fits in four.
    char text[16];
    // A minute is 1800 frames: 67000 frames give 37 and the text 37'. The cap of 1.0e8 above keeps
    // the cast within int32_t, and the longest text, 999', takes five places of out with its
    // terminator.
    std::snprintf(text, sizeof text, "%d'", std::clamp(whole / 1800, 0, 999));
    // The terminator is copied before the loop breaks; the places of out after it are left as they
    // were.
    for (int32_t i = 0; i < 8; ++i) {
        out[i] = static_cast<char16_t>(text[i]);
        if (text[i] == 0) {
            break;
        }
    }
}

namespace {

int32_t CountAll(DrawObjectQlvBase* const* list, int32_t n) {
    int32_t c = 0;
    for (int32_t i = 0; i < n; ++i) {
        c += list[i] != nullptr ? 1 : 0;
    }
    return c;
}

}  // namespace

void MatchHudView::Build(const PkbResourceManager& m, CHeap* heap, PkbMatchHud& hud) {
    Release();
    using R = PkbResourceManager;
    panel_ = Make(m, R::kLayoutGame, 58, heap);
    static constexpr int32_t kBackgrounds[3] = {184, 188, 192};
    for (int32_t i = 0; i < kRows; ++i) {
        rows_[i] = Make(m, R::kLayoutGame, 70, heap);
        for (int32_t k = 0; k < 3; ++k) {
            // The first index is the row kind, the second the row, as DrawRows reads it. A row
            // owns all three backgrounds and shows one at a time.
            backgrounds_[k][i] = Make(m, R::kLayoutGame, kBackgrounds[k], heap);
        }
        marks1_[i] = Make(m, R::kLayoutGame2, 24, heap);
        marks2_[i] = Make(m, R::kLayoutGame2, 29, heap);
        icons_[i] = Make(m, R::kLayoutGame2, 37, heap);
        positions_[i] = Make(m, R::kLayoutGame, 406, heap);
    }
    arrows_[0] = Make(m, R::kLayoutGame, 83, heap);
    arrows_[1] = Make(m, R::kLayoutGame, 83, heap);
    bar_ = Make(m, R::kLayoutGame, 90, heap);
    popupFrame_ = Make(m, R::kLayoutGame2, 34, heap);
    popups_[0] = Make(m, R::kLayoutGame2, 0, heap);
    popups_[1] = Make(m, R::kLayoutGame2, 17, heap);
    popups_[2] = Make(m, R::kLayoutGame2, 11, heap);
    hud.SetPopupsBuilt(popups_[0] != nullptr && popups_[1] != nullptr && popups_[2] != nullptr);
    BuildTexts(heap);
}

// Per row an event text between parts 72 and 73 and a minute between 186 and 187, attached at
// their first parts.
void MatchHudView::BuildTexts(CHeap* heap) {
    heap_ = heap;
    // Two boxes for each row: the event text and the minute.
    boxes_.Alloc(heap, 2 * kRows);
    for (int32_t i = 0; i < kRows; ++i) {
        if (rows_[i] == nullptr) {
            continue;
        }
        rowSlots_[i].Alloc(rows_[i], heap, 2);
        texts_[i] = boxes_.AddBetweenParts(rows_[i], rowSlots_[i], "MatchHudView", 72, 73, heap,
                                           nullptr, kAlignLeft, kTextChars);
        if (texts_[i] != nullptr) {
            rows_[i]->AttachById(rowSlots_[i].Take(), 72, texts_[i]);
        }
        times_[i] = boxes_.AddBetweenParts(rows_[i], rowSlots_[i], "MatchHudView", 186, 187, heap,
                                           nullptr, kAlignRight, kTimeChars);
        if (times_[i] != nullptr) {
            rows_[i]->AttachById(rowSlots_[i].Take(), 186, times_[i]);
        }
    }
    // Forces the next Draw to fill the new boxes, whatever event count and first row it finds.
    textsMade_ = 0;
}

// The visible rows' texts: the entry's text with the player's name, hidden on a goal row; the
// text at part 74 for the icon types; the minute of the event.
void MatchHudView::RebuildTexts(PkbMatchHud& hud) {
    // Null when the display has no such component. Names and minutes then come out empty, while
    // the messages themselves are still set.
    auto* core = dynamic_cast<PkbMatchCore*>(hud.GetComponent(PkbMatchCore::kId));
    const MessageTable table = PkbMatchMessageTable(0);
    for (int32_t i = 0; i < kRows; ++i) {
        const HudEventEntry* e = hud.RowEntry(i);
        if (e == nullptr) {
            continue;
        }
        if (ControlTextBox* text = texts_[i]) {
            const char16_t* name = EventPlayerName(core, e->event);
            // The name goes into argument slot 0 before SetMessage uses the message. An unknown
            // player stores an empty string, so the name of the row before does not carry over.
            MessageArgA(name != nullptr ? name : u"", 0);
            // Cleared first, because a goal row or a null table sets no new message and must not
            // keep the text of an earlier event.
            text->font.Clear();
            if (e->markSide == 0 && !table.IsNull()) {
                text->font.SetMessage(table, e->textId);
                text->font.SetVisibleLength(kTextChars);
            }
            const bool icon = e->event.code >= 46 && e->event.code <= 52;
            // Chosen again on every rebuild, since a row shows different events as the list
            // scrolls: code 46 starts the text at part 74, code 45 at part 72. If the part is not
            // found the box keeps its present anchor.
            QlvPart* at = rows_[i]->FindPartById(icon ? 74 : 72);
            text->a = at != nullptr ? at : text->a;
        }
        if (ControlTextBox* time = times_[i]) {
            char16_t minute[8];
            EventMinute(core, e->event, minute);
            time->font.Clear();
            time->font.SetText(minute);
            time->font.SetVisibleLength(kTimeChars);
        }
    }
    textsMade_ = 1;
}

void MatchHudView::Release() {
    DestroyAll(&panel_, 1);
    DestroyAll(rows_, kRows);
    // The boxes are released with the heap they were allocated on, so heap_ may be cleared only
    // after this call.
    boxes_.Release(heap_);
    for (int32_t i = 0; i < kRows; ++i) {
        rowSlots_[i].Reset();
        texts_[i] = times_[i] = nullptr;
    }
    textsMade_ = 0;
    shown_[0] = shown_[1] = -1;
    heap_ = nullptr;
    for (auto& b : backgrounds_) {
        DestroyAll(b, kRows);
    }
    DestroyAll(marks1_, kRows);
    DestroyAll(marks2_, kRows);
    DestroyAll(icons_, kRows);
    DestroyAll(positions_, kRows);
    DestroyAll(arrows_, 2);
    DestroyAll(&bar_, 1);
    DestroyAll(&popupFrame_, 1);
    DestroyAll(popups_, 3);
    pressing_[0] = pressing_[1] = 0;
    popupShown_ = 0;
    thumb_ = -1;
}

// Counts the layout objects that exist, without the text boxes. A complete build gives 48: 15
// backgrounds, 25 other row objects, 2 arrows, 3 pop-ups, and the panel, bar and pop-up frame.
int32_t MatchHudView::ObjectCount() const {
    int32_t n = CountAll(&panel_, 1) + CountAll(rows_, kRows) + CountAll(marks1_, kRows) +
                CountAll(marks2_, kRows) + CountAll(icons_, kRows) + CountAll(positions_, kRows) +
                CountAll(arrows_, 2) + CountAll(&bar_, 1) + CountAll(&popupFrame_, 1) +
                CountAll(popups_, 3);
    for (const auto& b : backgrounds_) {
        n += CountAll(b, kRows);
    }
    return n;
}

bool MatchHudView::Draw(PkbMatchHud& hud, bool flag) {
    // The press of an arrow is seen before the display settles it.
    const int32_t pressed[2] = {hud.GetArrowState(0), hud.GetArrowState(1)};
    hud.Draw();
    // The engine's own frame pass may have taken the display's dirty mark: the view follows
    // what its rows show.
    const HudEventEntry* first = hud.RowEntry(0);
    // The pair identifies what the rows show: the event count and the index of the first visible
    // entry, found by pointer distance from event 0. Nine events with the fourth on top give 9 and
    // 3; an empty first row gives -1. The subtraction relies on RowEntry pointing into the array
    // that starts at GetEvent(0).
    const int32_t shown[2] = {
        hud.GetEventCount(), first != nullptr ? static_cast<int32_t>(first - hud.GetEvent(0)) : -1};
    if (textsMade_ == 0 || shown[0] != shown_[0] || shown[1] != shown_[1]) {
        RebuildTexts(hud);
        shown_[0] = shown[0];
        shown_[1] = shown[1];
    }
    thumb_ = -1;
    if (panel_ != nullptr) {
        SubmitAt(panel_, 0, 0, 3);
        DrawRows(hud);
        DrawArrows(hud, pressed);
        DrawScrollBar(hud);
    }
    return DrawPopup(hud, flag);
}

void MatchHudView::DrawRows(const PkbMatchHud& hud) {
    for (int32_t i = 0; i < kRows; ++i) {
        const HudEventEntry* e = hud.RowEntry(i);
        if (e == nullptr || rows_[i] == nullptr) {
            continue;
        }
        float x, y;
        // Row i sits at panel part 60 + i, so the five rows use parts 60 to 64.
        Position(panel_, 60 + i, &x, &y);
        SubmitAt(rows_[i], x, y, 3);
        for (ControlTextBox* box : {texts_[i], times_[i]}) {
            if (box != nullptr) {
                box->Place();
            }
        }
        // A kind outside 0 to 2 falls back to 0, because the value indexes backgrounds_.
        const int32_t kind = e->rowKind >= 0 && e->rowKind <= 2 ? e->rowKind : 0;
        SubmitAtPart(backgrounds_[kind][i], rows_[i], 75, 3);
        // Goal marks: side 1 animates on 26 and rests on 25, side 2 on 31 and 30.
        if (e->markSide == 1 || e->markSide == 2) {
            DrawObjectQlvBase* mark = e->markSide == 1 ? marks1_[i] : marks2_[i];
            const int32_t base = e->markSide == 1 ? 25 : 30;
            if (mark != nullptr) {
                Select(mark, kind == 1 ? base + 1 : base);
                // For kind 1 the mark's time is set from the display's own frame count each frame,
                // so the view never advances it. Other kinds rest on the base animation.
                if (kind == 1) {
                    mark->SetTime(e->markFrames * DrawObjectQlvBase::kTicksPerFrame);
                }
                SubmitAtPart(mark, rows_[i], 75, 4);
            }
        }
        // Icons: kinds 1-5 the event icon's 38-42, 6 and 7 the player's position icon.
        if (e->iconKind >= 1 && e->iconKind <= 5) {
            Select(icons_[i], 37 + e->iconKind);
            SubmitAtPart(icons_[i], rows_[i], 76, 4);
        } else if (e->iconKind == 6 || e->iconKind == 7) {
            SubmitAtPart(positions_[i], rows_[i], 76, 4);
        }
    }
}

// The states passed in were read before the display stepped and serve only to catch a press. The
// resting look uses the current state from hud.
void MatchHudView::DrawArrows(const PkbMatchHud& hud, const int32_t states[2]) {
    for (int32_t i = 0; i < 2; ++i) {
        DrawObjectQlvBase* arrow = arrows_[i];
        if (arrow == nullptr) {
            continue;
        }
        // A new press restarts animation 86 even if an earlier press is still playing.
        if (states[i] == PkbMatchHud::kArrowPressed) {
            arrow->SelectAnimationById(86);
            arrow->SetTime(0);
            pressing_[i] = 1;
        }
        // Only a pressed arrow is advanced; a non-zero result ends the press.
        if (pressing_[i] != 0 && arrow->Advance(0) != 0) {
            pressing_[i] = 0;
        }
        // Tested afresh after the advance, so the arrow returns to its resting animation in the
        // same frame in which the press ends.
        if (pressing_[i] == 0) {
            Select(arrow, hud.GetArrowState(i) == PkbMatchHud::kArrowInactive ? 85 : 84);
        }
        SubmitAtPart(arrow, panel_, 66 + i, 3);
    }
}

void MatchHudView::DrawScrollBar(const PkbMatchHud& hud) {
    if (bar_ == nullptr || hud.GetEventCount() <= kRows) {
        return;
    }
    float x0, y0, x1, y1;
    Position(panel_, 68, &x0, &y0);
    Position(panel_, 69, &x1, &y1);
    const float h = y1 - y0;
    // The number of possible first rows: 9 events in 5 rows can start at 0 to 4, which is 5
    // positions. The check above makes it at least 2 here.
    const int32_t n = hud.GetEventCount() - 4;
    const int32_t m = std::max(1, n);
    // Up to 8 positions share the height evenly: with h = 160 and 4 positions the step is 40 and
    // the last offset 120. Beyond 8, an eighth of the height is kept free at the end: 16 positions
    // step by 140 / 15, so the last offset is 140 and 20 remain below it.
    const float step = n > 8 ? (h - h / 8) / static_cast<float>(m - 1) : h / static_cast<float>(m);
    // While a hold mark is set, the thumb follows the held first row instead of the current one.
    const int32_t first = hud.GetHoldMark() != -1 ? hud.GetHeldFirstRow() : hud.GetFirstRow();
    thumb_ = step * static_cast<float>(first);
    SubmitAt(bar_, x0, y0 + thumb_, 4);
}

bool MatchHudView::DrawPopup(PkbMatchHud& hud, bool flag) {
    const int32_t state = hud.GetPopupState();
    if (popupFrame_ == nullptr || state <= 0 || state > 9) {
        // Forgetting the shown state here makes the same state start from the beginning when it
        // comes up again.
        popupShown_ = 0;
        return false;
    }
    // States 1-6 pop-up A (its variant), 7 and 8 pop-up C (12 / 13), 9 pop-up B (18).
    DrawObjectQlvBase* popup = state <= 6 ? popups_[0] : state == 9 ? popups_[1] : popups_[2];
    // Pop-up A has one animation per state, so state 3 selects 0x10003.
    const int32_t animation = state <= 6 ? 0x10000 + state : state == 7 ? 12 : state == 8 ? 13 : 18;
    // Animation 35 needs both the flag and a state from 7 to 9; pop-up A keeps 36 whatever the
    // flag.
    Select(popupFrame_, state <= 6 || !flag ? 36 : 35);
    SubmitAt(popupFrame_, 0, 0, 48);
    if (popup == nullptr) {
        return false;
    }
    // The animation restarts only when the state changes, including a change between two variants
    // of pop-up A. In later frames it just runs on.
    if (popupShown_ != state) {
        popup->SelectAnimationById(animation);
        popup->SetTime(0);
        popupShown_ = state;
    }
    SubmitAt(popup, 0, 0, 48);
    if (popup->Advance(0) == 0) {
        return false;
    }
    // Reached only in the frame in which the animation ends. The display is told to end the
    // pop-up, and clearing popupShown_ lets an equal state that follows at once play from its
    // start.
    hud.EndPopup();
    popupShown_ = 0;
    return true;
}
