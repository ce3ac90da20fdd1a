/*
 * Looks up one of eight menus in a constant table and turns its text ids into a title and rows.
 * The static lookups go through one bounds check and answer 0 or false outside the table. The
 * member functions index the table directly, which holds because the constructor replaces an
 * out-of-range menu with kTop. Swatch rows are picked by a bit mask kept beside the ids, so a row
 * that moves must take its bit along.
 */
#include "standard/menu/club/EmblemMenuList.h"

#include "standard/ui/TextFormat.h"

namespace {

struct MenuRows {
    int32_t title;
    int32_t count;
    int32_t rows[6];
    // Bit k: row k is a swatch row.
    uint32_t swatches;
};

// The position in the table is the Menu value, so entries must keep the enum's order. Mask 0x6 is
// binary 110: rows 1 and 2 are swatches, row 0 is text.
constexpr MenuRows kMenuRows[EmblemMenuList::kMenus] = {
    {222, 4, {131, 132, 133, 134}, 0},
    {131, 5, {135, 137, 136, 138, 139}, 0},
    {135, 6, {140, 151, 152, 153, 154, 144}, 0},
    {136, 3, {140, 142, 143}, 0x6},
    {137, 3, {140, 142, 143}, 0x6},
    {138, 3, {140, 142, 143}, 0x6},
    {139, 3, {140, 142, 143}, 0x6},
    {144, 6, {145, 146, 147, 148, 149, 150}, 0x3F},
};

const MenuRows* Find(int32_t menu) {
    return menu >= 0 && menu < EmblemMenuList::kMenus ? &kMenuRows[menu] : nullptr;
}

}  // namespace

EmblemMenuList::EmblemMenuList(TaskBase* owner, int32_t id, CHeap* heap, int32_t menu)
    : TemplateMenuList(owner, id, heap), menu_(Find(menu) != nullptr ? menu : kTop) {}

int32_t EmblemMenuList::RowCount() const {
    return kMenuRows[menu_].count;
}

int32_t EmblemMenuList::TitleId(int32_t menu) {
    const MenuRows* m = Find(menu);
    return m != nullptr ? m->title : 0;
}

int32_t EmblemMenuList::RowId(int32_t menu, int32_t k) {
    const MenuRows* m = Find(menu);
    return m != nullptr && k >= 0 && k < m->count ? m->rows[k] : 0;
}

bool EmblemMenuList::IsSwatchRow(int32_t menu, int32_t k) {
    const MenuRows* m = Find(menu);
    return m != nullptr && k >= 0 && k < m->count && ((m->swatches >> k) & 1u) != 0;
}

void EmblemMenuList::BuildRows() {
    const MenuRows& m = kMenuRows[menu_];
    SetTitle(GetCommonText(m.title));
    for (int32_t k = 0; k < m.count; ++k) {
        if (IsSwatchRow(menu_, k)) {
            AddSwatchRow(GetCommonText(m.rows[k]));
        } else {
            AddTextRow(GetCommonText(m.rows[k]));
        }
    }
}
