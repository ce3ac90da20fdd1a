/*
 * Fills the finance and club result pages of the report from parameter records. Each screen takes
 * its parameters first; its OnStart then opens a layout set and a parts set, creates the control
 * and formats every value into a text box. Every box goes both to the control and to boxes_, which
 * keeps a readable copy of what is shown. Since the texts are made in OnStart, parameters set
 * later do not change boxes already added. BuildClubResultYear and SyushiDetailFrom prepare
 * parameters from the season data.
 */
#include "standard/menu/event/ReportScreens.h"

#include <cstring>

#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kLeft = 0;
constexpr int32_t kCentre = 1;
constexpr int32_t kRight = 2;
constexpr size_t kText = 72;

void Copy(char16_t* out, const char16_t* text) {
    size_t n = 0;
    if (text != nullptr) {
        // The text is cut to 71 characters so that the terminator fits in the 72 elements; a null
        // text becomes an empty one.
        for (; n + 1 < kText && text[n] != 0; ++n) {
            out[n] = text[n];
        }
    }
    out[n] = 0;
}

// "%d%s %d%s": year index + 1 with unit word 7, month index + 1 with unit word 8.
void FormatDate(char16_t* out, const ReportDate& d) {
    FormatCounts7And8(out, kText, d.year_index + 1, d.month + 1);
}

// A signed change with unit word 12: "+" before a positive count.
void FormatChange(char16_t* out, int32_t v) {
    FormatSignedCount12(out, kText, v);
}

bool OpenLayouts(ScreenLayoutPack& pack, const char* layout, const char* parts, CHeap* heap) {
    // The parts set is opened only after the layout set succeeded. If either fails, the calling
    // OnStart returns before it creates a control.
    return pack.Open(kLayout, layout, heap) && pack.Open(kParts, parts, heap);
}

}  // namespace

ReportDate ReportDateNow() {
    return sim_state().date;
}

int32_t BuildClubResultYear(ClubResultYearParams& p, ClubResultYearEntry* list) {
    const SeasonHistoryRecord* now = sim_history_record_ago(0);
    // The caller's list must have room for 24 entries. Clearing all of them leaves the unused tail
    // with competition 0, which ClubResultYearScreen::SetParams skips.
    std::memset(list, 0, sizeof(ClubResultYearEntry) * 24);
    p = ClubResultYearParams{};
    p.date = ReportDateNow();
    p.leagueKind = sim_own_club_division();
    const uint8_t* row = now->blocks[sim_league_kind_index(p.leagueKind)];
    // The three counts come from the bytes 2 and 3 together, then 5, then 4, so their order
    // differs from that of the row.
    p.counts[0] = row[2] + row[3];
    p.counts[1] = row[5];
    p.counts[2] = row[4];
    int32_t n = 0;
    for (int32_t id = 0; id < 24; ++id) {
        const uint8_t result = now->results[id][0];
        if (result == 0) {
            continue;
        }
        const int32_t parent = sim_competition_master(id)->linked_competition;
        // A competition is left out when the one it is linked to has a result of its own. For
        // example, one linked to 3 is listed only while results[3][0] is 0.
        const bool parentListed = parent > 0 && parent < 24 && now->results[parent][0] != 0;
        if (parent != 0 && parentListed) {
            continue;
        }
        list[n++] = ClubResultYearEntry{id, result, now->results[id][1], {}};
    }
    // The parameters only point at the caller's list, so it must outlive their use.
    p.entries = list;
    return n;
}

const char16_t* ReportClubName() {
    // This points into the live state and is no copy, so the text changes with the state.
    return reinterpret_cast<const char16_t*>(sim_state().own.club_name);
}

ReportTextBox* ReportTextBoxes::Add(int32_t a, int32_t b, int32_t align, int32_t chars,
                                    const char16_t* text) {
    // A full list drops the box and returns null; the boxes already held stay as they are.
    if (count_ >= kMax) {
        return nullptr;
    }
    ReportTextBox& box = boxes_[count_++];
    box.partA = a;
    box.partB = b;
    box.align = align;
    box.chars = chars;
    Copy(box.text, text);
    return &box;
}

