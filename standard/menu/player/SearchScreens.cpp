/*
 * Builds the grids of the player search, its popups for choices, positions, age and area, and the
 * keyword list. The grid screens share one base: AcquireResources takes the pack and, if wanted,
 * the keyword file; OnStart opens the layouts, calls CreateGrid, then adds cells and panels;
 * ReleaseResources undoes this. Setters store their state first and draw it only once the parts
 * exist, so they may be called before the start, and OnStart ends by drawing what was stored. The
 * keyword list follows the same pattern on its own list control.
 */
#include "standard/menu/player/SearchScreens.h"

#include <cstdio>

#include "standard/app/MenuTextFile.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCursor = 2;
constexpr int32_t kFontSize = 18;
constexpr int32_t kCentred = 1;
constexpr int32_t kTextUnits = 18;
constexpr int32_t kClearText = 55;
constexpr int32_t kNations = 125;
constexpr int32_t kCellItem = 236;
constexpr int32_t kWideCellItem = 237;
constexpr int32_t kPositionCellItem = 238;
constexpr int32_t kConditionCellItem = 239;
constexpr int32_t kPositionsPanel = 186;

// File 427 taken for the screen and waited for, once.
void AcquireKeywords(MenuScreen& screen, FileBase*& texts) {
    // A file already held is not taken again, so repeated calls stay balanced with the single
    // release in ReleaseKeywords.
    if (texts == nullptr && screen.owner != nullptr) {
        HeapScope scope(screen.heap);
        texts = ScreenAcquireFile(screen.owner, SearchGridScreen::kKeywordFile, screen.heap);
        if (texts != nullptr) {
            screen.AddResourceWait(texts);
        }
    }
}

void ReleaseKeywords(MenuScreen& screen, FileBase*& texts) {
    if (texts != nullptr && screen.owner != nullptr) {
        ScreenReleaseResource(screen.owner, texts);
    }
    // Cleared even without an owner, so a second release does nothing and a later acquire can load
    // the file again.
    texts = nullptr;
}

const char16_t* KeywordName(FileBase* texts, int32_t keyword) {
    const MessageTable table = PackMessageTable(texts, 0);
    return MessageTable::GetText(&table, keyword, nullptr);
}

}  // namespace

// ---- SearchGridScreen ----

void SearchGridScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    if (wantsTexts_) {
        AcquireKeywords(*this, texts_);
    }
}

void SearchGridScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // The destructors may run this after an earlier release, and OnStart may have stopped before
    // building; built_ keeps the parts from being released in either case. The control goes first
    // because it was given pointers to the parts, and the pack goes last because the parts were
    // created from its items.
    if (built_) {
        for (ListPart& c : cells_) {
            c.Release();
        }
        ReleaseParts();
        built_ = false;
    }
    pack_.Release(*this);
    ReleaseKeywords(*this, texts_);
}

// On false the caller returns from OnStart before CreateGrid, so built_ stays false and the later
// drawing and part release are skipped.
bool SearchGridScreen::OpenLayouts() {
    if (!pack_.Open(kLayout, "search_layout", heap) || !pack_.Open(kParts, "search_parts", heap)) {
        std::fprintf(stderr, "search screens: pack %d lacks its layouts\n",
                     static_cast<int>(kPack));
        return false;
    }
    return true;
}

void SearchGridScreen::CreateGrid(int32_t grid, uint32_t options, int32_t cursor, int32_t cancel,
                                  int32_t mode, int32_t cursorItem, int32_t cells, int32_t texts,
                                  int32_t columns) {
    control.Create(PartsItem(grid), PartsSet(), Input(), options, mode, cursor, cancel, 0, heap,
                   columns);
    control.CreateCursorFrame(pack_.Item(kLayout, 0), pack_.Set(kLayout), cursorItem);
    control.AllocAttachSlots(cells);
    control.AllocTextBoxes(texts);
    control.AllocCells(cells);
    // From here on ReleaseResources also releases the cells and calls ReleaseParts. Screens whose
    // Show tests built_ must create their panels before calling it.
    built_ = true;
}

