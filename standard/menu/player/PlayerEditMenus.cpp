/*
 * Turns constant tables into the rows and titles of edit menus and value lists. The constructor
 * settles which table entry a screen uses, and the row count, title and row texts are then read
 * from that same entry, so they stay in step. The value lists also load a byte of the preview's
 * face block as the committed value and write the chosen value back through the preview functions.
 * Screens with file texts must acquire the file before their rows are built.
 */
#include "standard/menu/player/PlayerEditMenus.h"

#include "standard/app/MenuTextFile.h"
#include "standard/menu/player/PlayerEditPreview.h"
#include "standard/sys/MessageTexts.h"

namespace {

struct MenuRows {
    int32_t title;
    int32_t count;
    int32_t rows[8];
};

// Entry 0 is member 1. A row id can be the title of another menu: row 192 of the first entry heads
// the second. Only the first count rows are meaningful; the rest of the array is zero.
constexpr MenuRows kPlayerMenus[13] = {
    {221, 2, {192, 193}},
    {192, 3, {194, 195, 196}},
    {194, 7, {185, 186, 187, 188, 189, 190, 191}},
    {195, 4, {197, 198, 213, 200}},
    {200, 8, {201, 202, 203, 204, 205, 206, 199, 209}},
    {201, 3, {211, 210, 212}},
    {202, 3, {211, 210, 212}},
    {203, 2, {211, 212}},
    {204, 2, {211, 212}},
    {205, 2, {211, 212}},
    {199, 4, {218, 219, 216, 217}},
    {197, 2, {220, 210}},
    {213, 2, {214, 210}},
};

struct ValueList {
    int32_t faceByte;
    int32_t rows;
    int32_t header;
    int32_t firstRowText;
};

// Row texts are consecutive ids, so the first entry covers 400 to 410 for its 11 values. KeepByte
// has no range for these eight bytes and passes their values on unchanged.
constexpr ValueList kValueLists[8] = {{11, 11, 1501, 400}, {15, 10, 1502, 450}, {19, 10, 1503, 500},
                                      {18, 10, 1504, 550}, {20, 11, 1505, 600}, {22, 11, 1506, 650},
                                      {8, 11, 1507, 700},  {10, 10, 1508, 750}};

// A club edit row: a text of file 417 (club edit) or a common text.
// The kit menus' titles and rows: ids of table 6 of file 417, common texts from kCommon on.
constexpr int32_t kCommon = 10000;
struct KitMenuRows {
    int32_t title;
    int32_t count;
    int32_t rows[8];
};
// The order must follow KitMenuList::Menu, since menu_ indexes this table directly.
constexpr KitMenuRows kKitMenus[KitMenuList::kMenus] = {
    {kCommon + 223, 4, {119, 120, kCommon + 133, kCommon + 134}},
    {119, 5, {100, 101, 102, 103, kCommon + 2}},
    {120, 6, {100, 101, 102, 103, 121, kCommon + 2}},
    {100, 8, {104, 105, 106, 113, 114, 115, 107, 108}},
    {101, 5, {105, 113, 114, 115, 109}},
    {102, 3, {105, 113, 114}},
    {103, 4, {110, 116, 117, 118}},
};

// Maps a 1-based number to an index; anything outside 1..count falls back to the first entry. With
// count 8, 3 gives 2 and 9 gives 0.
int32_t Index(int32_t n, int32_t count) {
    return n >= 1 && n <= count ? n - 1 : 0;
}

}  // namespace

// ---- player edit menus ----

PlayerEditMenuList::PlayerEditMenuList(TaskBase* owner, int32_t id, CHeap* heap, int32_t member)
    : TemplateMenuList(owner, id, heap), member_(Index(member, 13) + 1) {}

uint32_t PlayerEditMenuList::ListFlags() const {
    return member_ == 2 ? 2u : 0u;
}

int32_t PlayerEditMenuList::RowCount() const {
    return kPlayerMenus[member_ - 1].count;
}

void PlayerEditMenuList::BuildRows() {
    const MenuRows& m = kPlayerMenus[member_ - 1];
    SetTitle(SysMsgTable3Text(m.title));
    for (int32_t i = 0; i < m.count; ++i) {
        AddTextRow(SysMsgTable3Text(m.rows[i]));
    }
}

// ---- face value lists ----

FaceValueListScreen::FaceValueListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t member)
    : TemplatePickList(owner, id, heap), member_(Index(member, 8)) {}

void FaceValueListScreen::AcquireResources() {
    TemplatePickList::AcquireResources();
    texts_.Acquire(*this);
}

void FaceValueListScreen::ReleaseResources() {
    TemplatePickList::ReleaseResources();
    texts_.Release(*this);
}

int32_t FaceValueListScreen::FaceByte() const {
    return kValueLists[member_].faceByte;
}

int32_t FaceValueListScreen::GetRowCount() const {
    return kValueLists[member_].rows;
}

// The byte is read unsigned, so 0xFF becomes 255 here, while PreviewFaceByte would return -1.
void FaceValueListScreen::SetFromFace(const uint8_t* face) {
    committed = face[FaceByte()];
}

// Without a preview the block comes back zeroed, so the committed value is 0.
void FaceValueListScreen::LoadCommitted() {
    uint8_t face[kFaceBlockBytes];
    PreviewGetFaceParams(face);
    SetFromFace(face);
}

const char16_t* FaceValueListScreen::HeaderText() const {
    return texts_.Text(0, kValueLists[member_].header);
}

const char16_t* FaceValueListScreen::RowText(int32_t row) const {
    return texts_.Text(0, kValueLists[member_].firstRowText + row);
}

void FaceValueListScreen::ApplyValue(int32_t value) {
    PreviewSetFaceByte(FaceByte(), value);
}

// ---- club edit menus ----

const char16_t* GetClubEditText(const FileBase* file417, int32_t id) {
    const MessageTable table = PackMessageTable(file417, 6);
    return MessageTable::GetText(&table, id, nullptr);
}

KitMenuList::KitMenuList(TaskBase* owner, int32_t id, CHeap* heap, int32_t menu)
    : TemplateMenuList(owner, id, heap), menu_(menu >= 0 && menu < kMenus ? menu : kTop) {}

void KitMenuList::AcquireResources() {
    TemplateMenuList::AcquireResources();
    texts_.Acquire(*this, kTextFile);
}

void KitMenuList::ReleaseResources() {
    TemplateMenuList::ReleaseResources();
    texts_.Release(*this);
}

int32_t KitMenuList::RowCount() const {
    return kKitMenus[menu_].count;
}

void KitMenuList::BuildRows() {
    const KitMenuRows& m = kKitMenus[menu_];
    // Ids from 10000 up are common texts: 10223 reads common text 223, while 119 is looked up in
    // file 417.
    auto text = [this](int32_t id) {
        return id >= kCommon ? SysMsgTable3Text(id - kCommon) : GetClubEditText(texts_.File(), id);
    };
    SetTitle(text(m.title));
    for (int32_t k = 0; k < m.count; ++k) {
        AddTextRow(text(m.rows[k]));
    }
}
