/*
 * Builds a list of flag and text rows whose content the derived class supplies through RowCountry,
 * RowText and SharedFlag. AcquireResources requests the files, OnStart opens the layouts and calls
 * BuildRows, and Rebuild later replaces the rows without opening anything again. BuildRows and
 * ReleaseRows are a pair around manually owned arrays. built_ and textureCount_ record what was
 * really made, so the release stays right when the derived class has changed count_ in between.
 */
#include "standard/menu/player/FlagListScreen.h"

#include <cstdio>
#include <new>

#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kRowItem = 10;
constexpr int32_t kRowFlag = 12;
constexpr int32_t kRowTextA = 13;
constexpr int32_t kRowTextB = 14;
constexpr int32_t kRowCursor = 15;
constexpr int32_t kCursorItem = 21;
constexpr int32_t kTextChars = 24;

}  // namespace

FlagListScreen::FlagListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t maxRows,
                               int32_t title)
    : MenuListScreen(owner, id, heap), maxRows_(maxRows), title_(title) {}

FlagListScreen::~FlagListScreen() {
    ReleaseResources();
}

void FlagListScreen::AcquireResources() {
    // A repeated call keeps the files already held instead of requesting them again.
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    flags_ = ScreenAcquireFile(owner, kFlagArchive, heap);
    for (FileBase* f : {pack_, flags_}) {
        if (f != nullptr) {
            AddResourceWait(f);
        }
    }
}

void FlagListScreen::ReleaseResources() {
    // The rows go first, since they were made from the items and texture sets of the layouts
    // closed below.
    ReleaseRows();
    layout_.Close();
    parts_.Close();
    flagFrame_.Close();
    cursor_.Close();
    for (FileBase** f : {&pack_, &flags_}) {
        if (*f != nullptr) {
            ScreenReleaseResource(owner, *f);
            *f = nullptr;
        }
    }
}

void FlagListScreen::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "team_layout", heap) || !parts_.OpenIn(pack_, "team_parts", heap)) {
        std::fprintf(stderr, "flag list: pack %d lacks its layouts\n", static_cast<int>(kPack));
    }
    flagFrame_.Open(kCommonPack, "country_flag_l", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    BuildRows();
}

void FlagListScreen::Rebuild() {
    // Before the start the layouts are not open; OnStart builds the rows from the entries of that
    // moment.
    if (state != kStarted) {
        return;
    }
    ReleaseRows();
    BuildRows();
    // The parts are new, so the current layer is set on them again.
    SetSortLayer(sortLayer);
}

int32_t FlagListScreen::RowFlagCountry(int32_t row) const {
    // Checked against built_, not count_: the derived class may have raised count_ before Rebuild
    // has resized the array.
    return rowFlags_ != nullptr && row >= 0 && row < built_ ? rowFlags_[row] : -1;
}

void FlagListScreen::BuildRows() {
    HeapScope scope(heap);
    frame_.Build(control, layout_, parts_, &input, maxRows_, count_, 2, 3, SysMsgTable3Text(title_),
                 1, heap);
    built_ = count_;
    if (count_ > 0) {
        // Five rows with a shared flag need one texture; five rows with their own flags need five.
        textureCount_ = SharedFlag() ? 1 : count_;
        rows_ = new ListPart[static_cast<size_t>(count_)];
        rowFlags_ = new int32_t[static_cast<size_t>(count_)];
        // The texture blocks are read by the GE: game memory, whatever thread builds them.
        textures_ = static_cast<NationFlagTextureL*>(
            MemAllocAligned(sizeof(NationFlagTextureL) * static_cast<size_t>(textureCount_), 16));
        // The trailing parentheses set the pointers to null. If the texture memory could not be
        // had, the loop below is skipped, the rows receive null textures and the later deletes do
        // nothing.
        singles_ = new QlvSingleTexture*[static_cast<size_t>(textureCount_)]();
        const void* archive = FileBase::IsLoaded(flags_) ? flags_->GetData() : nullptr;
        for (int32_t t = 0; textures_ != nullptr && t < textureCount_; ++t) {
            // The memory is raw, so each texture is constructed in place; ReleaseRows must
            // therefore call the destructors itself and free the block with MemFree.
            new (&textures_[t]) NationFlagTextureL;
            textures_[t].LoadFromPack(RowCountry(t), archive);
            singles_[t] = new QlvSingleTexture;
            singles_[t]->Bind(textures_[t].GetTextureId(), heap);
        }
    }
    for (int32_t i = 0; i < count_; ++i) {
        // With a shared flag rows 0, 1 and 2 all use texture 0 and the country of row 0; otherwise
        // row 2 uses texture 2 and its own country.
        const int32_t t = SharedFlag() ? 0 : i;
        rowFlags_[i] = RowCountry(t);
        ListPart& row = rows_[i];
        row.Create(parts_.Item(kRowItem), parts_.Set(), heap);
        row.SetCursorLayout(kRowCursor, cursor_.Item(kCursorItem), cursor_.Set());
        row.AllocSubParts(1);
        row.AddSubPart(kRowFlag, flagFrame_.FirstItem(),
                       singles_ != nullptr ? singles_[t] : nullptr);
        row.AllocAttachSlots(1);
        row.AllocTextBoxes(1);
        row.AddTextBox(kRowTextA, kRowTextB, RowText(i), 0, kTextChars, 0);
        control.AttachRowPart(&row, 0);
    }
    frame_.AddScrolling(control, parts_, count_);
}

void FlagListScreen::ReleaseRows() {
    // The control has the row parts attached, so it lets go of them before they are released and
    // deleted.
    control.Release();
    frame_.Release();
    HeapScope scope(heap);
    for (int32_t i = 0; i < built_; ++i) {
        rows_[i].Release();
    }
    for (int32_t t = 0; t < textureCount_; ++t) {
        if (singles_ != nullptr) {
            // Each single texture is bound to the id of a flag texture, so it is deleted before
            // that texture is destroyed.
            delete singles_[t];
        }
        if (textures_ != nullptr) {
            textures_[t].~NationFlagTextureL();
        }
    }
    MemFree(textures_);
    delete[] rows_;
    delete[] singles_;
    delete[] rowFlags_;
    // Nulls and zero counts let this run again with nothing built, as happens when
    // ReleaseResources is followed by the destructor.
    rows_ = nullptr;
    singles_ = nullptr;
    textures_ = nullptr;
    rowFlags_ = nullptr;
    textureCount_ = 0;
    built_ = 0;
}
