/*
 * Builds the promotion tab, list, detail and selection screens from layout packs. Each one takes
 * its pack in AcquireResources, opens the layouts and builds its control in OnStart, and in
 * ReleaseResources undoes this with the control first and the pack last. The list and detail
 * screens accept their content before OnStart, keep it and draw it once built_ is set. Names and
 * descriptions come from separately loaded text files, and the photo is loaded in the background
 * and finished by a poll in each update.
 */
#include "standard/menu/player/PromoInfoScreens.h"

#include <cstdio>

#include "standard/sim/sim_promotion.h"
#include "standard/sim/sim_range.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
// Texts of 18 characters at the most.
constexpr int32_t kTextChars = 18;
constexpr int32_t kCentred = 1;

// Adds the pack to the screen's resource waits. A pack that could not be acquired is not waited
// for and stays null in the caller.
FileBase* TakePack(MenuScreen& screen, int32_t id) {
    HeapScope scope(screen.heap);
    FileBase* f = ScreenAcquirePack(screen.owner, id, screen.heap);
    if (f != nullptr) {
        screen.AddResourceWait(f);
    }
    return f;
}

// The pointer is taken by reference and set to null, so releasing twice does nothing the second
// time and a later AcquireResources takes the file again. The destructors rely on this, since they
// call ReleaseResources once more.
void DropFile(MenuScreen& screen, FileBase*& file) {
    if (file != nullptr) {
        ScreenReleaseResource(screen.owner, file);
        file = nullptr;
    }
}

// Both layouts must open. On failure OnStart returns with built_ still false, and whichever layout
// did open is closed in ReleaseResources.
bool OpenLayouts(FileBase* pack, CommonPackLayout& layout, const char* layoutName,
                 CommonPackLayout& parts, const char* partsName, CHeap* heap) {
    if (layout.OpenIn(pack, layoutName, heap) && parts.OpenIn(pack, partsName, heap)) {
        return true;
    }
    std::fprintf(stderr, "promotion screens: their pack lacks \"%s\"\n", layoutName);
    return false;
}

// Copies at most 31 characters and always ends the text with a 0. A null text gives an empty
// string.
void CopyText(char16_t (&out)[32], const char16_t* text) {
    int32_t n = 0;
    for (; text != nullptr && text[n] != 0 && n < 31; ++n) {
        out[n] = text[n];
    }
    out[n] = 0;
}

}  // namespace

// ---- PromoTextFile ----

void PromoTextFile::Acquire(MenuScreen& screen, int32_t fileId) {
    // A file already held is kept, so repeated calls do not acquire it twice.
    if (file_ != nullptr) {
        return;
    }
    HeapScope scope(screen.heap);
    file_ = ScreenAcquireFile(screen.owner, fileId, screen.heap);
    if (file_ != nullptr) {
        screen.AddResourceWait(file_);
    }
    table_ = MessageTable();
}

void PromoTextFile::Release(MenuScreen& screen) {
    DropFile(screen, file_);
    // The table was made from the data of the file just dropped, so it is reset along with it.
    table_ = MessageTable();
}

// The table is made on the first call after the file has loaded and then kept. Until then callers
// get null and have to cope without texts.
const MessageTable* PromoTextFile::Table() {
    if (table_.IsNull() && FileBase::IsLoaded(file_)) {
        table_ = MessageTable(file_->GetData(), static_cast<uint32_t>(file_->GetSize()));
    }
    return table_.IsNull() ? nullptr : &table_;
}

// ---- PromoPhoto ----

void PromoPhoto::Create(CHeap* heap) {
    frame_.Open(kCommonPack, "promo_photo", heap);
    texture_ = new PromotionPhotoTexture;
    texture_->CreateTexture();
    set_ = new QlvSingleTexture;
    set_->Bind(texture_->GetTextureId(), heap);
    panel_.Create(frame_.FirstItem(), set_, heap);
}

void PromoPhoto::Release() {
    panel_.Release();
    frame_.Close();
    delete set_;
    set_ = nullptr;
    if (texture_ != nullptr) {
        texture_->Release();
        delete texture_;
        texture_ = nullptr;
    }
    pending_ = false;
    wanted_ = shown_ = -1;
}

// Before Create or after Release this does nothing. Otherwise shown_ keeps the number of the
// previous photo until Poll sees the new one arrive.
void PromoPhoto::Load(int32_t n, CHeap* heap) {
    if (texture_ == nullptr) {
        return;
    }
    wanted_ = n;
    texture_->Load(n, heap);
    pending_ = true;
}