const ReportTextBox* ReportTextBoxes::AtPart(int32_t partA) const {
    for (int32_t k = 0; k < count_; ++k) {
        if (boxes_[k].partA == partA) {
            return &boxes_[k];
        }
    }
    return nullptr;
}

SyushiDetailParams SyushiDetailFrom(const FinanceDetail& detail) {
    // Maps each amount to its source category. Categories 3 and 4 are left out and two pairs are
    // swapped, so amounts[12] comes from categories[15] and amounts[13] from categories[14].
    // RowAmount holds the inverse table, and the two must be changed together.
    static constexpr int32_t kOrder[20] = {0,  1,  2,  5,  6,  7,  8,  9,  10, 11,
                                           12, 13, 15, 14, 17, 16, 18, 19, 20, 21};
    SyushiDetailParams p{};
    for (int32_t i = 0; i < 20; ++i) {
        p.amounts[i] = detail.categories[kOrder[i]];
    }
    return p;
}

// --- first page

int32_t ReportTopScreen::Item(int32_t variant, int32_t k) {
    if (k < 0 || k >= 24) {
        return -1;
    }
    if (variant == 0) {
        return k;
    }
    // Other variants use a second run of items: 0 becomes 24, 2 becomes 26 and 23 becomes 47. Only
    // item 1 breaks the pattern and becomes 2.
    return k == 0 ? 24 : k == 1 ? 2 : 24 + k;
}

void ReportTopScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
}

void ReportTopScreen::Box(int32_t k, int32_t align, int32_t chars, const char16_t* text) {
    // A text box spans two neighbouring numbers, k and k + 1, each mapped to the variant's own
    // item.
    const int32_t a = Item(variant_, k);
    const int32_t b = Item(variant_, k + 1);
    boxes_.Add(a, b, align, chars, text);
    control.AddTextBox(a, b, text, align, chars);
}