void SearchGridScreen::AddTextCell(int32_t index, int32_t text, int32_t textId, int32_t cellPart,
                                   int32_t framePart, int32_t cellItem) {
    // A negative text place makes a cell without a text box, as the position cells and line
    // headers need; textId is then ignored.
    if (text >= 0) {
        control.AddTextBox(text, text + 1, SysMsgTable3Text(textId), kCentred, kTextUnits);
        control.SetTextBoxFontSize(index, kFontSize);
    }
    cells_[index].Create(PartsItem(cellItem), PartsSet(), heap);
    control.AddCell(index, cellPart, &cells_[index], framePart, 0);
}

const char16_t* SearchGridScreen::KeywordText(int32_t keyword) const {
    return KeywordName(texts_, keyword);
}

void SearchGridScreen::AddConditionPanel(PanelPart& p, int32_t item, int32_t textA, int32_t place) {
    // The positions panel is told apart by its item number alone. It gets 13 marks in place of a
    // text box, on places 190 to 202.
    const bool marks = item == kPositionsPanel;
    p.Create(PartsItem(item), PartsSet(), heap);
    p.AllocAttachSlots(marks ? 13 : 1);
    if (textA >= 0) {
        p.AllocTextBoxes(1);
        // Left empty here and filled later through SetText(0, ...), so a panel with a text place
        // has exactly one text box, at index 0.
        p.AddEmptyTextBox(textA, textA + 1, 0, kTextUnits, kFontSize);
    }
    if (marks) {
        p.AllocSubParts(13);
        // Marks are added in position order, because PlaySubPartAnimation is later called with the
        // position as the sub part index.
        for (int32_t q = 0; q < 13; ++q) {
            p.AddSubPart(190 + q, PartsItem(227), PartsSet());
        }
    }
    control.AddFixedPart(place, &p);
}

// ---- SearchConditionScreen ----

SearchConditionScreen::SearchConditionScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : SearchGridScreen(owner, id, heap) {
    // The keyword panel shows a name from the keyword file, so AcquireResources must find this
    // set.
    wantsTexts_ = true;
}

void SearchConditionScreen::ReleaseParts() {
    for (PanelPart& p : panels_) {
        p.Release();
    }
}

void SearchConditionScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    static constexpr int32_t kTexts[8] = {33, 34, 35, 36, 37, 39, 41, 42};
    CreateGrid(0, 0, 0, kCancel, 1, 1, 8, 8);
    control.AllocFixedParts(kRows);
    for (int32_t i = 0; i < 8; ++i) {
        // Each text takes two consecutive items, hence the step of 2: cell 0 uses 10 and 11 with
        // frame 2, cell 7 uses 24 and 25 with frame 9.
        AddTextCell(i, 10 + 2 * i, kTexts[i], 10 + 2 * i, 2 + i, kConditionCellItem);
    }
    // Row panels: first item, text items (-1: none), place.
    struct Row {
        int32_t item, textA, place;
    };
    // The rows are in the order of shown_, so Show can address panels_ and shown_ with the same
    // index.
    static constexpr Row kPanels[kRows] = {{180, 184, 26}, {186, -1, 27},  {203, -1, 28},
                                           {209, 213, 29}, {215, 219, 30}, {221, 225, 31}};
    for (int32_t r = 0; r < kRows; ++r) {
        AddConditionPanel(panels_[r], kPanels[r].item, kPanels[r].textA, kPanels[r].place);
    }
    Show();
}

void SearchConditionScreen::ShowConditions(const SearchConditions& conditions) {
    conditions_ = conditions;
    Show();
}

