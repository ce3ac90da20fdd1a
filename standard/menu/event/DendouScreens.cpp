/*
 * Shows the hall of fame as a list of ten rows a page, and one entry's details on separate pages.
 * The list recounts its entries, rebuilds the rows in ShowPage and lets Update turn pages and
 * bring in the photos one by one. ShowPage leaves the page's player ids in pageIds_, which lets
 * Update start the photos later than the rows. The detail pages create empty boxes in OnStart, and
 * ShowEntry then fills them by number, so OnStart has to come first.
 */
#include "standard/menu/event/DendouScreens.h"

#include <cstdio>

#include "standard/core/MemoryManager.h"
#include "standard/menu/event/RecordTexts.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
// Far outside rows 0..9, so a cancel cannot be mistaken for a row.
constexpr int32_t kCancel = 10000;

size_t Length(const char16_t* text) {
    size_t n = 0;
    while (text != nullptr && text[n] != 0) {
        ++n;
    }
    return n;
}

}  // namespace

// --- list

void DendouListScreen::ReleaseResources() {
    HeapScope scope(heap);
    // Users go before what they use: the control before the parts attached to it, the rows before
    // their textures, and the pack, whose items they were all created from, last.
    control.Release();
    for (ListPart& r : rows_) {
        r.Release();
    }
    frame_.Release();
    counterPart_.Release();
    sign_.Release();
    for (int32_t i = 0; i < 10; ++i) {
        delete rowPhotos_[i];
        rowPhotos_[i] = nullptr;
        rowHasPhoto_[i] = false;
    }
    delete photos_;
    photos_ = nullptr;
    photoForm_.Close();
    pack_.Release(*this);
    // From here ShowPage fills only names and counter and leaves the parts alone until the next
    // successful OnStart.
    started_ = false;
}

void DendouListScreen::Recount() {
    count_ = HallOfFameCount();
    // While a place is being chosen, one free row is counted after the last entry. With 10 entries
    // the pages are worked out for 11; at 50 there is no free row left.
    pages_ = HallOfFamePages(placeChoice_ && count_ < 50 ? count_ + 1 : count_);
}

int32_t DendouListScreen::ChoosableRows() const {
    // Must add the same free row as Recount, or the page and its selectable rows would disagree.
    return HallOfFameRowsOn(placeChoice_ && count_ < 50 ? count_ + 1 : count_, page_);
}

void DendouListScreen::OnStart() {
    HeapScope scope(heap);
    Recount();
    page_ = 0;
    if (pack_.Open(kLayout, "dendou_list_layout", heap) &&
        pack_.Open(kParts, "dendou_list_parts", heap)) {
        control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), 0, 10, 10, 5, kCancel,
                       heap);
        for (int32_t r = 0; r < 10; ++r) {
            control.AddRow(4 + r, 0, 0);
        }
        frame_.Create(pack_.Item(kParts, 0), pack_.Set(kParts), heap);
        control.AddFixedPart(1, &frame_, 0, 0);
        sign_.Create(pack_.Item(kParts, 8), pack_.Set(kParts), heap);
        control.AddFixedPart(3, &sign_, 0, 0);
        counterPart_.Create(pack_.Item(kParts, 3), pack_.Set(kParts), heap);
        counterPart_.AllocAttachSlots(1);
        counterPart_.AllocTextBoxes(1);
        // The box is given counter_ itself; ShowPage rewrites that buffer in place and sends no
        // new text.
        counterPart_.AddTextBox(5, 6, counter_, 0, 12, 18);
        control.AddFixedPart(2, &counterPart_, 0, 0);
        photoForm_.Open(155, "man_photo", heap);
        for (int32_t i = 0; i < 10; ++i) {
            rowPhotos_[i] = new QlvSingleTexture;
            // No image yet: Update assigns one when it creates the photo set.
            rowPhotos_[i]->Bind(-1, heap);
        }
        started_ = true;
    }
    // Runs even when a layout failed to open, so names, ids and the counter are still filled.
    ShowPage(page_);
}

