/*
 * Shows the hall of fame as a paged list of places and as a single detail view. For the list, the
 * stored history is read into an array of player ids, one list part is built per place, and the
 * parts are attached to the control. Cursor moves asked for from outside wait in pending_ until an
 * update finds the control open. After each update the page follows the control's cursor, so the
 * control stays the source of the position.
 */
#include "standard/menu/event/HallOfFameScreens.h"

#include <cstring>

#include "standard/sim/sim_history.h"
#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kMemberRow = 16;
constexpr int32_t kEmptyRow = 12;
constexpr int32_t kFirstSlot = 4;
constexpr int32_t kNameUnits = 24;
constexpr int32_t kFontSize = 1;
constexpr int32_t kConfirmOnly = 4;

}  // namespace

void HallOfFameListScreen::Load() {
    uint8_t e[24];
    for (int32_t i = 0; i < kPlaces; ++i) {
        int32_t id = 0;
        // A place whose record cannot be read gets id 0 and so counts as free. The id is the first
        // four bytes of the record.
        if (sim_player_history_read(e, i)) {
            std::memcpy(&id, e, sizeof id);
        }
        players_[i] = id;
    }
}

int32_t HallOfFameListScreen::PlayerAt(int32_t place) const {
    return place >= 0 && place < kPlaces ? players_[place] : 0;
}

void HallOfFameListScreen::BuildEntry(int32_t i) {
    ListPart& p = entries_[i];
    // Refresh builds the same parts again, so the old content has to go first.
    p.Release();
    if (players_[i] != 0) {
        p.Create(pack_.Item(kParts, kMemberRow), pack_.Set(kParts), heap);
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        p.AddTextBox(18, 19, PersonName(players_[i]), 0, kNameUnits, kFontSize);
    } else {
        p.Create(pack_.Item(kParts, kEmptyRow), pack_.Set(kParts), heap);
    }
}

void HallOfFameListScreen::ReleaseResources() {
    // built_ counts the entries made so far, so a release before or partway through OnStart
    // touches just those.
    for (int32_t i = 0; i < built_; ++i) {
        entries_[i].Release();
    }
    built_ = 0;
    control.Release();
    pack_.Release(*this);
    started_ = false;
}

void HallOfFameListScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "dendou_list_layout", heap);
    pack_.Open(kParts, "dendou_list_parts", heap);
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), 0, kRowsPerPage, kPlaces, 1,
                   kCancelResult, heap);
    control.SetPageStep(kRowsPerPage);
    for (int32_t r = 0; r < kRowsPerPage; ++r) {
        control.AddRow(kFirstSlot + r, 0, 0);
    }
    Load();
    for (int32_t i = 0; i < kPlaces; ++i) {
        BuildEntry(i);
        control.AttachRowPart(&entries_[i], 0);
        built_ = i + 1;
    }
    started_ = true;
}

void HallOfFameListScreen::SetPage(int32_t page) {
    page_ = page < 0 ? 0 : page > kPlaces / kRowsPerPage - 1 ? kPlaces / kRowsPerPage - 1 : page;
    // The move itself happens in Update. Page 3 asks for cursor 30, and page 9 is clamped to 4 and
    // asks for 40.
    pending_ = page_ * kRowsPerPage;
}

void HallOfFameListScreen::Refresh() {
    Load();
    int32_t newest = 0;
    for (int32_t i = 0; i < kPlaces; ++i) {
        if (players_[i] != 0) {
            // The highest filled place wins, even with free places before it. An empty hall leaves
            // place 0.
            newest = i;
        }
    }
    page_ = newest / kRowsPerPage;
    // Before the start there are no parts to rebuild. OnStart loads the places again and builds
    // them itself.
    if (!started_) {
        return;
    }
    HeapScope scope(heap);
    for (int32_t i = 0; i < built_; ++i) {
        BuildEntry(i);
        control.SetRowPart(i, &entries_[i], 0);
    }
    pending_ = newest;
}

void HallOfFameListScreen::Update() {
    // The control moves its cursor only once it has opened.
    if (pending_ >= 0 && started_ && control.GetPhase() != 0) {
        control.SetCursor(pending_);
        pending_ = -1;
    }
    MenuListScreen::Update();
    const int32_t cursor = control.GetCursor();
    if (cursor >= 0 && cursor < kPlaces) {
        page_ = cursor / kRowsPerPage;
    }
}

int32_t HallOfFameListScreen::GetDecidedIndex() {
    // Place 37 becomes row 7. Negative values and the cancel result pass through unchanged.
    return decided >= 0 && decided < kPlaces ? decided % kRowsPerPage : decided;
}

void HallOfFameDetailScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
}

void HallOfFameDetailScreen::OnStart() {
    HeapScope scope(heap);
    // If either layout does not open, the control is not created and the view stays empty.
    if (!pack_.Open(kLayout, "dendou_layout", heap) || !pack_.Open(kParts, "dendou_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, kConfirmOnly, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 1);
}