void SearchConditionScreen::Show() {
    const SearchConditions& c = conditions_;
    auto on = [&](uint32_t flag) { return (c.flags & flag) != 0; };
    shown_[0] = on(kSearchName) ? 181 : 182;
    shown_[1] = on(kSearchPositions) ? 187 : 188;
    for (int32_t p = 0; p < 13; ++p) {
        // Bit p of the mask lights mark p. With positions 3, marks 0 and 1 get 228 and the rest
        // 229; 0 means the condition is off and the loop below plays nothing.
        positionShown_[p] = on(kSearchPositions) ? ((c.positions >> p) & 1 ? 228 : 229) : 0;
    }
    // Class 0 and any value other than 1 or 2 show 204; 207 stands for the condition being off.
    shown_[2] = !on(kSearchAgeClass) ? 207 : (c.ageClass == 1 ? 205 : c.ageClass == 2 ? 206 : 204);
    shown_[3] = on(kSearchArea) ? 210 : 211;
    shown_[4] = on(kSearchNation) ? 216 : 217;
    shown_[5] = on(kSearchKeyword) ? 222 : 223;
    if (!built_) {
        return;
    }
    for (int32_t r = 0; r < kRows; ++r) {
        panels_[r].PlayAnimation(shown_[r]);
    }
    for (int32_t p = 0; p < 13 && on(kSearchPositions); ++p) {
        panels_[1].PlaySubPartAnimation(p, positionShown_[p]);
    }
    char16_t name[18] = {};
    // At most 17 characters are copied into the zeroed buffer of 18, so the name stays terminated
    // even when the source has no zero among them.
    for (int32_t i = 0; i < 17 && c.name[i] != 0; ++i) {
        name[i] = static_cast<char16_t>(c.name[i]);
    }
    panels_[0].SetText(0, name);
    panels_[3].SetText(0, SysMsgTable3Text(c.area >= 1 && c.area <= 4 ? 57 + c.area : 57));
    // A nation above 125 shows text 125, which bounds the lookup from above.
    panels_[4].SetText(0, SysMsgTable0Text(c.nation > kNations ? kNations : c.nation));
    panels_[5].SetText(0, KeywordName(texts_, c.keyword));
}

// ---- SearchChoicePopup ----

void SearchChoicePopup::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    CreateGrid(items_.grid, 32, 0, kCancel, 1, cursorItem_, 2, 2);
    AddTextCell(0, items_.text1a, firstText_, items_.cell1, items_.cell1, kCellItem);
    // The second cell is the clear choice whichever popup this is; only the first text and the
    // items vary.
    AddTextCell(1, items_.text2a, kClearText, items_.cell2, items_.cell2, kCellItem);
}

// ---- SearchPositionPopup ----

namespace {

// Per cell: kind 0 skipped, 1 a position, 2 a line header, 3 OK, 4 clear; the position (or
// the header's first of three); the cell and frame items.
struct PositionCell {
    int32_t kind, position, cellItem, frameItem;
};
// Positions of each line in the order their cells stand after the line's header. Confirm uses a
// header's position field as the index into this table.
constexpr int32_t kLines[4][3] = {{10, 12, 11}, {7, 9, 8}, {4, 6, 5}, {1, 3, 2}};
// The grid has four columns, so each of the first four rows is a header and its three positions,
// and position 0 stands alone at cell 18. OK and clear must stay at cells 22 and 23, since
// scout_order::ApplyPopup compares the decision with those numbers.
constexpr PositionCell kPositionCells[SearchPositionPopup::kCells] = {
    {2, 0, 80, 97}, {1, 10, 77, 94}, {1, 12, 79, 96}, {1, 11, 78, 95}, {2, 1, 81, 98},
    {1, 7, 74, 91}, {1, 9, 76, 93},  {1, 8, 75, 92},  {2, 2, 82, 99},  {1, 4, 71, 88},
    {1, 6, 73, 90}, {1, 5, 72, 89},  {2, 3, 83, 100}, {1, 1, 68, 85},  {1, 3, 70, 87},
    {1, 2, 69, 86}, {0, 0, 0, 0},    {0, 0, 0, 0},    {1, 0, 67, 84},  {0, 0, 0, 0},
    {0, 0, 0, 0},   {0, 0, 0, 0},    {3, 0, 65, 65},  {4, 0, 66, 66}};
constexpr int32_t kToggleOn = 231;
constexpr int32_t kToggleOff = 232;

}  // namespace

