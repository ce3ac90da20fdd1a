/*
 * Runs a cursor over the rows of a team's line-up or bench and reports a pick, a take-back or a
 * move of focus. ResetBatch refreshes the names and the disabled rows, Activate takes the pad and
 * lights the first row, and Poll then steps the row animations and reads input. Input records what
 * was pressed and starts an animation; Conclude fills the request only when Poll sees that
 * animation end. The picks themselves live in the bound substitution state, which this code reads
 * but does not change, so its disabled rows are a snapshot that UpdateDisabled must renew.
 */
#include "standard/matchui/SubstitutionList.h"

#include "standard/matchui/MatchDrawPlacement.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/SubstitutionState.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"

namespace {

constexpr int32_t kStarterPanel = 367;
constexpr int32_t kBenchPanel = 358;
constexpr int32_t kStarterCursor = 346;
constexpr int32_t kBenchCursor = 349;
constexpr int32_t kStarterMarker = 355;
constexpr int32_t kBenchMarker = 352;
// The panel part row i is placed at.
constexpr int32_t kStarterRowPart = 369;
constexpr int32_t kBenchRowPart = 360;
constexpr int32_t kStatePicks = 6;
// A row's draw objects: the base (its name between parts 388 and 389), the frame, the role
// picture (starters), the marks, the position picture and the cannot-leave sign.
constexpr int32_t kRowBase = 384;
constexpr int32_t kRowFrame = 392;
constexpr int32_t kRowRole = 395;
constexpr int32_t kRowMarks = 421;
constexpr int32_t kRowPosition = 406;
constexpr int32_t kRowCannotLeave = 424;
constexpr int32_t kNameParts[2] = {388, 389};
constexpr int32_t kNameChars = 20;
constexpr int32_t kAlignLeft = 0;

}  // namespace

// The row count is taken from the starters parameter and fits the kMaxRows arrays either way; a
// bench list leaves entries 7 to 10 unused.
SubstitutionList::SubstitutionList(TaskBase* owner, int32_t id, CHeap* heap, bool starters)
    : MatchControl(owner, id, heap), starters_(starters), rows_(starters ? 11 : 7) {
    drawLayer = 6;
}

SubstitutionList::~SubstitutionList() {
    ReleaseResources();
}

void SubstitutionList::AcquireResources() {
    const MatchLayoutRecord* game = resources->GetLayout(PkbResourceManager::kLayoutGame);
    if (game == nullptr) {
        return;
    }
    panel_ = game->CreateItem(starters_ ? kStarterPanel : kBenchPanel, heap);
    for (int32_t row = 0; row < rows_; ++row) {
        cursors_[row].Bind(game->CreateItem(starters_ ? kStarterCursor : kBenchCursor, heap));
    }
    for (DrawObjectQlvBase*& marker : pickMarkers_) {
        marker = game->CreateItem(starters_ ? kStarterMarker : kBenchMarker, heap);
    }
    // Room for one box per row has to be there before the loop below adds them.
    names_.Alloc(heap, rows_);
    for (int32_t row = 0; row < rows_; ++row) {
        Row& r = rowObjects_[row];
        for (int32_t id :
             {kRowBase, kRowFrame, kRowRole, kRowMarks, kRowPosition, kRowCannotLeave}) {
            // A bench row has no role picture, so its role pointer stays null.
            if (id != kRowRole || starters_) {
                r.Object(id) = game->CreateItem(id, heap);
            }
        }
        // The name box is placed between two parts of the base and attached to it, so a row
        // without a base keeps nameBox at -1.
        if (r.base == nullptr) {
            continue;
        }
        r.slots.Alloc(r.base, heap, 1);
        if (ControlTextBox* box =
                names_.AddBetweenParts(r.base, r.slots, "SubstitutionList", kNameParts[0],
                                       kNameParts[1], heap, u"", kAlignLeft, kNameChars)) {
            // The index of the box just added, which need not equal the row: if row 0 has no base,
            // row 1 gets box 0. Use nameBox, not the row number, to reach a name.
            r.nameBox = names_.Count() - 1;
            r.base->AttachById(r.slots.Take(), kNameParts[0], box);
        }
    }
}