void PromoPhoto::Poll() {
    if (pending_ && texture_ != nullptr && texture_->PollLoad() != 0) {
        pending_ = false;
        shown_ = wanted_;
        // The set is bound again because the texture now holds a new image. set_ is created and
        // deleted together with texture_, so the texture test covers both.
        set_->Rebind();
    }
}

// ---- PromoCategoryTabScreen ----

void PromoCategoryTabScreen::AcquireResources() {
    if (pack_ == nullptr) {
        pack_ = TakePack(*this, kPack);
    }
}

// The control and the frame go before the layouts they were built from, and the layouts before
// their pack. cursor_ is kept, so a later OnStart returns to the same tab.
void PromoCategoryTabScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    frame_.Release();
    layout_.Close();
    parts_.Close();
    DropFile(*this, pack_);
    built_ = false;
}

void PromoCategoryTabScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts(pack_, layout_, "list_layout", parts_, "list_parts", heap)) {
        return;
    }
    DrawObjectQlvBase* main = control.Create(parts_.Item(165), parts_.Set(), Input(), 12, 1,
                                             cursor_, kCancel, 0, heap, kCategories);
    control.CreateCarrierLayout(layout_.Item(65), layout_.Set(), 66);
    frame_.Create(parts_.Item(179), parts_.Set(), heap);
    control.CreateCursorFrame(parts_.Item(179), parts_.Set(), 174);
    control.AllocCells(kCategories);
    for (int32_t k = 0; k < kCategories; ++k) {
        // Tab k sits at layout item 174 + k and its coloured part has id 169 + k, so tab 2 uses
        // 176 and 171.
        control.AddCell(k, 174 + k, nullptr, 174 + k, 0);
    }
    control.SetPageAnimNames("L_move", "R_move");
    if (main != nullptr) {
        for (int32_t k = 0; k < kCategories; ++k) {
            // The control gets the address of the colour member, which Paint changes later, so
            // colours_ has to outlive the control's use of it.
            main->SetPartModifierById(169 + k, &colours_[k]);
        }
    }
    // Must be set before EnableAll, because Paint changes the cells of the control only when
    // built_ is true.
    built_ = true;
    EnableAll();
    control.SetCursor(cursor_, 0);
}

// Draws the state found in enabled_, so callers set that entry first. Before the control exists
// only the colour is changed.
void PromoCategoryTabScreen::Paint(int32_t tab) {
    const float white[4] = {255, 255, 255, 255};
    const float grey[4] = {128, 128, 128, 255};
    colours_[tab].SetColor(enabled_[tab] ? white : grey);
    if (built_) {
        control.SetCellDisabled(tab, enabled_[tab] ? 0 : 1);
    }
}

void PromoCategoryTabScreen::EnableAll() {
    for (int32_t k = 0; k < kCategories; ++k) {
        enabled_[k] = true;
        Paint(k);
    }
}

// With entries on tabs 1 and 3, a cursor on 2 moves to 1, while a cursor on 3 stays. When no tab
// has entries, all are disabled but the cursor and *category are left alone.
int32_t PromoCategoryTabScreen::SetCategories(const bool hasEntries[5], int32_t* category) {
    int32_t first = -1;
    for (int32_t k = 0; k < kCategories; ++k) {
        enabled_[k] = hasEntries[k];
        Paint(k);
        if (first < 0 && enabled_[k]) {
            first = k;
        }
    }
    if (first < 0) {
        return 1;
    }
    // Once built, the control knows where the cursor is; cursor_ holds just the last position set
    // from here.
    const int32_t at = built_ ? control.GetCursor() : cursor_;
    cursor_ = IsEnabled(at) ? at : first;
    if (built_) {
        control.SetCursor(cursor_, 0);
    }
    lastCursor = cursor_;
    *category = cursor_;
    return 0;
}

// ---- PromoPickListScreen ----

void PromoPickListScreen::AcquireResources() {
    if (pack_ == nullptr) {
        pack_ = TakePack(*this, kPack);
    }
    names_.Acquire(*this, kNameFile);
}

void PromoPickListScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // Goes by made_, the rows really created, and not by count_, which Fill may have changed
    // without a build.
    for (int32_t i = 0; i < made_; ++i) {
        rows_[i].Release();
    }
    made_ = 0;
    header_.Release();
    footer_.Release();
    layout_.Close();
    parts_.Close();
    cursor_.Close();
    names_.Release(*this);
    DropFile(*this, pack_);
    built_ = false;
}

void PromoPickListScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts(pack_, layout_, "list_layout", parts_, "list_parts", heap)) {
        return;
    }
    cursor_.Open(kCommonPack, "cursor", heap);
    control.Create(layout_.Item(65), layout_.Set(), Input(), 0, kVisible, kRows, 1, kCancel, heap);
    for (int32_t r = 0; r < kVisible; ++r) {
        control.AddRow(68 + r, 0, 0);
    }
    header_.Create(parts_.Item(180), parts_.Set(), heap);
    footer_.Create(parts_.Item(198), parts_.Set(), heap);
    control.AddFixedPart(67, &header_, 0, 0);
    // The id is kept because Build moves the footer to follow the last visible row.
    footerId_ = control.AddFixedPart(67, &footer_, 0, 0);
    control.CreateScrollBar(83, parts_.Item(90), parts_.Set(), 81, 82, parts_.Item(97),
                            parts_.Set());
    control.CreateArrows(79, parts_.Item(92), parts_.Set(), 80, parts_.Item(92), parts_.Set());
    built_ = true;
    // Draws the entries that Fill stored before the screen was built.
    Build();
}

int32_t PromoPickListScreen::PlayerMark(int32_t row) const {
    return sim_promotion_needs_player(Entry(row).promotion) ? 201 : 202;
}

void PromoPickListScreen::Fill(const PromoEntry* entries, int32_t count, int32_t cursor) {
    // The limit is kRows + 1 because this is a count and not an index: a full list of 20 is valid.
    count_ = sim_clamped_range(count, 0, kRows + 1);
    for (int32_t i = 0; i < count_; ++i) {
        entries_[i] = entries[i];
    }
    // Before OnStart the entries are only stored. The cursor argument is not kept in that case.
    if (!built_) {
        return;
    }
    // Build resets the cursor, so SetCursor has to come after it. The decision is cleared so that
    // one made on the previous list does not count for the new one.
    Build();
    decided = -1;
    decisionFlag = 0;
    SetSortLayer(sortLayer);
    control.SetCursor(cursor);
}

void PromoPickListScreen::Build() {
    HeapScope scope(heap);
    control.ResetCursor();
    // made_ still counts the rows of the last build while count_ is already the new number: going
    // from 8 entries to 3 releases 8 rows and creates 3.
    for (int32_t i = 0; i < made_; ++i) {
        rows_[i].Release();
    }
    made_ = 0;
    const MessageTable* names = names_.Table();
    for (int32_t i = 0; i < count_; ++i) {
        ListPart& row = rows_[i];
        // Rows alternate between two designs. Each item number of an odd row is 8 below that of an
        // even row: 182 for 190, 183 for 191, 188 for 196.
        row.Create(parts_.Item(i % 2 == 0 ? 190 : 182), parts_.Set(), heap);
        row.SetCursorLayout(i % 2 == 0 ? 191 : 183, cursor_.Item(13), cursor_.Set());
        row.AllocSubParts(1);
        row.AddSubPartWithNumber(i % 2 == 0 ? 196 : 188, parts_.Item(200), parts_.Set(),
                                 PlayerMark(i));
        row.AllocAttachSlots(2);
        row.AllocTextBoxes(2);
        char16_t stock[16] = {};
        FormatCountUnit11(stock, 16, entries_[i].stock);
        const int32_t at = i % 2 == 0 ? 192 : 184;
        // The stock goes to the second pair of text items and the name to the first: 194 and 195,
        // then 192 and 193 on an even row.
        row.AddTextBox(at + 2, at + 3, stock, 2, kTextChars, 0);
        row.AddTextBox(
            at, at + 1,
            names != nullptr ? MessageTable::GetText(names, entries_[i].promotion, nullptr) : u"",
            0, kTextChars, 0);
        control.AttachRowPart(&row, 0);
        // Counted row by row, so made_ matches the rows that need a release.
        made_ = i + 1;
    }
    // The footer takes the item after the last visible row: 3 entries fill 68 to 70 and put it at
    // 71, and 10 or more put it at 78.
    footerPlace_ = 68 + (count_ < kVisible ? count_ : kVisible);
    control.SetFixedPartAnchor(footerId_, footerPlace_);
}

// ---- PromoInfoScreen ----

namespace {

struct InfoKind {
    int32_t answerMode;
    int32_t partsItem;
};
// Indexed by kind_, which the constructor limits to these four entries. The left screen of a pair
// has answer mode 3 and the right one mode 0.
constexpr InfoKind kInfoKinds[4] = {{3, 1}, {3, 2}, {0, 3}, {0, 4}};

}  // namespace

PromoInfoScreen::PromoInfoScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t kind)
    : MenuViewScreen(owner, id, heap), kind_(sim_clamped_index(kind, 4)) {}

// Runs this class's own ReleaseResources, as a virtual call in a destructor does not reach a
// derived class.
PromoInfoScreen::~PromoInfoScreen() {
    ReleaseResources();
}