int32_t SearchPositionPopup::GetMask() const {
    int32_t mask = 0;
    for (int32_t p = 0; p < kPositions; ++p) {
        mask |= toggles_[p] != 0 ? 1 << p : 0;
    }
    return mask;
}

void SearchPositionPopup::SetMask(int32_t mask) {
    for (int32_t p = 0; p < kPositions; ++p) {
        // Only the lowest kPositions bits are read; higher ones are dropped and do not come back
        // from GetMask.
        toggles_[p] = (mask >> p) & 1;
    }
    ShowToggles();
}

void SearchPositionPopup::ShowToggle(int32_t position) {
    // Toggles may be set before the panels exist or after their release; the state is then only
    // stored, and OnStart shows it.
    if (panelsMade_) {
        panels_[position].PlayAnimation(toggles_[position] != 0 ? kToggleOn : kToggleOff);
    }
}

// True means the popup's decision may pass: cancel, OK or clear. Position and header cells change
// the toggles and return false. Clear leaves the toggles alone, so the caller has to act on the
// decision.
bool SearchPositionPopup::Confirm(int32_t cell) {
    if (cell == kCancel) {
        return true;
    }
    if (cell < 0 || cell >= kCells) {
        return false;
    }
    const PositionCell& c = kPositionCells[cell];
    if (c.kind == 1) {
        toggles_[c.position] = toggles_[c.position] != 0 ? 0 : 1;
        ShowToggle(c.position);
    } else if (c.kind == 2) {
        const int32_t* line = kLines[c.position];
        // A header switches its line off only when all three are on. With 10 and 12 on and 11 off,
        // header cell 0 turns 11 on as well; pressing it again turns all three off.
        const bool allOn =
            toggles_[line[0]] != 0 && toggles_[line[1]] != 0 && toggles_[line[2]] != 0;
        for (int32_t k = 0; k < 3; ++k) {
            toggles_[line[k]] = allOn ? 0 : 1;
            ShowToggle(line[k]);
        }
    }
    return c.kind == 3 || c.kind == 4;
}

void SearchPositionPopup::ShowToggles() {
    for (int32_t p = 0; p < kPositions; ++p) {
        ShowToggle(p);
    }
}

int32_t SearchPositionPopup::AfterUpdate() {
    // Replays the toggle animations once, in the first update after Open or a decision, then waits
    // for the next request.
    if (reshow_) {
        ShowToggles();
        reshow_ = false;
    }
    return 0;
}

void SearchPositionPopup::Open() {
    SearchGridScreen::Open();
    reshow_ = true;
}

int32_t SearchPositionPopup::ConfirmDecision(int32_t cell) {
    // Set before the outcome is known, so the toggles are replayed whether the popup closes or
    // stays open.
    reshow_ = true;
    if (Confirm(cell)) {
        return 1;
    }
    // The grid stays open: the press that toggled is given back.
    if (PadInput* in = Input()) {
        in->Unlock();
    }
    return 0;
}

void SearchPositionPopup::ReleaseParts() {
    for (PanelPart& p : panels_) {
        p.Release();
    }
    // Stops ShowToggle from playing on released panels if SetMask is called afterwards.
    panelsMade_ = false;
}

