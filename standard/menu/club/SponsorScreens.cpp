/*
 * Builds the sponsor views, logo lists and contract grid from a shared pack of layouts and parts.
 * Each screen acquires its files, builds its control in OnStart, and refreshes its contents from
 * stored sponsor data. Data may be set before the start: it is kept and shown once the control is
 * built. Pictures pair a texture with a texture set that parts draw from, so release takes down
 * the parts first, then pictures, layouts and files.
 */
#include "standard/menu/club/SponsorScreens.h"

#include <cstdio>

#include "standard/menu/club/PackMessages.h"
#include "standard/menu/club/PictureBlocks.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
// One less than the 32-unit text buffers, which leaves room for the terminating zero.
constexpr int32_t kTextUnits = 31;
constexpr int32_t kPictureAnimation = 0x10000;
constexpr int32_t kMarkAnimation = 0x10001;

enum TextEntry : uint32_t { kNames = 0, kDescriptions = 1, kCategories = 2, kDetails = 3 };

// Null text gives an empty string, and longer text is cut after 31 units. The terminator is
// written in either case, so out needs 32 units.
void Copy(char16_t* out, const char16_t* text) {
    int32_t n = 0;
    for (; text != nullptr && text[n] != 0 && n < kTextUnits; ++n) {
        out[n] = text[n];
    }
    out[n] = 0;
}

// Gives null until the file has loaded, so callers pass on no data from an unfinished load.
const void* ArchiveData(const FileBase* file) {
    return FileBase::IsLoaded(file) ? file->GetData() : nullptr;
}

// Acquires a pack or a plain file and registers it with the screen's resource waits. A null result
// is returned unregistered, and the caller stores it as it is.
FileBase* Take(TaskBase* owner, MenuScreen& screen, int32_t id, CHeap* heap, bool pack) {
    FileBase* f = pack ? ScreenAcquirePack(owner, id, heap) : ScreenAcquireFile(owner, id, heap);
    if (f != nullptr) {
        screen.AddResourceWait(f);
    }
    return f;
}

// Takes the pointer by reference to clear the caller's member, which makes a repeated release do
// nothing.
void Drop(TaskBase* owner, FileBase*& f) {
    if (f != nullptr) {
        ScreenReleaseResource(owner, f);
        f = nullptr;
    }
}

// The set is created even when no texture could be made. It is then bound to id -1, so parts still
// receive a set to refer to.
template <class T>
void MakePicture(T*& texture, QlvSingleTexture*& set, CHeap* heap) {
    texture = NewPictureBlock<T>();
    if (texture != nullptr) {
        texture->CreateTexture();
    }
    set = new QlvSingleTexture;
    set->Bind(texture != nullptr ? texture->GetTextureId() : -1, heap);
}

// The set goes first because it is bound to the texture's id.
template <class T>
void FreePicture(T*& texture, QlvSingleTexture*& set) {
    delete set;
    set = nullptr;
    FreePictureBlock(texture);
}

// Entry n of an archive in memory into the texture (entries past the archive show entry 0).
template <class T>
void Fill(T* texture, QlvSingleTexture* set, int32_t n, const FileBase* archive) {
    if (texture == nullptr) {
        return;
    }
    // Valid entries are 0 to 291, which includes the empty logo at 290. Any other number falls
    // back to entry 0.
    texture->LoadFromPack(n >= 0 && n < sponsorfiles::kPictures ? n : 0, ArchiveData(archive));
    RebindPicture(set, *texture);
}

}  // namespace

// Views.

SponsorViewBase::~SponsorViewBase() {
    // Derived parts are already destroyed here, so this releases only what the base owns. Derived
    // classes with resources of their own release them in their own destructors.
    SponsorViewBase::ReleaseResources();
}

void SponsorViewBase::AcquireResources() {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = Take(owner, *this, sponsorfiles::kPack, heap, true);
    texts_file_ = Take(owner, *this, sponsorfiles::kTexts, heap, false);
}

// Can run more than once, as when a derived destructor has already called it: dropped files are
// null by then.
void SponsorViewBase::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    layout_.Close();
    parts_.Close();
    Drop(owner, pack_);
    Drop(owner, texts_file_);
    built_ = false;
}

