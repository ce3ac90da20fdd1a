/*
 * Builds one list row per club from three parallel arrays: row parts, emblem textures and the
 * wrappers that bind them. AcquireResources requests the files and registers the waits, and
 * OnStart opens the layouts and builds the rows. Clubs set before the start are picked up there;
 * later changes go through Refresh.
 */
#include "standard/ui/TeamSelectScreen.h"

#include <cstdio>
#include <new>

#include "standard/sim/sim_range.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kRowPart = 4;
constexpr int32_t kCursorItem = 21;
constexpr int32_t kCursorAttach = 9;
constexpr int32_t kEmblemItem = 2;
constexpr int32_t kEmblemPart = 6;
constexpr int32_t kNameA = 7;
constexpr int32_t kNameB = 8;
constexpr int32_t kHeaderText = 27;
constexpr int32_t kNameChars = 24;

}  // namespace

TeamSelectScreen::TeamSelectScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : MenuListScreen(owner, id, heap) {}

// A virtual call in a destructor runs this class's own version, so the rows and files are released
// here even if no one asked before.
TeamSelectScreen::~TeamSelectScreen() {
    ReleaseResources();
}

void TeamSelectScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    emblems_ = ScreenAcquireFile(owner, kEmblemFile, heap);
    AddResourceWait(pack_);
    AddResourceWait(emblems_);
}

void TeamSelectScreen::ReleaseResources() {
    // The rows go before the layouts and files they were built from.
    ReleaseRows();
    layout_.Close();
    parts_.Close();
    emblemForm_.Close();
    cursor_.Close();
    ScreenReleaseResource(owner, pack_);
    ScreenReleaseResource(owner, emblems_);
    pack_ = emblems_ = nullptr;
}

// Appends to the clubs already held; Refresh clears the count first. Rejected ids still use up the
// 50 that are read: 0, 12, 238, 40 adds 12 and 40.
void TeamSelectScreen::SetClubs(const int32_t* ids, int32_t count) {
    for (int32_t i = 0; ids != nullptr && i < count && i < kMaxClubs; ++i) {
        if (sim_in_open_range(ids[i], 0, 238) != 0 && count_ < kMaxClubs) {
            clubs_[count_++] = ids[i];
        }
    }
}

// The count may change before the old rows are released, because ReleaseRows works from built_.
// Before the start only the ids change.
void TeamSelectScreen::Refresh(const int32_t* ids, int32_t count) {
    count_ = 0;
    SetClubs(ids, count);
    if (state != kStarted) {
        return;
    }
    ReleaseRows();
    BuildRows();
    // The rebuilt rows have not received the screen's layer yet.
    SetSortLayer(sortLayer);
}

int32_t TeamSelectScreen::GetClubId(int32_t row) const {
    return row >= 0 && row < count_ ? clubs_[row] : clubs_[0];
}

void TeamSelectScreen::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "team_layout", heap) || !parts_.OpenIn(pack_, "team_parts", heap)) {
        std::fprintf(stderr, "team select pack %d lacks its layouts\n", static_cast<int>(kPack));
    }
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    BuildRows();
}

void TeamSelectScreen::BuildRows() {
    HeapScope scope(heap);
    frame_.Build(control, layout_, parts_, &input, kMaxClubs, count_, 1, 2,
                 SysMsgTable3Text(kHeaderText), 0, heap);
    built_ = count_;
    if (count_ > 0) {
        rows_ = new ListPart[static_cast<size_t>(count_)];
        // The texture blocks are read by the GE: game memory, whatever thread builds them.
        textures_ = static_cast<TeamEmblemTextureM*>(
            MemAllocAligned(sizeof(TeamEmblemTextureM) * static_cast<size_t>(count_), 16));
        // The block is raw memory, so each texture is constructed in place, and ReleaseRows calls
        // the destructors by hand.
        for (int32_t i = 0; i < count_; ++i) {
            new (&textures_[i]) TeamEmblemTextureM;
        }
        singles_ = new QlvSingleTexture*[static_cast<size_t>(count_)]();
    }
    // Until the emblem file is loaded, the texture loader gets a null archive.
    const void* archive = FileBase::IsLoaded(emblems_) ? emblems_->GetData() : nullptr;
    for (int32_t i = 0; i < count_; ++i) {
        // The order matters: the wrapper binds the id of the loaded texture, and the row's emblem
        // part then takes the bound wrapper.
        textures_[i].LoadClubEmblemFromPack(clubs_[i], archive);
        singles_[i] = new QlvSingleTexture;
        singles_[i]->Bind(textures_[i].GetTextureId(), heap);
        ListPart& row = rows_[i];
        row.Create(parts_.Item(kRowPart), parts_.Set(), heap);
        row.SetCursorLayout(kCursorAttach, cursor_.Item(kCursorItem), cursor_.Set());
        row.AllocSubParts(1);
        row.AddSubPart(kEmblemPart, emblemForm_.Item(kEmblemItem), singles_[i]);
        row.AllocAttachSlots(1);
        row.AllocTextBoxes(1);
        row.AddTextBox(kNameA, kNameB, ClubNameTable2(clubs_[i]), 0, kNameChars, 0);
        control.AttachRowPart(&row, 0);
    }
    frame_.AddScrolling(control, parts_, count_);
}

// Takes things down from user to used: the control and frame first, as the control was given the
// row addresses, then each row before its wrapper, and the textures last. Clearing built_ makes a
// repeated call skip the loops.
void TeamSelectScreen::ReleaseRows() {
    control.Release();
    frame_.Release();
    HeapScope scope(heap);
    for (int32_t i = 0; i < built_; ++i) {
        rows_[i].Release();
        delete singles_[i];
    }
    for (int32_t i = 0; textures_ != nullptr && i < built_; ++i) {
        textures_[i].~TeamEmblemTextureM();
    }
    MemFree(textures_);
    delete[] rows_;
    delete[] singles_;
    rows_ = nullptr;
    singles_ = nullptr;
    textures_ = nullptr;
    built_ = 0;
}