// Returns a reference so that AcquireResources can assign through it. Any id without a case of its
// own yields cannotLeave, so a new row object needs a new case here.
DrawObjectQlvBase*& SubstitutionList::Row::Object(int32_t id) {
    switch (id) {
        case kRowBase:
            return base;
        case kRowFrame:
            return frame;
        case kRowRole:
            return role;
        case kRowMarks:
            return marks;
        case kRowPosition:
            return position;
        default:
            return cannotLeave;
    }
}

void SubstitutionList::ReleaseResources() {
    // The names are released while the row bases they are attached to still exist.
    names_.Release(heap);
    for (Row& r : rowObjects_) {
        for (DrawObjectQlvBase** o :
             {&r.base, &r.frame, &r.role, &r.marks, &r.position, &r.cannotLeave}) {
            DrawObjectQlvBase::Destroy(*o);
            *o = nullptr;
        }
        r.slots.Reset();
        r.nameBox = -1;
    }
    DrawObjectQlvBase::Destroy(panel_);
    panel_ = nullptr;
    for (MatchCursorPart& c : cursors_) {
        // The cursor's object was made by this list, so the list destroys it and then unbinds it,
        // leaving no stale pointer for the destructor's own release.
        DrawObjectQlvBase* o = c.Object();
        DrawObjectQlvBase::Destroy(o);
        c.Bind(nullptr);
    }
    for (DrawObjectQlvBase*& marker : pickMarkers_) {
        DrawObjectQlvBase::Destroy(marker);
        marker = nullptr;
    }
}

void SubstitutionList::DrawContents() {
    if (matchCore == nullptr || matchCore->requestWord != kStatePicks) {
        return;
    }
    // Row parts are numbered consecutively: starter rows use 369 to 379 and bench rows 360 to 366.
    const int32_t base = starters_ ? kStarterRowPart : kBenchRowPart;
    MatchSubmitAt(panel_, 0, 0, 3, 71);
    // Each row with a player: its base with the name, its frame, the cannot-leave sign for a
    // player who may not go off (starters) or come on (substitutes), and its position picture
    // (a starter without a drawn role class). The marks show for marks above 0, which the
    // engine's players do not carry.
    names_.Place();
    for (int32_t row = 0; row < rows_; ++row) {
        const PkbPlayer* p = RowPlayer(row);
        if (p == nullptr) {
            continue;
        }
        const Row& r = rowObjects_[row];
        const bool cannotLeave = !(starters_ ? p->IsOnPitchReady() : p->IsBenchReady());
        for (DrawObjectQlvBase* o :
             {r.base, r.frame, r.position, cannotLeave ? r.cannotLeave : nullptr}) {
            MatchSubmitAtPart(o, panel_, base + row, 3, 71);
        }
    }
    for (int32_t row = 0; row < rows_; ++row) {
        MatchSubmitAtPart(cursors_[row].Object(), panel_, base + row, 3, 70);
    }
    if (substitution == nullptr) {
        return;
    }
    const int32_t count = starters_ ? substitution->outCount : substitution->inCount;
    const int32_t* picks = starters_ ? substitution->outSlots : substitution->inSlots;
    // There are three pick markers, so kPairs must not exceed 3. Pick i uses marker i, and its
    // value doubles as the row, because rows are numbered like slots.
    for (int32_t i = 0; i < count && i < SubstitutionState::kPairs; ++i) {
        if (picks[i] >= 0 && picks[i] < rows_) {
            MatchSubmitAtPart(pickMarkers_[i], panel_, base + picks[i], 3, 70);
        }
    }
}

PkbTeam* SubstitutionList::Team() {
    return matchCore != nullptr ? matchCore->GetTeam(UserSide()) : nullptr;
}