void PromoInfoScreen::AcquireResources() {
    if (pack_ == nullptr) {
        pack_ = TakePack(*this, kPack);
    }
    names_.Acquire(*this, kNameFile);
    descriptions_.Acquire(*this, kTextFile);
}

void PromoInfoScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // After the control, which holds the photo's panel as a sub-part.
    photo_.Release();
    layout_.Close();
    parts_.Close();
    names_.Release(*this);
    descriptions_.Release(*this);
    DropFile(*this, pack_);
    built_ = false;
}

void PromoInfoScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts(pack_, layout_, "promo_info_layout", parts_, "promo_info_parts", heap)) {
        return;
    }
    // Has to come before AddSubPart below, which hands the photo's panel to the control.
    photo_.Create(heap);
    const InfoKind& k = kInfoKinds[kind_];
    control.Create(parts_.Item(0), parts_.Set(), Input(), 0, k.answerMode, heap);
    control.CreatePartsInstance(layout_.Item(0), layout_.Set(), k.partsItem);
    control.AllocAttachSlots(6);
    control.AllocTextBoxes(3);
    // The order of these three calls sets the text numbers used in Show: 0 stock, 1 venue, 2 name.
    // Changing it would put the texts in the wrong boxes.
    control.AddEmptyTextBox(5, 6, kCentred, kTextChars);
    control.AddEmptyTextBox(8, 9, kCentred, kTextChars);
    control.AddEmptyTextBox(2, 3, kCentred, kTextChars);
    control.AllocPartSlots(1);
    control.AddPartSlot(7);
    control.AllocMessageBoxes(1);
    control.AddMessageBox(10, 0);
    control.SetMessageBoxStyle(0, 4);
    control.AllocSubParts(1);
    control.AddSubPart(4, &photo_.Panel());
    built_ = true;
    Show();
}

void PromoInfoScreen::SetPromotion(int32_t promotion, int32_t stock) {
    promotion_ = promotion;
    stock_ = stock;
    Show();
}

// Works out the texts and the mark even before the screen is built, so Text and MarkAnimation
// answer at once. The call at the end of OnStart then repeats the work, which looks the name up
// again now that its file may be loaded.
void PromoInfoScreen::Show() {
    char16_t stock[32] = {};
    FormatCountUnit11(stock, 32, stock_);
    CopyText(texts_[0], stock);
    CopyText(texts_[1],
             SysMsgTable16Text(91 + sim_clamped_index(sim_promotion_venue(promotion_), 5)));
    const MessageTable* names = names_.Table();
    CopyText(texts_[2], names != nullptr ? MessageTable::GetText(names, promotion_, nullptr) : u"");
    mark_ = sim_promotion_needs_player(promotion_) ? 13 : 14;
    if (!built_) {
        return;
    }
    HeapScope scope(heap);
    for (int32_t t = 0; t < 3; ++t) {
        control.SetText(t, texts_[t]);
    }
    control.SetPartSlotItem(0, parts_.Item(12), parts_.Set(), mark_);
    control.SetMessageBoxMessage(0, descriptions_.Table(), promotion_, 0);
    // Only starts the load. The previous photo stays on the panel until UpdateContents sees the
    // new one finished, and quick changes of promotion replace a load still pending.
    photo_.Load(sim_clamped_index(promotion_, kSimPromotions), heap);
}

void PromoInfoScreen::UpdateContents() {
    // A photo load is completed nowhere else, so without this call the panel would keep its old
    // image.
    photo_.Poll();
}

// ---- PromoInfoSelectScreen ----

void PromoInfoSelectScreen::AcquireResources() {
    if (pack_ == nullptr) {
        pack_ = TakePack(*this, kPack);
    }
}

void PromoInfoSelectScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // The cells are attached to the control, so they are released after it.
    for (ListPart& c : cells_) {
        c.Release();
    }
    layout_.Close();
    parts_.Close();
    DropFile(*this, pack_);
    built_ = false;
}

void PromoInfoSelectScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts(pack_, layout_, "promo_info_layout", parts_, "promo_info_parts", heap)) {
        return;
    }
    control.Create(layout_.Item(5), layout_.Set(), Input(), 0, 2, 0, kCancel, 0, heap, Cells());
    control.AllocCells(Cells());
    for (int32_t k = 0; k < Cells(); ++k) {
        // A single cell sits at layout item 6, a pair at 7 and 8. The layout is the one the detail
        // screens use, so the cells lie over them.
        const int32_t at = kind_ == 0 ? 6 : 7 + k;
        cells_[k].Create(parts_.Item(15), parts_.Set(), heap);
        control.AddCell(k, at, &cells_[k], at, 0);
    }
    built_ = true;
}