void DendouListScreen::ShowPage(int32_t page) {
    // Too large a page lands on the last one, which ShowNewest relies on.
    page_ = page < 0 ? 0 : page >= pages_ ? pages_ - 1 : page;
    char s[16];
    std::snprintf(s, sizeof s, "%d/%d", static_cast<int>(page_ + 1), static_cast<int>(pages_));
    for (int32_t i = 0; i < 12; ++i) {
        // The counter holds only digits and a slash, so widening each byte is enough; the
        // terminator is copied before the loop ends.
        counter_[i] = static_cast<char16_t>(static_cast<unsigned char>(s[i]));
        if (s[i] == 0) {
            break;
        }
    }
    // Counts real entries only, without the free row, which is therefore drawn as an empty one.
    const int32_t k = HallOfFameRowsOn(count_, page_);
    int32_t* ids = pageIds_;
    HeapScope scope(heap);
    if (started_) {
        control.ResetCursor();
    }
    for (int32_t i = 0; i < 10; ++i) {
        // Cleared for all ten rows so that a short page keeps no name or id of the page before.
        names_[i][0] = 0;
        ids[i] = 0;
        if (i < k) {
            const HallOfFameEntry& e = sim_hall_of_fame_entry(10 * page_ + i);
            ids[i] = static_cast<int32_t>(e.player_id);
            const char16_t* full = PersonName(ids[i]);
            // A name of six characters is shown whole; from seven on the short form replaces it.
            // The zeroed area keeps that form terminated if it is shorter.
            if (Length(full) > 6) {
                uint16_t area[5] = {};
                SetShortPersonName(area, ids[i]);
                CopyRecordText(names_[i], 20, reinterpret_cast<const char16_t*>(area));
            } else {
                CopyRecordText(names_[i], 20, full);
            }
        }
        if (!started_) {
            continue;
        }
        ListPart& p = rows_[i];
        // The same ten row objects serve every page, so the old part has to go before a new one is
        // created in it.
        p.Release();
        if (i < k) {
            p.Create(pack_.Item(kParts, 16), pack_.Set(kParts), heap);
            p.SetCursorLayout(20, pack_.Item(kParts, 23), pack_.Set(kParts));
            p.AllocAttachSlots(2);
            p.AllocTextBoxes(1);
            p.AddTextBox(18, 19, names_[i], 0, 20, 18);
            p.AllocSubParts(1);
            rowHasPhoto_[i] = p.AddSubPart(21, photoForm_.FirstItem(), rowPhotos_[i]) != nullptr;
        } else {
            rowHasPhoto_[i] = false;
            p.Create(pack_.Item(kParts, 12), pack_.Set(kParts), heap);
            // Empty rows get a cursor too, since the free row can be selected.
            p.SetCursorLayout(14, pack_.Item(kParts, 23), pack_.Set(kParts));
        }
        control.AttachRowPart(&p, 0);
    }
    taken_ = 0;
    // On the first showing there is no set yet; Update creates it and starts it with the same ids.
    if (photos_ != nullptr) {
        photos_->Start(ids);
    }
}

void DendouListScreen::Reload(int32_t page) {
    Recount();
    ShowPage(page);
}

void DendouListScreen::ShowNewest() {
    Reload(50);
    // Reload has to come first because it refreshes count_. With 23 entries the newest is row 2 of
    // the last page. The row is only noted here, as the control may not be ready for a cursor.
    pendingCursor_ = count_ > 0 ? (count_ - 1) % 10 : 0;
}

int32_t DendouListScreen::AcceptSelection(int32_t row) {
    return row == kCancel || (row >= 0 && row < ChoosableRows()) ? 1 : 0;
}

