/*
 * Builds the menus and frames of the records area. The top menu dims the cells the cursor is not
 * on: Update sets a flag in dims_ and the modifiers bound in OnStart apply it when the parts are
 * drawn. The category popups translate a list index into a ranking category through a fixed table
 * chosen by member_. The frames share one class and differ only in the description they pass to
 * it.
 */
#include "standard/menu/info/RecordMenuScreens.h"

#include "standard/core/MemoryManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;

// The two arrays run in parallel and only the first count places hold data. The rest are zero,
// which is also a real category, so an index must be checked against count before it is used.
struct CategoryTable {
    int32_t count;
    int32_t texts[5];
    int32_t categories[5];
};
constexpr CategoryTable kCategories[4] = {
    {5, {252, 253, 254, 255, 256}, {0, 1, 2, 3, 4}},
    {3, {257, 258, 259}, {5, 6, 7}},
    {3, {260, 261, 262}, {8, 9, 10}},
    {2, {263, 264}, {11, 12}},
};

// Members count from 1; a number outside 1 to 4 falls back to the first table instead of reading
// past the array.
const CategoryTable& TableOf(int32_t member) {
    return kCategories[(member < 1 || member > 4 ? 1 : member) - 1];
}

}  // namespace

// Scales red, green and blue with integer division, which rounds down. An inactive 0xFF804020
// becomes 0xB45A2D20: 255 gives 180, 128 gives 90, 64 gives 45, and the low alpha byte 0x20 stays.
uint32_t PartDimModifier::Dimmed(uint32_t rgba, int32_t active) {
    if (active != 0) {
        return rgba;
    }
    uint32_t out = rgba & 0xFFu;
    for (int32_t shift : {24, 16, 8}) {
        const uint32_t c = (rgba >> shift) & 0xFFu;
        out |= (c * 180u / 255u) << shift;
    }
    return out;
}

void PartDimModifier::Apply(QlvPart* part) {
    const uint32_t c = Dimmed(part->GetColour(), active);
    // The property takes four floats in the range 0 to 255, not 0 to 1.
    const float rgba[4] = {static_cast<float>(c >> 24), static_cast<float>((c >> 16) & 0xFF),
                           static_cast<float>((c >> 8) & 0xFF), static_cast<float>(c & 0xFF)};
    part->SetColourProperty(QlvPart::kColour, rgba);
}

// --- top menu

void RecordTopScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
}

void RecordTopScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayout, "top_layout", heap) || !pack_.Open(kParts, "top_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, kGridDirections, 0,
                   kRecordCancel, 2, heap, 2);
    control.CreateCursorFrame(pack_.Item(kLayout, 0), pack_.Set(kLayout), 0);
    control.AllocCells(4);
    for (int32_t i = 0; i < 4; ++i) {
        control.AddCell(i, 2 + i, nullptr, 6, 0);
    }
    static const char* const kCast[4] = {"Cast_0016", "Cast_0017", "Cast_0018", "Cast_0019"};
    // The parts are given pointers into dims_, so Update can change the look through the active
    // flags alone, without touching the parts again.
    if (DrawObjectQlvBase* main = const_cast<DrawObjectQlvBase*>(control.Main())) {
        for (int32_t i = 0; i < 4; ++i) {
            main->SetPartModifierByName(kCast[i], &dims_[i]);
        }
    }
}

void RecordTopScreen::Update() {
    // The base class runs first so that the cursor read below already reflects this frame's input.
    MenuGridScreen::Update();
    const int32_t cursor = control.GetCursor();
    for (int32_t i = 0; i < 4; ++i) {
        dims_[i].active = i == cursor ? 1 : 0;
    }
}

// --- category popups

RankingCategoryList::RankingCategoryList(TaskBase* owner, int32_t id, CHeap* heap, int32_t member)
    : CmnMenuList(owner, id, heap), member_(member) {}

void RankingCategoryList::OnStart() {
    const CategoryTable& t = TableOf(member_);
    // A list that already has entries is left as it is, so a second start does not add them twice.
    if (EntryCount() == 0) {
        for (int32_t i = 0; i < t.count; ++i) {
            AddEntry({t.texts[i], 0});
        }
    }
    CmnMenuList::OnStart();
}

// In the popup of member 2, index 1 gives category 6, while index 3 lies past its three entries
// and gives kRecordCancel. A negative index is returned unchanged so that callers can still tell
// that nothing is chosen.
int32_t RankingCategoryList::CategoryOf(int32_t index) const {
    if (index < 0) {
        return index;
    }
    const CategoryTable& t = TableOf(member_);
    if (index > 5 || index >= t.count) {
        return kRecordCancel;
    }
    return t.categories[index];
}

int32_t RankingCategoryList::GetDecidedIndex() {
    return CategoryOf(decided);
}

int32_t RankingCategoryList::GetCursor() {
    // A negative lastCursor means there is no cursor position to report, so the decided entry
    // answers instead.
    return lastCursor < 0 ? CategoryOf(decided) : CategoryOf(lastCursor);
}

// --- frames

void RecordFrameScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
}

void RecordFrameScreen::OnStart() {
    HeapScope scope(heap);
    // The names and item numbers all come from desc_; if either form cannot be opened, the control
    // is not created.
    if (!pack_.Open(kParts, desc_.parts, heap) || !pack_.Open(kLayout, desc_.layout, heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, desc_.viewItem), pack_.Set(kParts), Input(), 0, 0, heap);
    if (desc_.layoutItem >= 0) {
        control.CreatePartsInstance(pack_.Item(kLayout, desc_.layoutItem), pack_.Set(kLayout),
                                    desc_.child);
    }
}