bool SponsorViewBase::OpenLayouts() {
    if (!layout_.OpenIn(pack_, "sponsor_layout", heap) ||
        !parts_.OpenIn(pack_, "sponsor_parts", heap)) {
        std::fprintf(stderr, "sponsor view: pack %d lacks its layouts\n",
                     static_cast<int>(sponsorfiles::kPack));
        return false;
    }
    return true;
}

MessageTable SponsorViewBase::Table(uint32_t entry) const {
    return PackMessageTable(texts_file_, entry);
}

// The control receives the member copy instead of the caller's pointer, because Refresh methods
// pass local buffers that end with the call. Text reads the same copy.
void SponsorViewBase::SetTextAt(int32_t k, const char16_t* text) {
    Copy(texts_[k], text);
    control.SetText(k, texts_[k]);
}

// Before the start this only stores the sponsor, and OnStart's own Refresh shows it later.
void SponsorViewBase::SetSponsor(const SponsorShown& s) {
    shown_ = s;
    if (built_) {
        HeapScope scope(heap);
        Refresh();
    }
}

SponsorPhotoView::~SponsorPhotoView() {
    SponsorPhotoView::ReleaseResources();
}

void SponsorPhotoView::ReleaseResources() {
    HeapScope scope(heap);
    // The control is released before the photo set its part draws from. The base release at the
    // end then closes the layouts and files.
    control.Release();
    image_.Close();
    FreePicture(photo_, photoSet_);
    // Cleared so that UpdateContents does not poll a photo that is gone.
    loading_ = false;
    photoEntry_ = markItem_ = -1;
    SponsorViewBase::ReleaseResources();
}

void SponsorPhotoView::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    image_.Open(kCommonPack, "sponsor_image", heap);
    // The picture must exist before part slot 0 is added below, since that part is given
    // photoSet_.
    MakePicture(photo_, photoSet_, heap);
    control.Create(parts_.Item(18), parts_.Set(), Input(), 0, 0, heap);
    if (mode_ == 1) {
        control.CreatePartsInstance(layout_.Item(18), layout_.Set(), 20);
    } else {
        control.CreatePartsInstance(layout_.Item(12), layout_.Set(), 13);
    }
    control.AllocAttachSlots(3);
    control.AllocTextBoxes(2);
    control.AddEmptyTextBox(21, 22, 1, kTextUnits);
    control.SetTextBoxFontSize(0, 32);
    control.AddEmptyTextBox(26, 27, 1, kTextUnits);
    control.SetTextBoxFontSize(1, 18);
    control.AllocMessageBoxes(1);
    control.AddMessageBox(24, 2);
    control.SetMessageBoxStyle(0, 5);
    control.AllocPartSlots(2);
    control.AddPartInstance(23, image_.FirstItem(), photoSet_, kPictureAnimation);
    // Slot 1 starts empty. Refresh puts the mark there, as the choice of item depends on the
    // sponsor.
    control.AddPartSlot(28);
    built_ = true;
    Refresh();
}

void SponsorPhotoView::Refresh() {
    const MessageTable names = Table(kNames);
    SetTextAt(0, MessageTableGetTextOrBlank(names, shown_.id));
    char16_t years[32] = {};
    FormatCountUnit6(years, 32, shown_.years);
    SetTextAt(1, years);
    // The message box is given this table's address, so the table is a member and not a local of
    // Refresh.
    messageTable_ = Table(kDescriptions);
    control.SetMessageBoxMessage(0, messageTable_.IsNull() ? nullptr : &messageTable_, shown_.id,
                                 0);
    if (photo_ != nullptr) {
        photoEntry_ = photo_->ClampIndex(shown_.id);
        // Only starts the load. UpdateContents finishes it, and until then loading_ stays true.
        photo_->Load(shown_.id, heap);
        loading_ = true;
    }
    // Any nonzero extra value selects the mark's item 76, and zero selects 78.
    markItem_ = shown_.extra != 0 ? 76 : 78;
    control.ReplacePartInstance(1, parts_.Item(markItem_), parts_.Set(), kMarkAnimation);
}

