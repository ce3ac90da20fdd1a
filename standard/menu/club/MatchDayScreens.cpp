/*
 * Two screens for match days: a two-row menu whose rows can be greyed, and a list of competitions
 * with a fixed end row. The list's pack is requested in AcquireResources, its two layouts are
 * opened in OnStart, and Build then assembles the list from the stored ids and header texts.
 * SetCompetitions and SetHeader work before or after that build, because they store their data
 * first and touch the parts only when these exist.
 */
#include "standard/menu/club/MatchDayScreens.h"

#include <cstdio>

#include "standard/sim/sim_records.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

// The common menus' answer when the player backs out.
constexpr int32_t kListCancel = 10;
// Pack 236's items: the list on layout item 2 (the frame's place 3, the rows 4..9, the scroll
// bar 12 on its track 15..16, the arrows 13 and 14); the parts' frame 35, row 38 (cursor 41 of
// item 63, text 42..43), end row 44 (cursor 47 of item 65, texts 48..53), arrow 54, bar 59 and
// knob 61.
constexpr int32_t kListItem = 2;
constexpr int32_t kListCancelAnswer = 2000;
constexpr int32_t kFramePlace = 3;
constexpr int32_t kFirstRow = 4;
constexpr int32_t kFrameItem = 35;
constexpr int32_t kRowItem = 38;
constexpr int32_t kEndItem = 44;
constexpr int32_t kEndTitle = 293;
constexpr int32_t kTextChars = 24;
// Byte offset into a competition record. SetHeader reads it as an unsigned count of thousands, so
// a byte of 25 gives 25000.
constexpr int32_t kEntryFeeByte = 34;

}  // namespace

// The row value is the inverse of the flag: 0 for an enabled row, 1 for a greyed one. Flags {0, 5}
// are stored as {0, 1} and give the rows the values 1 and 0.
void MatchDayMenuScreen::SetRowEnabled(const int32_t flags[2]) {
    for (int32_t r = 0; r < 2; ++r) {
        enabled_[r] = flags[r] != 0 ? 1 : 0;
        SetRowValue(r, enabled_[r] != 0 ? 0 : 1);
    }
}

// Applies the stored flags again once the rows have been built, so flags set earlier take effect.
void MatchDayMenuScreen::AfterBuild() {
    for (int32_t r = 0; r < 2; ++r) {
        SetRowValue(r, enabled_[r] != 0 ? 0 : 1);
    }
}

// Turns the common menu's cancel answer 10 into 3, which cannot be mistaken for row 0 or 1; other
// answers pass through unchanged.
int32_t MatchDayMenuScreen::GetDecidedIndex() {
    return decided == kListCancel ? kBackedOut : decided;
}

CompetitionEntryListScreen::~CompetitionEntryListScreen() {
    CompetitionEntryListScreen::ReleaseResources();
}

void CompetitionEntryListScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    AddResourceWait(pack_);
}

// The control goes first because Build gave it the addresses of the frame, end row and row parts.
// Clearing built_ makes SetHeader store its texts without touching the released end row.
void CompetitionEntryListScreen::ReleaseRows() {
    control.Release();
    frame_.Release();
    end_.Release();
    for (ListPart& r : rows_) {
        r.Release();
    }
    built_ = false;
}

// Goes in the reverse order of building: the parts made from layout items, then the layouts, then
// the pack they were opened in.
void CompetitionEntryListScreen::ReleaseResources() {
    ReleaseRows();
    layout_.Close();
    parts_.Close();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

void CompetitionEntryListScreen::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "promo_menu_layout", heap) ||
        !parts_.OpenIn(pack_, "promo_menu_parts", heap)) {
        std::fprintf(stderr, "competition list: pack %d lacks its layouts\n",
                     static_cast<int>(kPack));
    }
    Build();
}

// With 2 competitions the end row sits at item 4 + 2 = 6; with 6 or more it stays at item 10,
// below the six visible rows.
int32_t CompetitionEntryListScreen::EndRowItem() const {
    return kFirstRow + (count_ < kVisibleRows ? count_ : kVisibleRows);
}