void SearchPositionPopup::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    CreateGrid(63, 32, 2, kCancel, 4, 4, kCells, 2, 4);
    control.AllocFixedParts(kPositions);
    for (int32_t i = 0; i < kCells; ++i) {
        const PositionCell& c = kPositionCells[i];
        if (c.kind == 0) {
            // Empty places still take an index, which keeps the table index equal to the grid cell
            // that Confirm receives.
            control.AddDisabledCell(i);
        } else if (c.kind == 1) {
            // The toggle's panel is a fixed part on the cell: the cell states do not replay it.
            PanelPart& p = panels_[c.position];
            p.Create(PartsItem(230), PartsSet(), heap);
            AddTextCell(i, -1, 0, c.cellItem, c.frameItem, kPositionCellItem);
            control.AddFixedPart(c.cellItem, &p);
        } else if (c.kind == 2) {
            AddTextCell(i, -1, 0, c.cellItem, c.frameItem, kPositionCellItem);
        } else {
            AddTextCell(i, c.kind == 3 ? 101 : 103, c.kind == 3 ? 1 : kClearText, c.cellItem,
                        c.frameItem, kWideCellItem);
        }
    }
    // Has to precede ShowToggles, which would otherwise play nothing and leave a mask set before
    // the start unseen.
    panelsMade_ = true;
    ShowToggles();
}

// ---- SearchAgePopup ----

void SearchAgePopup::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    // Cell order is the meaning of the cursor: 0 to 2 are the age classes and 3 is clear, as
    // scout_order::ApplyPopup and PresetsOf expect.
    static constexpr int32_t kTexts[4] = {44, 45, 46, kClearText};
    CreateGrid(105, 32, 0, kCancel, 1, 5, 4, 4);
    for (int32_t i = 0; i < 4; ++i) {
        AddTextCell(i, 111 + 2 * i, kTexts[i], 107 + i, 107 + i, i < 3 ? kCellItem : kWideCellItem);
    }
}

// ---- SearchAreaPopup ----

bool SearchAreaPopup::Lit(int32_t area, int32_t cell) {
    const int32_t row = cell / 5;
    const int32_t col = cell % 5;
    switch (area) {
        case 0:
            return row == 0 || (row == 1 && col >= 1 && col <= 3);
        case 1:
            return row == 4 || (row == 3 && col >= 1 && col <= 3);
        case 2:
            return col == 0 || (col == 1 && row >= 1 && row <= 3);
        case 3:
            return col == 4 || (col == 3 && row >= 1 && row <= 3);
        case 4:
            return row >= 1 && row <= 3 && col >= 1 && col <= 3;
        default:
            return false;
    }
}

void SearchAreaPopup::ReleaseParts() {
    for (PanelPart& p : map_) {
        p.Release();
    }
    mapMade_ = false;
}

void SearchAreaPopup::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    CreateGrid(119, 32, 0, kCancel, 2, 6, 6, 6);
    for (int32_t i = 0; i < 6; ++i) {
        AddTextCell(i, 127 + 2 * i, i < 5 ? 47 + i : kClearText, 121 + i, 121 + i, kWideCellItem);
    }
    control.AllocFixedParts(kMapCells);
    for (int32_t m = 0; m < kMapCells; ++m) {
        map_[m].Create(PartsItem(233), PartsSet(), heap);
        control.AddFixedPart(139 + m, &map_[m]);
    }
    // ShowMap plays on the panels only once this is set, so it comes after the last one is created
    // and before the first display.
    mapMade_ = true;
    ShowMap(control.GetCursor());
}

void SearchAreaPopup::SetCursor(int32_t index) {
    SearchGridScreen::SetCursor(index);
    // Redraws the map on each cursor change made through this method, so the lit cells match the
    // area under the cursor.
    ShowMap(index);
}

void SearchAreaPopup::ShowMap(int32_t area) {
    for (int32_t m = 0; m < kMapCells; ++m) {
        // Recorded even before the panels exist; the animation is played only when they do.
        mapShown_[m] = Lit(area, m) ? kLit : kDim;
        if (mapMade_) {
            map_[m].PlayAnimation(mapShown_[m]);
        }
    }
}

// ---- KeywordListScreen ----

void KeywordListScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    AcquireKeywords(*this, texts_);
}

void KeywordListScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    if (built_) {
        for (ListPart& r : rows_) {
            r.Release();
        }
        for (PanelPart& p : fixed_) {
            p.Release();
        }
        built_ = false;
    }
    pack_.Release(*this);
    ReleaseKeywords(*this, texts_);
}