void SponsorPhotoView::UpdateContents() {
    // A nonzero poll result ends the wait. The set is rebound once to the loaded photo, and
    // polling stops until Refresh starts another load.
    if (loading_ && photo_ != nullptr && photo_->PollLoad() != 0) {
        loading_ = false;
        RebindPicture(photoSet_, *photo_);
    }
}

SponsorInfoView::~SponsorInfoView() {
    // This view adds no resources to those of the base, so the base release is enough.
    SponsorViewBase::ReleaseResources();
}

void SponsorInfoView::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    control.Create(parts_.Item(32), parts_.Set(), Input(), 0, 0, heap);
    if (mode_ == 1) {
        control.CreatePartsInstance(layout_.Item(18), layout_.Set(), 20);
    } else {
        control.CreatePartsInstance(layout_.Item(14), layout_.Set(), 15);
    }
    control.AllocAttachSlots(5);
    control.AllocTextBoxes(4);
    static constexpr int32_t kItems[4] = {35, 37, 39, 41};
    for (int32_t k = 0; k < 4; ++k) {
        // The boxes use item pairs 35/36, 37/38, 39/40 and 41/42, and the name in box 0 gets the
        // larger font.
        control.AddEmptyTextBox(kItems[k], kItems[k] + 1, 1, kTextUnits);
        control.SetTextBoxFontSize(k, k == 0 ? 32 : 18);
    }
    control.AllocMessageBoxes(1);
    control.AddMessageBox(43, 2);
    control.SetMessageBoxStyle(0, 5);
    built_ = true;
    Refresh();
}

void SponsorInfoView::Refresh() {
    SetTextAt(0, MessageTableGetTextOrBlank(Table(kNames), shown_.id));
    SetTextAt(1, MessageTableGetTextOrBlank(Table(kCategories), shown_.category));
    // One buffer serves both money and years, because SetTextAt copies it before it is
    // overwritten.
    char16_t text[32] = {};
    FormatMoneyOrNone(text, 32, shown_.money);
    SetTextAt(2, text);
    FormatCountUnit6(text, 32, shown_.years);
    SetTextAt(3, text);
    messageTable_ = Table(kDetails);
    control.SetMessageBoxMessage(0, messageTable_.IsNull() ? nullptr : &messageTable_, shown_.id,
                                 0);
}

// Logo lists.

SponsorLogoList::~SponsorLogoList() {
    SponsorLogoList::ReleaseResources();
}

void SponsorLogoList::AcquireResources() {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = Take(owner, *this, sponsorfiles::kPack, heap, true);
    logoArchive_ = Take(owner, *this, sponsorfiles::kLogos, heap, false);
}

void SponsorLogoList::ReleaseResources() {
    HeapScope scope(heap);
    // Rows are released before the logo sets their sub-parts use. The rowMade_ flags limit this to
    // rows that were built, while pictures are freed for all eight places.
    for (int32_t i = 0; i < kRows; ++i) {
        if (rowMade_[i]) {
            rows_[i].Release();
            rowMade_[i] = false;
        }
        FreePicture(logos_[i], logoSets_[i]);
        logoEntries_[i] = -1;
    }
    if (headerMade_) {
        header_.Release();
        headerMade_ = false;
    }
    control.Release();
    layout_.Close();
    parts_.Close();
    logo_.Close();
    Drop(owner, pack_);
    Drop(owner, logoArchive_);
    built_ = false;
    extraItem_ = -1;
}

// Empty candidates are skipped and the rest closed up: ids 5, 0, 9 give rows 0 and 1. A row number
// is therefore not always a candidate index. Records past the eighth are not read, null records
// give an empty list, and a built screen shows the change only after Refresh.
void SponsorLogoList::SetItems(const SponsorCandidate* records, int32_t count) {
    count_ = 0;
    for (int32_t i = 0; records != nullptr && i < count && i < kRows; ++i) {
        if (records[i].id != 0) {
            entries_[count_++] = {records[i].id, records[i].money, 0};
        }
    }
}