const HallOfFameEntry* DendouListScreen::GetSelectedEntry() const {
    // Cancel and rows past the last entry give null: with 23 entries on page index 2, rows 0 to 2
    // are entries and row 3 is not.
    if (decided < 0 || decided >= 10 || decided >= count_ - 10 * page_) {
        return nullptr;
    }
    return &sim_hall_of_fame_entry(10 * page_ + decided);
}

int32_t DendouListScreen::GetSelectedPhoto() const {
    return GetSelectedEntry() != nullptr ? RowPhoto(decided) : -1;
}

int32_t DendouListScreen::RowPhoto(int32_t row) const {
    return photos_ != nullptr && row >= 0 && row < 10 && rowHasPhoto_[row]
               ? photos_->GetTextureId(row)
               : -1;
}

void DendouListScreen::Update() {
    if (decided < 0) {
        const bool l = input.IsPressed(kPadL) || input.IsRepeat(kPadL);
        const bool r = input.IsPressed(kPadR) || input.IsRepeat(kPadR);
        // -1 means no turn: the pages do not wrap around at either end.
        const int32_t next = l && page_ > 0 ? page_ - 1 : r && page_ < pages_ - 1 ? page_ + 1 : -1;
        if (next >= 0) {
            Reload(next);
            MenuPlaySeOfBank(0, 3);
            if (DrawObjectQlvBase* main = const_cast<DrawObjectQlvBase*>(control.Frame())) {
                main->SelectAnimationByName(l ? "L_move" : "R_move");
            }
        }
    }
    // The photos are drawn from the first frame the list is shown (the renderer's slot is
    // free for the other pages until then); the set copies at most one finished photo a
    // frame into its row's texture.
    takenLastFrame_ = 0;
    if (photos_ == nullptr && started_ && (screenFlags & kFlagHidden) == 0) {
        HeapScope scope(heap);
        photos_ = new PhotoTextureSet;
        photos_->Init();
        for (int32_t i = 0; i < 10; ++i) {
            // Each row is bound to its texture once; a page turn only restarts the set with other
            // ids.
            rowPhotos_[i]->SetImage(photos_->GetTextureId(i));
        }
        photos_->Start(pageIds_);
    }
    // Waits for the control to leave phase 0, then applies the row once.
    if (pendingCursor_ >= 0 && started_ && control.GetPhase() != 0) {
        SetCursor(pendingCursor_);
        pendingCursor_ = -1;
    }
    if (photos_ != nullptr) {
        const int32_t asked = photos_->Current();
        photos_->Step();
        // A finished photo is recognised by Current() moving on during Step, so a frame adds 0 or
        // 1 to taken_.
        takenLastFrame_ = asked >= 0 && photos_->Current() != asked ? 1 : 0;
        taken_ += takenLastFrame_;
    }
    MenuListScreen::Update();
}

// --- member page

void DendouViewPage::AcquireResources() {
    pack_.Acquire(*this, kDendouPack);
    texts418_.Acquire(*this, 418);
}

void DendouViewPage::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    texts418_.Release(*this);
    pack_.Release(*this);
}

bool DendouViewPage::OpenLayouts() {
    // Set before the layouts open; the comment and title pages read their messages from it.
    set6_ = texts418_.Set(6);
    return pack_.Open(kLayout, "dendou_layout", heap) && pack_.Open(kParts, "dendou_parts", heap);
}

void DendouViewPage::Put(int32_t k, const char16_t* text) {
    // The page keeps its own copy, so ShowEntry can reuse one local buffer for all its figures. k
    // is both the buffer and the box number, which makes the order of creation in OnStart binding.
    CopyRecordText(texts_[k], 32, text);
    control.SetText(k, texts_[k]);
}

void DendouProfileScreen::ReleaseResources() {
    DendouViewPage::ReleaseResources();
    // Deleted only after the base class has released the control whose part shows it.
    delete texture_;
    texture_ = nullptr;
    photoForm_.Close();
}