// Clamps the count to 0..13 and zeroes the unused ids. Before the start the ids are only stored,
// and OnStart builds from them; afterwards the old rows must be released before Build creates them
// again.
void CompetitionEntryListScreen::SetCompetitions(const int32_t* ids, int32_t count) {
    count_ = count < 0 ? 0 : (count > kMaxRows ? kMaxRows : count);
    for (int32_t i = 0; i < kMaxRows; ++i) {
        ids_[i] = i < count_ ? ids[i] : 0;
    }
    if (state == kStarted) {
        HeapScope scope(heap);
        ReleaseRows();
        Build();
        // The rebuilt parts are new, so the screen's current layer is applied to them again.
        SetSortLayer(sortLayer);
    }
}

void CompetitionEntryListScreen::SetHeader(int32_t competition) {
    if (competition != 0) {
        const char16_t* name = SysMsgTable11Text(competition);
        size_t n = 0;
        // Stops at 31 characters to leave room for the terminator; a null name gives an empty
        // text.
        for (; name != nullptr && name[n] != 0 && n + 1 < 32; ++n) {
            header_[0][n] = name[n];
        }
        header_[0][n] = 0;
        const CompetitionMaster* record = sim_competition_master(competition);
        const uint8_t fee =
            record != nullptr ? reinterpret_cast<const uint8_t*>(record)[kEntryFeeByte] : 0;
        FormatMoneyOrNone(header_[1], 32, fee * 1000);
    } else {
        header_[0][0] = 0;
        FormatUnitWord31(header_[1], 32);
    }
    // Text box 0 holds the fixed title, so the name and fee are boxes 1 and 2. Before the build
    // the stored texts are enough, as Build passes them to the boxes.
    if (built_) {
        end_.SetText(1, header_[0]);
        end_.SetText(2, header_[1]);
    }
}

void CompetitionEntryListScreen::Build() {
    control.Create(layout_.Item(kListItem), layout_.Set(), &input, 0, kVisibleRows, kMaxRows, 1,
                   kListCancelAnswer, heap);
    control.SetCancelRow(kEndRow);
    for (int32_t i = 0; i < kVisibleRows; ++i) {
        control.AddRow(kFirstRow + i, 0, 0);
    }
    frame_.Create(parts_.Item(kFrameItem), parts_.Set(), heap);
    control.AddFixedPart(kFramePlace, &frame_, 0, 0);
    end_.Create(parts_.Item(kEndItem), parts_.Set(), heap);
    end_.SetCursorLayout(47, parts_.Item(65), parts_.Set());
    end_.AllocAttachSlots(3);
    end_.AllocTextBoxes(3);
    end_.AddTextBox(48, 49, SysMsgTable3Text(kEndTitle), 0, kTextChars, 0);
    end_.AddTextBox(50, 51, header_[0], 0, kTextChars, 0);
    end_.AddTextBox(52, 53, header_[1], 2, kTextChars, 0);
    // The end row answers kEndRow instead of an index, so it cannot collide with competition rows
    // 0..12.
    control.SetExtraRow(EndRowItem(), &end_, kEndRow, 0, 0);
    for (int32_t i = 0; i < count_; ++i) {
        ListPart& row = rows_[i];
        row.Create(parts_.Item(kRowItem), parts_.Set(), heap);
        row.SetCursorLayout(41, parts_.Item(63), parts_.Set());
        row.AllocAttachSlots(1);
        row.AllocTextBoxes(1);
        row.AddTextBox(42, 43, SysMsgTable11Text(ids_[i]), 0, kTextChars, 0);
        control.AttachRowPart(&row, 0);
    }
    // Up to six competitions fit on the screen, so the bar and arrows are created only from the
    // seventh on.
    if (count_ > kVisibleRows) {
        control.CreateScrollBar(12, parts_.Item(59), parts_.Set(), 15, 16, parts_.Item(61),
                                parts_.Set());
        control.CreateArrows(13, parts_.Item(54), parts_.Set(), 14, parts_.Item(54), parts_.Set());
    }
    built_ = true;
}