void SponsorLogoList::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "sponsor_layout", heap) ||
        !parts_.OpenIn(pack_, "sponsor_parts", heap)) {
        std::fprintf(stderr, "sponsor list: pack %d lacks its layouts\n",
                     static_cast<int>(sponsorfiles::kPack));
        return;
    }
    logo_.Open(kCommonPack, "sponsor_logo", heap);
    // All eight pictures are made once, holding the empty logo. BuildRows later changes their
    // contents but creates none.
    for (int32_t i = 0; i < kRows; ++i) {
        MakePicture(logos_[i], logoSets_[i], heap);
        Fill(logos_[i], logoSets_[i], sponsorfiles::kEmptyLogo, logoArchive_);
        logoEntries_[i] = sponsorfiles::kEmptyLogo;
    }
    control.Create(layout_.Item(0), layout_.Set(), Input(), 3, 4, kRows, 1, kCancel, heap);
    for (int32_t r = 2; r <= 5; ++r) {
        control.AddRow(r, 0, 0);
    }
    control.SetPageStep(5);
    header_.Create(parts_.Item(0), parts_.Set(), heap);
    headerMade_ = true;
    control.AddFixedPart(1, &header_, 0, 0);
    control.CreateScrollBar(9, parts_.Item(67), parts_.Set(), 10, 11, parts_.Item(69),
                            parts_.Set());
    control.CreateArrows(7, parts_.Item(62), parts_.Set(), 8, parts_.Item(62), parts_.Set());
    // Must come before BuildRows, which ends in ExtraRow: the sub list attaches there the decide
    // part it creates in Prepare.
    Prepare();
    built_ = true;
    BuildRows();
}

void SponsorLogoList::BuildRows() {
    // Goes through all eight places and not just count_, because the previous list may have been
    // longer.
    for (int32_t i = 0; i < kRows; ++i) {
        if (rowMade_[i]) {
            rows_[i].Release();
            rowMade_[i] = false;
        }
    }
    control.ResetCursor();
    for (int32_t i = 0; i < count_; ++i) {
        Entry& e = entries_[i];
        ListPart& p = rows_[i];
        p.Create(parts_.Item(2), parts_.Set(), heap);
        rowMade_[i] = true;
        p.SetCursorLayout(9, parts_.Item(16), parts_.Set());
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        p.AllocSubParts(2);
        char16_t money[32] = {};
        FormatMoneyOrNone(money, 32, e.money);
        p.AddTextBox(6, 7, money, 2, kTextUnits, 18);
        Fill(logos_[i], logoSets_[i], e.id, logoArchive_);
        logoEntries_[i] = logos_[i] != nullptr ? logos_[i]->ClampIndex(e.id) : -1;
        // The order fixes the sub-part numbers: the logo is 0 and the mark is 1, the number used
        // by SetRowMark, MarkAnimation and Update.
        p.AddSubPart(5, logo_.FirstItem(), logoSets_[i]);
        p.AddSubPartWithNumber(8, parts_.Item(71), parts_.Set(), kMarkOff);
        // A rebuild switches the marks off, so a caller that wants them kept must set them again
        // after Refresh.
        e.mark = 0;
        control.AttachRowPart(&p, 0);
    }
    static constexpr int32_t kExtraItems[5] = {2, 3, 4, 5, 6};
    // The extra row's item follows the entry count: none gives 2, three give 5, and four or more
    // give 6.
    extraItem_ = kExtraItems[count_ < 4 ? count_ : 4];
    ExtraRow(extraItem_);
}

void SponsorLogoList::Refresh() {
    if (!built_) {
        return;
    }
    HeapScope scope(heap);
    BuildRows();
}

// Mark 0 switches the mark off at once, while mark 1 starts the turning-on animation that Update
// completes. Rows outside the current entries are ignored.
void SponsorLogoList::SetRowMark(int32_t row, int32_t mark) {
    if (row < 0 || row >= count_) {
        return;
    }
    entries_[row].mark = mark;
    if (rowMade_[row]) {
        rows_[row].SetSubPartNumber(1, mark == 0 ? kMarkOff : kMarkTurningOn);
    }
}

