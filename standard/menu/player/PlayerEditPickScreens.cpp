/*
 * Runs three pick screens that share one life cycle: AcquireResources requests the packs, OnStart
 * opens them and builds the parts, and ReleaseResources takes everything down again, also from the
 * destructor. The members made_, headerMade_ and built_ record what was built, so a release before
 * OnStart, or a second one, skips parts that don't exist. The position grid keeps its picks apart
 * from its markers and replays the markers after each change. The face memory trades face blocks
 * with the preview and collects the photo some updates later.
 */
#include "standard/menu/player/PlayerEditPickScreens.h"

#include <cstring>
#include <new>

#include "standard/core/AppGlobals.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/TextureImage.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvTextureSet.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kLeft = 0;
constexpr int32_t kCentre = 1;
constexpr int32_t kStaticTexts = 434;

// The index in kCells is the cell number in the grid control, so the last entry has to stay at
// PositionGridScreen::kDoneCell. For a position cell the item is 60 plus the position, as in
// position 10 with item 70.
struct PositionCell {
    int32_t position;  // -1 disabled, -2 done
    int32_t item;
};
// Three columns, from the forwards down to the keeper and the done cell.
constexpr PositionCell kCells[17] = {{10, 70}, {12, 72}, {11, 71}, {7, 67}, {9, 69}, {8, 68},
                                     {4, 64},  {6, 66},  {5, 65},  {1, 61}, {3, 63}, {2, 62},
                                     {-1, 0},  {0, 60},  {-1, 0},  {-1, 0}, {-2, 55}};

}  // namespace

// ---- ChoiceListScreen ----

ChoiceListScreen::ChoiceListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t rows)
    : MenuListScreen(owner, id, heap), rows_(rows == 2 ? 2 : 5) {}

void ChoiceListScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    texts_.Acquire(*this);
    if (rows_ == 2) {
        statics_.Acquire(*this, kStaticTexts);
    }
}

void ChoiceListScreen::ReleaseResources() {
    // Only the parts counted in made_ were created. Parts and control are built from the pack's
    // items and textures, so they are released before the pack.
    for (int32_t i = 0; i < made_; ++i) {
        parts_[i].Release();
    }
    made_ = 0;
    if (headerMade_) {
        header_.Release();
        headerMade_ = false;
    }
    control.Release();
    pack_.Release(*this);
    texts_.Release(*this);
    statics_.Release(*this);
}

void ChoiceListScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    const QlvTextureSet* parts = pack_.Set(kParts);
    control.Create(pack_.Item(kParts, rows_ == 2 ? 0 : 7), parts, Input(), 0, 5, 5, 1, kEditCancel,
                   heap);
    control.CreateFrameLayout(pack_.Item(kLayout, 0), pack_.Set(kLayout), 1);
    // Each text id is 100 plus the value that RowValue gives for the same row: row 0 shows text
    // 101 and stands for value 1, row 2 shows text 100 and stands for 0. Reorder both tables
    // together.
    static constexpr int32_t kFiveTexts[5] = {101, 102, 100, 104, 103};
    for (int32_t r = 0; r < rows_; ++r) {
        control.AddRow(rows_ == 2 ? 5 + r : 12 + r, r, r);
        ListPart& p = parts_[r];
        p.Create(pack_.Item(kParts, 133), parts, heap);
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        // The two-row list shows text 2 on row 0 and text 1 on row 1, the same numbers
        // GetDecidedIndex returns for those rows.
        const char16_t* text =
            rows_ == 2 ? statics_.Text(5, r == 0 ? 2 : 1) : texts_.Text(0, kFiveTexts[r]);
        p.AddTextBox(136, 137, text, kCentre, 18, 1);
        p.SetCursorLayout(135, pack_.Item(kParts, 17), parts);
        control.AttachRowPart(&p, 0);
        // Counted row by row, so ReleaseResources knows exactly which parts exist.
        made_ = r + 1;
    }
    header_.Create(pack_.Item(kParts, 138), parts, heap);
    header_.AllocAttachSlots(1);
    header_.AllocTextBoxes(1);
    header_.AddTextBox(139, 140, SysMsgTable3Text(rows_ == 2 ? 190 : 189), kLeft, 18, 1);
    control.AddFixedPart(rows_ == 2 ? 4 : 11, &header_, 0, 0);
    headerMade_ = true;
}