void ReportTopScreen::OnStart() {
    HeapScope scope(heap);
    boxes_.Clear();
    if (!OpenLayouts(pack_, "top_layout", "top_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, Item(variant_, 0)), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), Item(variant_, 1));
    control.AllocAttachSlots(11);
    // Nine fixed boxes and up to two standings make the 11 allocated here.
    control.AllocTextBoxes(11);
    const ReportTopParams& p = params_;
    char16_t t[kText];
    Box(2, kLeft, 24, p.clubName);
    FormatDate(t, p.date);
    Box(22, kRight, 18, t);
    FormatMoney(t, kText, p.income);
    Box(4, kRight, 18, t);
    FormatMoney(t, kText, p.expenses);
    Box(6, kRight, 18, t);
    // The balance is a plain sum, so expenses reduce it only when they are stored as a negative
    // amount.
    FormatMoney(t, kText, p.income + p.expenses);
    Box(8, kRight, 18, t);
    FormatCountUnit12(t, kText, p.supporters);
    Box(10, kRight, 18, t);
    FormatChange(t, p.supporterChange);
    Box(12, kRight, 18, t);
    FormatCountUnit12(t, kText, p.attendance);
    Box(14, kRight, 18, t);
    // No change shows unit word 31 in the centre instead of a signed number at the right.
    if (p.attendanceChange == 0) {
        FormatUnitWord31(t, kText);
        Box(16, kCentre, 18, t);
    } else {
        FormatChange(t, p.attendanceChange);
        Box(16, kRight, 18, t);
    }
    // Each row holds the box item, the competition and the rank. A competition of 0 means no
    // standing, and its box is not made.
    const int32_t standings[2][3] = {{18, p.standing1, p.rank1}, {20, p.standing2, p.rank2}};
    for (const auto& s : standings) {
        if (s[1] == 0) {
            continue;
        }
        // "%s %d%s": the competition's name, the rank and unit word 13.
        char16_t rank[kText];
        FormatRank(rank, kText, s[2]);
        const char16_t* name = SysMsgTable11Text(s[1]);
        size_t n = 0;
        // The limit leaves room for the space and the terminator. A name of 70 characters or more
        // fills 0 to 69, the space takes 70 and the terminator 71, so no rank follows.
        for (; name != nullptr && name[n] != 0 && n + 2 < kText; ++n) {
            t[n] = name[n];
        }
        t[n++] = u' ';
        for (size_t i = 0; rank[i] != 0 && n + 1 < kText; ++i) {
            t[n++] = rank[i];
        }
        t[n] = 0;
        Box(s[0], kRight, 64, t);
    }
}

// --- summary

void SyushiSummaryScreen::ReleaseResources() {
    HeapScope scope(heap);
    // The control was given pointers to the cells, and both were built from the pack, so they are
    // released in this order.
    control.Release();
    for (ListPart& c : cells_) {
        c.Release();
    }
    pack_.Release(*this);
}

void SyushiSummaryScreen::SetParams(const SyushiSummaryParams* params) {
    params_ = *params;
    static constexpr float kNegative[4] = {152, 38, 38, 255};
    static constexpr float kOther[4] = {0, 0, 0, 255};
    // Only a balance below 0 gets the red colour; 0 counts as not negative and is black.
    const float* c = params_.balance < 0 ? kNegative : kOther;
    for (int32_t i = 0; i < 4; ++i) {
        colour_[i] = c[i];
    }
    balance_.SetColor(colour_);
}

void SyushiSummaryScreen::OnStart() {
    HeapScope scope(heap);
    boxes_.Clear();
    if (!OpenLayouts(pack_, "syushi_layout", "syushi_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 1, 0, kLeave, 3, heap, 1);
    control.CreateCursorFrame(pack_.Item(kLayout, 0), pack_.Set(kLayout), 43);
    control.AllocAttachSlots(20);
    // The 20 boxes are 11 labels, 8 group amounts and the balance, so a further row needs larger
    // counts here.
    control.AllocTextBoxes(20);
    // Each pair is the first part of the label's box and its text number in table 16.
    static constexpr int32_t kLabels[11][2] = {{3, 11},  {5, 12},  {7, 21},  {9, 36},
                                               {11, 16}, {13, 40}, {15, 41}, {17, 44},
                                               {19, 46}, {21, 51}, {23, 44}};
    for (const auto& l : kLabels) {
        const char16_t* text = SysMsgTable16Text(l[1]);
        boxes_.Add(l[0], l[0] + 1, kLeft, 18, text);
        control.AddTextBox(l[0], l[0] + 1, text, kLeft, 18);
    }
    control.AllocCells(kCells);
    for (int32_t k = 0; k < kCells; ++k) {
        cells_[k].Create(pack_.Item(kParts, 105), pack_.Set(kParts), heap);
        // The cells sit on the odd parts from 9 on, the same parts where the labels from the
        // fourth onwards begin.
        control.AddCell(k, 9 + 2 * k, &cells_[k], 43 + k, 0);
    }
    char16_t t[kText];
    for (int32_t g = 0; g < 8; ++g) {
        FormatMoney(t, kText, params_.groups[g]);
        // Group g takes the parts 25 + 2g and 26 + 2g: group 0 has 25 and 26, group 7 has 39 and
        // 40. The balance follows on 41 and 42.
        boxes_.Add(25 + 2 * g, 26 + 2 * g, kRight, 18, t);
        control.AddTextBox(25 + 2 * g, 26 + 2 * g, t, kRight, 18);
    }
    FormatMoney(t, kText, params_.balance);
    boxes_.Add(41, 42, kRight, 18, t);
    control.AddTextBox(41, 42, t, kRight, 18);
    if (control.Main() != nullptr) {
        // The modifier is the member that SetParams colours, attached to the first part of the
        // balance box.
        if (QlvPart* part = control.Main()->FindPartById(41)) {
            part->SetModifier(&balance_);
        }
    }
}

// --- breakdown pages

namespace {

// Both page tables are read by position: 0 is the page, 1 to 4 hold two heading boxes, 5 to 9 and
// 10 to 14 the first and second parts of the row labels, 15 to 19 and 20 to 24 those of the
// amounts. Row 1 of the short page thus has its label on 60 and 61 and its amount on 70 and 71.
constexpr int32_t kShortPage[25] = {51, 54, 55, 56, 57, 58, 60, 62, 64, 66, 59, 61, 63,
                                    65, 67, 68, 70, 72, 74, 76, 69, 71, 73, 75, 77};
constexpr int32_t kLongPage[25] = {78, 81, 82, 83, 84, 85,  87,  89, 91, 93,  86,  88, 90,
                                   92, 94, 95, 97, 99, 101, 103, 96, 98, 100, 102, 104};

}  // namespace

// The values are the page kind, row count, title text, label texts and categories. Places beyond
// the row count repeat the last used value, so all five hold a valid number.
const SyushiDetailScreen::Desc SyushiDetailScreen1::kDesc = {
    false, 3, 36, {37, 38, 39, 39, 39}, {0, 1, 2, 2, 2}};
const SyushiDetailScreen::Desc SyushiDetailScreen2::kDesc = {
    false, 2, 41, {42, 43, 43, 43, 43}, {5, 6, 6, 6, 6}};
const SyushiDetailScreen::Desc SyushiDetailScreen3::kDesc = {
    false, 2, 44, {45, 44, 44, 44, 44}, {7, 8, 8, 8, 8}};
const SyushiDetailScreen::Desc SyushiDetailScreen4::kDesc = {
    true, 5, 46, {45, 47, 48, 49, 50}, {9, 10, 11, 12, 13}};
const SyushiDetailScreen::Desc SyushiDetailScreen5::kDesc = {
    true, 4, 51, {52, 53, 54, 55, 55}, {15, 14, 17, 16, 16}};
const SyushiDetailScreen::Desc SyushiDetailScreen6::kDesc = {
    true, 4, 44, {56, 57, 58, 44, 44}, {18, 19, 20, 21, 21}};

int32_t SyushiDetailScreen::RowLabel(int32_t i) const {
    return desc_.labels[Clamped(i)];
}

int32_t SyushiDetailScreen::RowAmount(int32_t i) const {
    // Inverse of the order in SyushiDetailFrom: category 15 reads amounts[12], which was filled
    // from categories[15]. The categories 3 and 4 have no amount and give 0.
    static constexpr int32_t kIndex[22] = {0, 1,  2,  -1, -1, 3,  4,  5,  6,  7,  8,
                                           9, 10, 11, 13, 12, 15, 14, 16, 17, 18, 19};
    const int32_t k = kIndex[desc_.categories[Clamped(i)]];
    return k >= 0 ? params_.amounts[k] : 0;
}

void SyushiDetailScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
}

void SyushiDetailScreen::OnStart() {
    HeapScope scope(heap);
    boxes_.Clear();
    if (!OpenLayouts(pack_, "syushi_layout", "syushi_parts", heap)) {
        return;
    }
    const int32_t* t = desc_.longPage ? kLongPage : kShortPage;
    control.Create(pack_.Item(kParts, t[0]), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 2), pack_.Set(kLayout), 3);
    // Two headings and a label and amount for each row make 12 boxes at five rows, the largest
    // count the page tables can hold.
    control.AllocAttachSlots(12);
    control.AllocTextBoxes(12);
    const auto add = [&](int32_t a, int32_t b, int32_t align, int32_t chars, const char16_t* s) {
        boxes_.Add(a, b, align, chars, s);
        control.AddTextBox(a, b, s, align, chars);
    };
    add(t[1], t[2], kLeft, 8, SysMsgTable16Text(22));
    add(t[3], t[4], kLeft, 18, SysMsgTable16Text(desc_.title));
    char16_t money[kText];
    for (int32_t i = 0; i < desc_.rows; ++i) {
        add(t[5 + i], t[10 + i], kLeft, 18, SysMsgTable16Text(RowLabel(i)));
        FormatMoney(money, kText, RowAmount(i));
        add(t[15 + i], t[20 + i], kRight, 18, money);
    }
}

// --- club results

int32_t ClubResultScreenBase::CountOf(int32_t competition) {
    // Only competitions 1 and 2 get a count; the 0 of the others makes OnStart show unit word 31.
    return competition == 1 || competition == 2 ? sim_month_record_attendance() : 0;
}

int32_t ClubResultScreenBase::KindOf(int32_t competition) {
    return sim_competition_master(competition)->format;
}

void ClubResultScreen::SetParams(const ClubResultParams* params) {
    leagueKind_ = params->leagueKind;
    date_ = params->date;
    const MonthFinanceBlock& b = params->block;
    counts_[0] = b.counts[0];
    // The second and third counts change places on the way from the month's block to the screen.
    counts_[1] = b.counts[2];
    counts_[2] = b.counts[1];
    rowCount_ = 0;
    for (const MonthMatchEntry& e : b.entries) {
        if (e.competition == 0) {
            continue;
        }
        ClubResultRow& r = rows_[rowCount_++];
        r.competition = e.competition;
        r.kind = KindOf(e.competition);
        r.stage = e.stage;
        // The extra value depends on the kind: 3 takes value3, 4 takes value4 and any other kind
        // has none.
        r.extra = r.kind == 3 ? e.value3 : r.kind == 4 ? e.value4 : 0;
        r.count = CountOf(e.competition);
    }
}

void ClubResultYearScreen::SetParams(const ClubResultYearParams* params) {
    leagueKind_ = params->leagueKind;
    date_ = params->date;
    for (int32_t i = 0; i < 3; ++i) {
        counts_[i] = params->counts[i];
    }
    rowCount_ = 0;
    // Without a list the page keeps its date, league and counts but has no rows.
    if (params->entries == nullptr) {
        return;
    }
    // No length comes with the list, so it must hold at least kRowsShown entries. Entries with a
    // competition outside 1 to 23 are skipped and the remaining rows close up.
    for (int32_t i = 0; i < kRowsShown; ++i) {
        const ClubResultYearEntry& e = params->entries[i];
        if (e.competition <= 0 || e.competition >= 24) {
            continue;
        }
        ClubResultRow& r = rows_[rowCount_++];
        r.competition = e.competition;
        r.kind = KindOf(e.competition);
        r.stage = e.stage;
        r.extra = r.kind == 4 ? e.extra : 0;
        r.count = CountOf(e.competition);
    }
}

void ClubResultScreenBase::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
}

void ClubResultScreenBase::OnStart() {
    HeapScope scope(heap);
    boxes_.Clear();
    if (!OpenLayouts(pack_, "clubres_layout", "clubres_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), childPart_);
    control.AllocAttachSlots(boxCount_);
    control.AllocTextBoxes(boxCount_);
    const auto add = [&](int32_t a, int32_t align, int32_t chars, const char16_t* s) {
        boxes_.Add(a, a + 1, align, chars, s);
        control.AddTextBox(a, a + 1, s, align, chars);
    };
    char16_t t[kText];
    FormatDate(t, date_);
    add(2, kRight, 18, t);
    add(4, kLeft, 26, SysMsgTable11Text(leagueKind_));
    for (int32_t i = 0; i < 3; ++i) {
        FormatInt(t, kText, counts_[i]);
        add(6 + 2 * i, kCentre, 8, t);
    }
    const int32_t shown = rowCount_ < kRowsShown ? rowCount_ : kRowsShown;
    for (int32_t i = 0; i < shown; ++i) {
        const ClubResultRow& r = rows_[i];
        // The date, league and three counts use the parts 2 to 11. Each row then takes six parts,
        // three boxes of two: row 0 starts at 12 and row 1 at 18.
        const int32_t at = 12 + 6 * i;
        add(at, kLeft, 26, SysMsgTable11Text(r.competition));
        FormatStage(t, kText, r.kind, r.stage, r.extra);
        add(at + 2, kCentre, 18, t);
        if (r.count > 0) {
            FormatCountUnit12(t, kText, r.count);
        } else {
            FormatUnitWord31(t, kText);
        }
        add(at + 4, kCentre, 8, t);
    }
}