int32_t SponsorLogoList::MarkAnimation(int32_t row) const {
    return row >= 0 && row < count_ && rowMade_[row] ? rows_[row].SubPartAnimation(1) : -1;
}

void SponsorLogoList::Update() {
    MenuListScreen::Update();
    for (int32_t i = 0; i < count_; ++i) {
        // When the turning-on animation is done, the mark gets its steady number. Moving to state
        // 2 keeps later updates from setting it again.
        if (entries_[i].mark == 1 && rowMade_[i] && rows_[i].IsSubPartDone(1)) {
            rows_[i].SetSubPartNumber(1, kMarkOn);
            entries_[i].mark = 2;
        }
    }
}

SponsorSubList::~SponsorSubList() {
    SponsorSubList::ReleaseResources();
}

void SponsorSubList::ReleaseResources() {
    // The decide part was created from parts_, so it is released before the base closes that
    // layout.
    if (decideMade_) {
        decide_.Release();
        decideMade_ = false;
    }
    SponsorLogoList::ReleaseResources();
}

// Runs once per start, after the layouts are open. The decide part then outlives row rebuilds, and
// ExtraRow only attaches it again.
void SponsorSubList::Prepare() {
    decide_.Create(parts_.Item(10), parts_.Set(), heap);
    decideMade_ = true;
    decide_.SetCursorLayout(13, parts_.Item(74), parts_.Set());
    decide_.AllocAttachSlots(1);
    decide_.AllocTextBoxes(1);
    decide_.AddTextBox(14, 15, SysMsgTable3Text(2), 1, kTextUnits, 8);
}

void SponsorSubList::ExtraRow(int32_t rowItem) {
    if (decideMade_) {
        // The number count_ + 1 matches GetDecideRow: with three entries, the decide row is 4.
        control.SetExtraRow(rowItem, &decide_, count_ + 1, 0, 0);
    }
}

// Contract grid.

SponsorGrid::~SponsorGrid() {
    SponsorGrid::ReleaseResources();
}

void SponsorGrid::AcquireResources() {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = Take(owner, *this, sponsorfiles::kPack, heap, true);
    logoArchive_ = Take(owner, *this, sponsorfiles::kLogos, heap, false);
    iconArchive_ = Take(owner, *this, sponsorfiles::kIcons, heap, false);
}

void SponsorGrid::ReleaseResources() {
    HeapScope scope(heap);
    // One flag covers the main cell and the six sub cells, since OnStart creates them together.
    // They are released before the picture sets they draw from.
    if (cellsMade_) {
        mainCell_.Release();
        for (ListPart& p : subCells_) {
            p.Release();
        }
        cellsMade_ = false;
    }
    control.Release();
    FreePicture(mainLogo_, mainSet_);
    for (int32_t i = 0; i < kSubs; ++i) {
        FreePicture(icons_[i], iconSets_[i]);
    }
    layout_.Close();
    parts_.Close();
    logo_.Close();
    icon_.Close();
    Drop(owner, pack_);
    Drop(owner, logoArchive_);
    Drop(owner, iconArchive_);
    built_ = false;
}

