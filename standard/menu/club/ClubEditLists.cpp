/*
 * Supplies the rows of the name menu and of the three place lists, nearly all from text file 417.
 * One pick list class serves regions, prefectures and towns, and its kind selects the header, the
 * row count and the text table. The two fill methods store ids and count first and call Refill
 * last, so RowText and IdAt already answer for the new contents.
 */
#include "standard/menu/club/ClubEditLists.h"

#include "standard/sim/sim_ids.h"
#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kTextFile = 417;
constexpr int32_t kMenuTable = 6;
constexpr int32_t kRegionTable = 0;
constexpr int32_t kTownTable = 3;
constexpr int32_t kPrefectureSlots = 48;

const char16_t* OrBlank(const char16_t* text) {
    return text != nullptr ? text : u"";
}

}  // namespace

void ClubNameMenuList::AcquireResources() {
    TemplateMenuList::AcquireResources();
    texts_.Acquire(*this, kTextFile);
}

void ClubNameMenuList::ReleaseResources() {
    TemplateMenuList::ReleaseResources();
    texts_.Release(*this);
}

void ClubNameMenuList::BuildRows() {
    SetTitle(OrBlank(texts_.Text(kMenuTable, 309)));
    // Five ids, 303 to 307, which must agree with the fixed RowCount of 5.
    for (int32_t id = 303; id <= 307; ++id) {
        AddTextRow(OrBlank(texts_.Text(kMenuTable, id)));
    }
}

// Lists other than the region list start with 110 rows whose ids are 0; these read as blank until
// a fill method runs.
ClubPlacePickList::ClubPlacePickList(TaskBase* owner, int32_t id, CHeap* heap, int32_t kind)
    : TemplatePickList(owner, id, heap), kind_(kind), count_(kind == kRegion ? 6 : 110) {}

void ClubPlacePickList::AcquireResources() {
    TemplatePickList::AcquireResources();
    texts_.Acquire(*this, kTextFile);
}

void ClubPlacePickList::ReleaseResources() {
    TemplatePickList::ReleaseResources();
    texts_.Release(*this);
}

const char16_t* ClubPlacePickList::HeaderText() const {
    // Region, prefecture and town take texts 300, 301 and 302.
    return OrBlank(texts_.Text(kMenuTable, 300 + kind_));
}

const char16_t* ClubPlacePickList::RowText(int32_t row) const {
    if (kind_ == kRegion) {
        // Rows count from 0 and the region texts from 1, so row 0 shows text 1.
        return OrBlank(texts_.Text(kRegionTable, row + 1));
    }
    const int32_t id = IdAt(row);
    // Catches both the -1 of a row outside the list and the 0 of an unfilled one.
    if (id <= 0) {
        return u"";
    }
    return kind_ == kPrefecture ? OrBlank(SysMsgTable13Text(id))
                                : OrBlank(texts_.Text(kTownTable, id));
}

void ClubPlacePickList::FillPrefectures(int32_t region) {
    int32_t out[kPrefectureSlots] = {};
    count_ = sim_areas_of_region(out, region);
    for (int32_t i = 0; i < count_; ++i) {
        ids_[i] = out[i];
    }
    Refill(true);
}

void ClubPlacePickList::FillTowns(int32_t prefecture) {
    int n = 0;
    int32_t* list = nullptr;
    sim_town_list_begin();
    sim_town_list_of_region(&n, &list, prefecture);
    // A negative count becomes an empty list, and a long one is cut to the rows the list can hold.
    count_ = n < 0 ? 0 : (n > TemplatePickList::kMaxRows ? TemplatePickList::kMaxRows : n);
    for (int32_t i = 0; i < count_; ++i) {
        ids_[i] = list != nullptr ? list[i] : 0;
    }
    // The ids are copied out before the town list is ended, so nothing here reads it afterwards.
    sim_town_list_end();
    Refill(false);
}