PkbPlayer* SubstitutionList::RowPlayer(int32_t row) {
    PkbTeam* team = Team();
    if (team == nullptr) {
        return nullptr;
    }
    // The row number is itself the line-up slot or bench index. Conclude relies on this when it
    // sends cursor_ as the picked slot.
    return starters_ ? team->GetPlayerBySlot(row) : team->GetBenchPlayer(row);
}

void SubstitutionList::UpdateDisabled() {
    for (uint8_t& d : disabled_) {
        d = 0;
    }
    // Without a bound substitution the method ends here with all rows enabled, before the players
    // are looked at.
    if (substitution == nullptr) {
        return;
    }
    const int32_t count = starters_ ? substitution->outCount : substitution->inCount;
    const int32_t* picks = starters_ ? substitution->outSlots : substitution->inSlots;
    for (int32_t i = 0; i < count && i < SubstitutionState::kPairs; ++i) {
        if (picks[i] >= 0 && picks[i] < rows_) {
            disabled_[picks[i]] = 1;
        }
    }
    for (int32_t row = 0; row < rows_; ++row) {
        const PkbPlayer* p = RowPlayer(row);
        // Adds to the picks marked above and never clears one, so a picked row stays disabled even
        // if its player is ready.
        if (p == nullptr || !(starters_ ? p->IsOnPitchReady() : p->IsBenchReady())) {
            disabled_[row] = 1;
        }
    }
}

// Steps once by delta, then on in that direction past disabled rows. With the cursor on 3 and rows
// 4 and 5 disabled, +1 lands on 6 and gives kMoved. Delta 0 searches downwards from the current
// row and is the one case that can give kUnchanged, since a step of 1 from a valid row always ends
// elsewhere.
int32_t SubstitutionList::MoveCursor(int32_t delta, bool reportUnchanged) {
    int32_t next = cursor_ + delta;
    if (delta < 0) {
        while (next >= 0 && disabled_[next] != 0) {
            --next;
        }
    } else {
        while (next < rows_ && disabled_[next] != 0) {
            ++next;
        }
    }
    if (next < 0 || next >= rows_) {
        // No enabled row was found, so the cursor stays put. The clamp matters for Activate, which
        // starts from rows_, one past the last row, and then uses cursor_ as an index.
        cursor_ = cursor_ < 0 ? 0 : cursor_ >= rows_ ? rows_ - 1 : cursor_;
        return kHitEnd;
    }
    const bool changed = next != cursor_;
    cursor_ = next;
    return reportUnchanged && !changed ? kUnchanged : kMoved;
}

void SubstitutionList::ResetCursors() {
    for (int32_t row = 0; row < rows_; ++row) {
        cursors_[row].Reset();
    }
}

void SubstitutionList::ResetBatch() {
    // Each row's name: the player's in the row, blank without one.
    for (int32_t row = 0; row < rows_; ++row) {
        const PkbPlayer* p = RowPlayer(row);
        const int32_t box = rowObjects_[row].nameBox;
        if (box >= 0) {
            names_.ShowText(box, p != nullptr && p->GetName() != nullptr ? p->GetName() : u"");
        }
    }
    ResetCursors();
    cancelRow_ = endRow_ = -1;
    cursor_ = 0;
    phase_ = kInput;
    // The disabled rows have to be current before the move by 0, which takes the cursor from row 0
    // to the first enabled row.
    UpdateDisabled();
    MoveCursor(0, false);
}

void SubstitutionList::Activate() {
    TakePad();
    ResetBatch();
    if (substitution != nullptr && substitution->listSide == 2) {
        // For this side the cursor enters from the bottom: starting at 7 on the bench with row 6
        // disabled, the move by -1 settles on row 5.
        cursor_ = rows_;
        MoveCursor(-1, false);
    }
    cursors_[cursor_].Play(MatchCursorPart::kHighlighting);
}