// Only the two-row list is translated here. The five-row list returns the plain row, which
// RowValue turns into a value, and any other decided code, such as a cancel, passes through
// unchanged.
int32_t ChoiceListScreen::GetDecidedIndex() {
    if (rows_ == 2 && (decided == 0 || decided == 1)) {
        return decided == 0 ? 2 : 1;
    }
    return decided;
}

int32_t ChoiceListScreen::RowValue(int32_t row) {
    static constexpr int32_t kValues[5] = {1, 2, 0, 4, 3};
    return kValues[row >= 0 && row < 5 ? row : 0];
}

// ---- PositionGridScreen ----

int32_t PositionGridScreen::PositionAt(int32_t cell) {
    // Disabled cells, the done cell and cells outside the grid all give -1, so callers need just
    // one test. Cell 3 gives position 7.
    return cell >= 0 && cell < 17 && kCells[cell].position >= 0 ? kCells[cell].position : -1;
}

void PositionGridScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    texts_.Acquire(*this);
}

void PositionGridScreen::ReleaseResources() {
    if (built_) {
        for (StatePart& m : markers_) {
            m.Release();
        }
        counter_.Release();
        header_.Release();
        built_ = false;
    }
    control.Release();
    pack_.Release(*this);
    texts_.Release(*this);
}

void PositionGridScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    const QlvTextureSet* parts = pack_.Set(kParts);
    control.Create(pack_.Item(kParts, 50), parts, Input(), 8, 4, 0, kEditCancel, 2, heap, 3);
    control.CreateCursorFrame(pack_.Item(kLayout, 0), pack_.Set(kLayout), 5);
    control.AllocAttachSlots(22);
    control.AllocCells(20);
    // Markers are indexed by position, not by cell, and are created before the cells that take
    // their addresses. Animation 87 is the state for a position with no picks.
    for (StatePart& m : markers_) {
        m.Create(pack_.Item(kParts, 85), parts, heap);
        m.PlayAnimation(87);
    }
    for (int32_t c = 0; c < 17; ++c) {
        const PositionCell& cell = kCells[c];
        if (cell.position == -1) {
            control.AddDisabledCell(c);
        } else if (cell.position == -2) {
            control.AddCell(c, cell.item, nullptr, cell.item, 0);
        } else {
            control.AddCell(c, cell.item, &markers_[cell.position], cell.item, 0);
        }
    }
    control.AllocFixedParts(2);
    counter_.Create(pack_.Item(kParts, 75), parts, heap);
    control.AddFixedPart(59, &counter_);
    header_.Create(pack_.Item(kParts, 132), parts, heap);
    header_.AllocAttachSlots(1);
    header_.AllocTextBoxes(1);
    header_.AddTextBox(57, 58, SysMsgTable3Text(186), kLeft, 18, 1);
    control.AddFixedPart(56, &header_);
    // Set before ShowMarkers, which does nothing until the parts exist. Picks handed to SetPicks
    // before the start therefore become visible here.
    built_ = true;
    ShowMarkers();
}

// Counts repeated picks too: with picks 4, 4, 9 the result for 4 is 2, and its marker plays
// animation 89.
int32_t PositionGridScreen::Times(int32_t p) const {
    int32_t n = 0;
    for (int32_t i = 0; i < count_; ++i) {
        n += picks_[i] == p ? 1 : 0;
    }
    return n;
}

void PositionGridScreen::ShowMarkers() {
    if (!built_) {
        return;
    }
    for (int32_t p = 0; p < 13; ++p) {
        markers_[p].PlayAnimation(MarkerAnimation(p));
    }
    counter_.PlayAnimation(CounterAnimation());
}

// Only a first entry of -1 clears the picks. Otherwise all three are taken and a value outside
// 0..12 becomes 0, so 5, -1, 20 is held as 5, 0, 0 with a count of 3.
void PositionGridScreen::SetPicks(const int32_t picks[3]) {
    if (picks[0] == -1) {
        picks_[0] = picks_[1] = picks_[2] = -1;
        count_ = 0;
    } else {
        for (int32_t i = 0; i < 3; ++i) {
            picks_[i] = picks[i] >= 0 && picks[i] < 13 ? picks[i] : 0;
        }
        count_ = 3;
    }
    ShowMarkers();
}