void SponsorGrid::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "sponsor_layout", heap) ||
        !parts_.OpenIn(pack_, "sponsor_parts", heap)) {
        std::fprintf(stderr, "sponsor grid: pack %d lacks its layouts\n",
                     static_cast<int>(sponsorfiles::kPack));
        return;
    }
    logo_.Open(kCommonPack, "sponsor_logo", heap);
    icon_.Open(kCommonPack, "sponsor_icon", heap);
    MakePicture(mainLogo_, mainSet_, heap);
    Fill(mainLogo_, mainSet_, sponsorfiles::kEmptyLogo, logoArchive_);
    for (int32_t i = 0; i < kSubs; ++i) {
        // Each place has its own icon picture, so different sponsors can be shown side by side.
        MakePicture(icons_[i], iconSets_[i], heap);
        Fill(icons_[i], iconSets_[i], 0, iconArchive_);
    }
    control.Create(parts_.Item(45), parts_.Set(), Input(), 0x104, 3, 0, 9, 4, heap, 3);
    if (mode_ == 1) {
        control.CreateCarrierLayout(layout_.Item(18), layout_.Set(), 19);
    } else {
        control.CreateCarrierLayout(layout_.Item(16), layout_.Set(), 17);
    }
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(55, 56, 2, kTextUnits);
    control.SetTextBoxFontSize(0, 18);
    control.AllocCells(9);
    cellsMade_ = true;
    BuildCell(mainCell_, false);
    for (ListPart& p : subCells_) {
        BuildCell(p, true);
    }
    // The nine cells are the main sponsor at 0, two disabled cells at 1 and 2, and the sub places
    // at 3 to 8. Sub place i is therefore cell 3 + i on layout item 49 + i.
    control.AddCell(0, 48, &mainCell_, 57, 0);
    control.AddDisabledCell(1);
    control.AddDisabledCell(2);
    for (int32_t i = 0; i < kSubs; ++i) {
        control.AddCell(3 + i, 49 + i, &subCells_[i], 49 + i, 0);
    }
    built_ = true;
    Refresh();
}

// Leaves the cell with room for one sub-part and none added. Refresh must release and build a cell
// again before adding its next picture or mark.
void SponsorGrid::BuildCell(ListPart& part, bool cursor) {
    part.Create(parts_.Item(84), parts_.Set(), heap);
    if (cursor) {
        part.SetCursorLayout(86, parts_.Item(80), parts_.Set());
    }
    part.AllocSubParts(1);
}

// Null subs empties the six places. SetSubSlotCount does not refresh by itself, so on a built grid
// a new slot count shows only after the next call here.
void SponsorGrid::SetContents(int32_t mainId, const int32_t subs[kSubs], int32_t total) {
    main_ = mainId;
    for (int32_t i = 0; i < kSubs; ++i) {
        subs_[i] = subs != nullptr ? subs[i] : 0;
    }
    total_ = total;
    if (built_) {
        HeapScope scope(heap);
        Refresh();
    }
}

void SponsorGrid::Refresh() {
    // Each refresh builds the cells' sub-parts again: the main logo, then each place's icon or
    // its open or closed mark.
    mainCell_.Release();
    BuildCell(mainCell_, false);
    // With no main sponsor the texture keeps its earlier picture, and the cell is hidden through
    // visible below.
    if (main_ != 0) {
        Fill(mainLogo_, mainSet_, main_, logoArchive_);
    }
    mainCell_.AddSubPartWithNumber(85, logo_.FirstItem(), mainSet_, kPictureAnimation);
    mainShown_ = main_ != 0;
    mainCell_.visible = mainShown_ ? 1 : 0;
    for (int32_t i = 0; i < kSubs; ++i) {
        ListPart& p = subCells_[i];
        p.Release();
        BuildCell(p, true);
        // A sponsor in a place takes precedence over the slot count. With four slots and only
        // place 0 filled, place 0 shows its icon, places 1 to 3 are open, and 4 and 5 are closed.
        if (subs_[i] != 0) {
            Fill(icons_[i], iconSets_[i], subs_[i], iconArchive_);
            p.AddSubPartWithNumber(85, icon_.FirstItem(), iconSets_[i], kPictureAnimation);
            places_[i] = kPlaceIcon;
            control.SetCellDisabled(3 + i, 0);
        } else {
            places_[i] = i < subSlots_ ? kPlaceOpen : kPlaceClosed;
            p.AddSubPartWithNumber(85, parts_.Item(58), parts_.Set(), places_[i]);
            // Open and closed places are both disabled, so only places holding a sponsor are
            // enabled.
            control.SetCellDisabled(3 + i, 1);
        }
        control.ApplyCellState(3 + i);
    }
    control.ApplyCellState(0);
    // Formatted into a member, which TotalText also returns, so the text remains after Refresh
    // ends.
    FormatMoney(totalText_, 32, total_);
    control.SetText(0, totalText_);
    SetSortLayer(sortLayer);
}