int32_t SubstitutionList::Input() {
    const bool up = input.IsPressed(kPadUp) || input.IsRepeat(kPadUp);
    // Up wins when both directions are held.
    const bool down = !up && (input.IsPressed(kPadDown) || input.IsRepeat(kPadDown));
    if (up || down) {
        // Played before the move, while cursor_ still names the row being left.
        cursors_[cursor_].Play(MatchCursorPart::kLeaving);
        const int32_t moved = MoveCursor(up ? -1 : 1, true);
        const bool fresh = input.IsPressed(up ? kPadUp : kPadDown);
        // Only a new press leaves the list at its end. The phase stays kInput; Poll concludes when
        // this row's leaving animation has ended.
        if (moved == kHitEnd && fresh) {
            endRow_ = cursor_;
            MenuPlaySe(1);
        } else if (moved != kMoved) {
            // The cursor did not move, for instance because a held key reached the end, so the
            // leaving animation just started is replaced by the steady highlight.
            cursors_[cursor_].Play(MatchCursorPart::kHighlighted);
        } else {
            cursors_[cursor_].Play(MatchCursorPart::kHighlighting);
            MenuPlaySe(1);
        }
    }
    // Checked after the move, so enter or cancel pressed together with a direction acts on the row
    // just reached.
    if (input.IsEnterPressed()) {
        cursors_[cursor_].Play(MatchCursorPart::kDecided);
        phase_ = kDecided;
        MenuPlaySe(0);
    } else if (input.IsCancelPressed()) {
        cursors_[cursor_].Play(MatchCursorPart::kLeaving);
        phase_ = kCancelled;
        cancelRow_ = cursor_;
        MenuPlaySe(2);
    }
    return 0;
}

// Reports what Input recorded, a cancel taking precedence over an end. A starter picked in row 4
// gives kind 2, code 4 and returns 1. Leaving past an end returns 0 instead and names the next
// focus, with no kind written.
int32_t SubstitutionList::Conclude(MatchRequest& request, int32_t& nextFocus) {
    int32_t pending = 0;
    request.side = UserSide();
    if (cancelRow_ >= 0) {
        request.kind = starters_ ? 4 : 5;
        pending = 1;
    } else if (endRow_ < 0) {
        request.kind = starters_ ? 2 : 3;
        request.code = cursor_;
        pending = 1;
    } else {
        nextFocus = 2;
    }
    ResetCursors();
    ReleasePad();
    phase_ = kInput;
    // Cleared only after the tests above have used them; a leftover row would turn the next pick
    // into a cancel or a change of focus.
    cancelRow_ = endRow_ = -1;
    return pending;
}

int32_t SubstitutionList::Poll(MatchRequest& request, int32_t& nextFocus) {
    // StartWhenReady stands first so that it runs on each poll, even in another match state or
    // without the pad.
    if (StartWhenReady() != 3 || matchCore == nullptr || matchCore->requestWord != 6 ||
        !HoldsPad()) {
        return 0;
    }
    for (int32_t row = 0; row < rows_; ++row) {
        const int32_t ended = cursors_[row].Step();
        // A row left by an ordinary move can end idle too, so idle counts only for the row that
        // was cancelled or left at an end.
        if (ended == MatchCursorPart::kIdle && (row == cancelRow_ || row == endRow_)) {
            phase_ = kDone;
        } else if (ended == MatchCursorPart::kDecided) {
            phase_ = kDone;
        }
    }
    // Tested after the animations have been stepped, so no input is read in the poll that
    // concludes, nor while a decision or cancel is playing out.
    if (phase_ == kInput) {
        Input();
    }
    return phase_ == kDone ? Conclude(request, nextFocus) : 0;
}

int32_t SubstitutionList::Finish(MatchRequest& request, int32_t& nextFocus) {
    if (!starters_) {
        SetFlags(kFlagCursorInactive);
    }
    return FinishWith(request, nextFocus, 7, 0);
}