void KeywordListScreen::OnStart() {
    HeapScope scope(heap);
    // The cursor layout comes from the common pack, the other two from the screen's own. If one is
    // lacking, nothing is created and built_ stays false.
    if (!pack_.Open(kLayout, "keyword_layout", heap) ||
        !pack_.Open(kParts, "keyword_parts", heap) ||
        !pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack)) {
        std::fprintf(stderr, "keyword list: pack %d lacks its layouts\n", static_cast<int>(kPack));
        return;
    }
    // Declared with the rows it attaches: one per keyword name.
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), 1, kVisibleRows, kKeywords,
                   1, kCancel, heap);
    for (int32_t r = 0; r < kVisibleRows; ++r) {
        control.AddRow(4 + r, 0, 0);
    }
    control.SetPageStep(5);
    // Pairs of the part's item and the place on the list where it is fixed.
    static constexpr int32_t kFixed[3][2] = {{0, 3}, {9, 11}, {11, 1}};
    for (int32_t k = 0; k < 3; ++k) {
        fixed_[k].Create(pack_.Item(kParts, kFixed[k][0]), pack_.Set(kParts), heap);
        control.AddFixedPart(kFixed[k][1], &fixed_[k], 0, 0);
    }
    for (int32_t r = 0; r < kKeywords; ++r) {
        ListPart& p = rows_[r];
        p.Create(pack_.Item(kParts, 2), pack_.Set(kParts), heap);
        p.SetCursorLayout(4, pack_.Item(kParts, 22), pack_.Set(kParts));
        p.AllocAttachSlots(3);
        p.AllocTextBoxes(1);
        // Row r shows keyword r + 1, the same shift scout_order::ApplyKeywordRow uses when it
        // stores a decided row.
        p.AddTextBox(5, 6, KeywordName(texts_, r + 1), 0, 32, kFontSize);
        p.AllocSubParts(2);
        p.AddSubPart(7, pack_.Item(kParts, 24), pack_.Set(kParts));
        // Must remain the second sub part added, because Mark sets the number of sub part 1.
        p.AddSubPartWithNumber(8, pack_.Item(kParts, 26), pack_.Set(kParts), kUnmarked);
        control.AttachRowPart(&p, 0);
    }
    control.CreateScrollBar(12, pack_.Item(kParts, 18), pack_.Set(kParts), 15, 16,
                            pack_.Item(kParts, 20), pack_.Set(kParts));
    control.CreateArrows(13, pack_.Item(kParts, 13), pack_.Set(kParts), 14, pack_.Item(kParts, 13),
                         pack_.Set(kParts));
    built_ = true;
    // Marks a keyword set before the start, now that built_ lets Mark reach the rows.
    Mark();
}

void KeywordListScreen::SetKeyword(int32_t keyword) {
    keyword_ = keyword;
    Mark();
}

void KeywordListScreen::SetCursor(int32_t index) {
    MenuListScreen::SetCursor(index);
    Mark();
}

int32_t KeywordListScreen::ConfirmDecision(int32_t row) {
    // The cancel value is tested first, so closing the list that way leaves keyword_ and the mark
    // as they were. A negative row means no decision yet and keeps the list open.
    if (row == kCancel) {
        return 1;
    }
    if (row < 0) {
        return 0;
    }
    keyword_ = KeywordAt(row);
    Mark();
    return 1;
}

void KeywordListScreen::Mark() {
    for (int32_t r = 0; r < kKeywords; ++r) {
        // Keyword 0 stands for none, so no row is marked then. Choosing another keyword unmarks
        // the old row in the same pass.
        marks_[r] = KeywordAt(r) == keyword_ && keyword_ != 0 ? kMarked : kUnmarked;
        if (built_) {
            rows_[r].SetSubPartNumber(1, marks_[r]);
        }
    }
}