// Returns 1 only for the done cell with three picks held. A position cell adds a pick while there
// is room, even one already picked, and returns 0 after unlocking the input.
int32_t PositionGridScreen::ConfirmDecision(int32_t decision) {
    if (decision == kDoneCell) {
        return count_ > 2 ? 1 : 0;
    }
    const int32_t position = PositionAt(decision);
    if (count_ < 3 && position >= 0) {
        picks_[count_++] = position;
        ShowMarkers();
        // The cursor jumps to the done cell only the first time the third pick is made; removing
        // and replacing a pick later leaves it where it is, until ResetDecision arms the jump
        // again. The move itself waits for the next Update.
        if (count_ == 3 && !once_) {
            once_ = true;
            pendingJump_ = true;
        }
    }
    input.Unlock();
    return 0;
}

void PositionGridScreen::Update() {
    if (pendingJump_) {
        pendingJump_ = false;
        SetCursor(kDoneCell);
    } else if (phase == 1 && decided < 0 && input.IsCancelPressed()) {
        MenuPlaySeOfBank(0, 2);
        const int32_t here = PositionAt(control.GetCursor());
        int32_t found = -1;
        // The search stops at count_, so the -1 filling the free places can't match a done or
        // disabled cell, where here is -1 as well.
        for (int32_t i = 0; i < count_ && found < 0; ++i) {
            found = picks_[i] == here ? i : -1;
        }
        if (found >= 0) {
            // Closes the gap and keeps the order of the rest, which matters because GetMainPick
            // reads the second place. Cancelling on position 4 with picks 4, 7, 4 removes the
            // first match and leaves 7, 4, -1.
            for (int32_t i = found; i + 1 < 3; ++i) {
                picks_[i] = picks_[i + 1];
            }
            picks_[2] = -1;
            --count_;
            ShowMarkers();
            // The press has been used up by the removal; consuming it before the base Update keeps
            // it from counting as a cancel of the screen too.
            input.Consume();
        } else {
            decided = kEditCancel;
            Close();
        }
    }
    MenuGridScreen::Update();
}

void PositionGridScreen::ResetDecision() {
    once_ = false;
    MenuGridScreen::ResetDecision();
}

// ---- FaceMemoryScreen ----

void FaceMemoryScreen::ReleaseResources() {
    for (int32_t i = 0; i < made_; ++i) {
        rows_[i].Release();
    }
    made_ = 0;
    // These pointers came from the rows released above, so they are dropped along with them.
    for (DrawObjectQlvBase*& part : photoParts_) {
        part = nullptr;
    }
    // The photo set draws from the registered texture, so it goes first, then the registration.
    // The slot memory goes last because the texture and its image bytes lie inside it. The stored
    // faces are lost with it.
    if (slots_ != nullptr) {
        for (int32_t s = 0; s < kSlots; ++s) {
            QlvTextureSet::Destroy(slots_[s].photoSet);
            slots_[s].photoSet = nullptr;
            if (slots_[s].textureId >= 0 && gTextureManager != nullptr) {
                gTextureManager->Unregister(slots_[s].textureId);
            }
        }
        for (int32_t s = 0; s < kSlots; ++s) {
            slots_[s].~Slot();
        }
        MemFree(slots_);
        slots_ = nullptr;
    }
    control.Release();
    photoLayout_.Close();
    pack_.Release(*this);
}

void FaceMemoryScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    const QlvTextureSet* parts = pack_.Set(kParts);
    control.Create(pack_.Item(kParts, 35), parts, Input(), 2, 3, 3, 1, kEditCancel, heap);
    control.CreateFrameLayout(pack_.Item(kLayout, 20), pack_.Set(kLayout), 21);
    if (slots_ == nullptr) {
        // The slots are raw aligned memory, hence the placement new here and the explicit
        // destructor calls on release. If the allocation fails, no rows are added and slots_ stays
        // null, which DecidedSlot and PhotoPartTexture check.
        void* block = MemAllocAligned(sizeof(Slot) * kSlots, 16);
        if (block == nullptr) {
            return;
        }
        slots_ = static_cast<Slot*>(block);
        for (int32_t s = 0; s < kSlots; ++s) {
            // The empty parentheses zero the slot, so used starts at 0 and photoSet is null when
            // it is first passed to Destroy.
            new (&slots_[s]) Slot();
        }
    }
    photoLayout_.Open(ScreenLayoutPack::kCommonPack, "man_photo", heap);
    for (int32_t s = 0; s < kSlots; ++s) {
        control.AddRow(37 + s, s, s);
        Slot& slot = slots_[s];
        // Marks the slot as unregistered until Register returns an id; a negative id leaves the
        // row without a photo part.
        slot.textureId = -1;
        TextureImageBuild(slot.photo, sizeof slot.photo, kPhotoSize, kPhotoSize, 3,
                          kTextureKindDirect);
        if (gTextureManager != nullptr) {
            slot.textureId =
                gTextureManager->Register(&slot.texture, slot.photo, sizeof slot.photo, 0, 0, 0, 0);
        }
        QlvTextureSet::Destroy(slot.photoSet);
        slot.photoSet =
            slot.textureId >= 0 ? QlvManager::CreateTexture(slot.textureId, heap) : nullptr;
        ListPart& p = rows_[s];
        p.Create(pack_.Item(kParts, 40 + 6 * s), parts, heap);
        p.SetCursorLayoutNamed("pos_save_cursor", pack_.Item(kParts, 63), parts);
        p.AllocAttachSlots(1);
        // The slot's photo, over everything else of the row.
        p.AllocSubParts(1);
        photoParts_[s] = nullptr;
        if (slot.photoSet != nullptr) {
            photoParts_[s] = p.AddSubPartNamed("pos_player_photo",
                                               photoLayout_.ItemByName("man_photo"), slot.photoSet);
            if (photoParts_[s] != nullptr) {
                photoParts_[s]->SetPartsSortLayer(255);
            }
        }
        control.AttachRowPart(&p, 0);
        made_ = s + 1;
    }
}

int32_t FaceMemoryScreen::PhotoPartTexture(int32_t s) const {
    if (s < 0 || s >= kSlots || slots_ == nullptr || photoParts_[s] == nullptr ||
        slots_[s].photoSet == nullptr) {
        return -1;
    }
    return slots_[s].photoSet->GetImage();
}

// A result of 0 or more also means slots_ exists, so IsSlotUsed and ApplySlot can index it
// directly.
int32_t FaceMemoryScreen::DecidedSlot() {
    const int32_t s = GetDecidedIndex();
    return s >= 0 && s < kSlots && slots_ != nullptr ? s : -1;
}

bool FaceMemoryScreen::IsSlotUsed() {
    const int32_t s = DecidedSlot();
    return s >= 0 && slots_[s].used != 0;
}

// Storing marks the slot as used at once, so its face can be recalled before the photo arrives.
// Recalling an empty slot leaves the preview as it is.
void FaceMemoryScreen::ApplySlot() {
    const int32_t s = DecidedSlot();
    if (s < 0) {
        return;
    }
    Slot& slot = slots_[s];
    if (storeMode_ != 0) {
        PreviewGetFaceParams(slot.face);
        PreviewCommitFace();
        EditPhotoRequest(0, 0xffff);
        countdown_ = 5;
        waiting_ = s;
        slot.used = 1;
    } else if (slot.used != 0) {
        PreviewSetFaceParams(slot.face);
    }
}

// From 5, four updates bring the countdown to 1, and from the fifth on the photo is polled until
// it is ready. Photos are always made in photo slot 0; waiting_ tells which memory slot receives
// the result.
void FaceMemoryScreen::Update() {
    if (countdown_ > 1) {
        --countdown_;
    } else if (countdown_ == 1 && EditPhotoReady(0)) {
        if (waiting_ >= 0 && slots_ != nullptr) {
            Slot& slot = slots_[waiting_];
            const uint8_t* image = EditPhotoImage(0);
            // The image is null when there is no photo renderer; the slot then keeps the image it
            // had, and the wait still ends.
            if (image != nullptr) {
                std::memcpy(slot.photo, image, kEditPhotoSlotBytes);
            }
            if (slot.textureId >= 0 && gTextureManager != nullptr) {
                // The new bytes are handed to the texture first, and then the photo set is bound
                // to it again.
                gTextureManager->SetImage(&slot.texture, slot.photo, sizeof slot.photo, 0, 0);
                if (slot.photoSet != nullptr) {
                    slot.photoSet->Rebind();
                }
            }
            shown_[waiting_] = true;
        }
        countdown_ = 0;
        waiting_ = -1;
    }
    MenuListScreen::Update();
}