void DendouProfileScreen::SetPhoto(int32_t texture) {
    // Remembered even before OnStart, when there is no texture to show it with.
    photo_ = texture;
    if (texture_ == nullptr) {
        return;
    }
    HeapScope scope(heap);
    if (texture < 0) {
        // A negative id means no photo, so the part is removed instead of keeping the previous
        // player's picture.
        control.DestroyPartInstance(1);
        return;
    }
    texture_->SetImage(texture);
    control.SetPartSlotItem(1, photoForm_.FirstItem(), texture_, 0x10000);
}

void DendouProfileScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    photoForm_.Open(155, "man_photo", heap);
    texture_ = new QlvSingleTexture;
    texture_->Bind(-1, heap);
    control.Create(pack_.Item(kParts, 3), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 2), pack_.Set(kLayout), 3);
    // Seven text boxes and two part slots.
    control.AllocAttachSlots(9);
    control.AllocTextBoxes(7);
    control.AddEmptyTextBox(5, 6, 0, 24);
    for (int32_t i = 0; i < 6; ++i) {
        // The six figures use the item pairs 9/10 to 19/20 and become boxes 1 to 6, after the name
        // in box 0.
        control.AddEmptyTextBox(9 + 2 * i, 10 + 2 * i, 0, 16);
    }
    // Creation order numbers the slots: 0 is the position mark that ShowEntry animates, 1 the
    // empty slot that SetPhoto fills.
    control.AllocPartSlots(2);
    control.AddPartInstance(8, pack_.Item(kParts, 21), pack_.Set(kParts), 25);
    control.AddPartSlot(7);
}

void DendouProfileScreen::ShowEntry(const HallOfFameEntry& e) {
    char16_t s[32];
    Put(0, PersonName(static_cast<int32_t>(e.player_id)));
    FormatInt(s, 32, e.figure1);
    Put(1, s);
    // Seasons are stored from 0 and shown from 1, so a stored 0 to 4 reads as 1 to 5.
    FormatRangeUnit7(s, 32, e.first_season + 1, e.last_season + 1);
    Put(2, s);
    // The rating is stored in tenths: 65 is shown as 6.5.
    FormatOneDecimal(s, 32, static_cast<float>(e.rating) / 10.0f);
    Put(3, s);
    FormatInt(s, 32, e.figure4);
    Put(4, s);
    FormatInt(s, 32, e.figure5);
    Put(5, s);
    FormatInt(s, 32, e.figure6);
    Put(6, s);
    constexpr int32_t kByLine[4] = {25, 24, 23, 22};
    positionAnim_ =
        kByLine[sim_position_line(sim_player_master(static_cast<int32_t>(e.player_id))->position) &
                3];
    control.PlayPartAnimation(0, positionAnim_);
}

void DendouCommentScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    control.Create(pack_.Item(kParts, 33), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 2), pack_.Set(kLayout), 5);
    control.AllocAttachSlots(1);
    control.AllocMessageBoxes(1);
    control.AddMessageBox(35, 0);
}

void DendouCommentScreen::ShowEntry(const HallOfFameEntry& e) {
    // Texts for a reason sit 100 above its number: reason 3 shows message 103.
    message_ = 100 + e.reason;
    control.SetMessageBoxMessage(0, &set6_, message_, 0);
}

void DendouTitleScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    control.Create(pack_.Item(kParts, 27), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 2), pack_.Set(kLayout), 4);
    control.AllocAttachSlots(2);
    control.AllocMessageBoxes(1);
    control.AddMessageBox(31, 0);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(29, 30, 0, 32);
}

void DendouTitleScreen::ShowEntry(const HallOfFameEntry& e) {
    message_ = 100 + e.reason;
    control.SetMessageBoxMessage(0, &set6_, message_, 0);
    // The reason's own number gives the heading and 100 more the text below it, both from the same
    // set.
    Put(0, MessageTable::GetText(&set6_, e.reason, nullptr));
}

void DendouFrameScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    // This page has no boxes to fill, as it shows nothing that depends on the entry.
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 1);
}
