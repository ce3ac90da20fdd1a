#pragma once
// The screens that collect search conditions (pack 232, "search_layout" and "search_parts"):
// SearchConditionScreen with the six condition rows, clear all and search; the two-choice
// popups (name, nationality, scout region, keyword); the position popup with its 13 toggles;
// the age class and pitch area popups; and KeywordListScreen, the list of the 11 keywords of
// file 427. They read no season data: the controllers hand them values and read back decisions,
// cursors and the position mask.
// Module of the player management menus; it uses the grid and list controls and the common
// pack's cursor.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/sim/sim_search.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/PanelPart.h"

class FileBase;

// What the grid screens share: the pack, its two layouts and the cells' parts.
class SearchGridScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 232;
    static constexpr int32_t kKeywordFile = 427;
    static constexpr int32_t kMaxCells = 24;

    SearchGridScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuGridScreen(owner, id, heap) {}
    ~SearchGridScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;

  protected:
    // Both layouts of the pack; false (logged) when one is missing.
    bool OpenLayouts();
    // The grid on "search_parts" item `grid`, its cursor frame from "search_layout" item 0.
    void CreateGrid(int32_t grid, uint32_t options, int32_t cursor, int32_t cancel, int32_t mode,
                    int32_t cursorItem, int32_t cells, int32_t texts, int32_t columns = 1);
    // A cell with its text (table 3) on `text`, `text` + 1 and its part from `cellItem`.
    void AddTextCell(int32_t index, int32_t text, int32_t textId, int32_t cellPart,
                     int32_t framePart, int32_t cellItem);
    // A condition panel from `item`, fixed at `place`, with a text box on `textA`, `textA` + 1
    // (-1: none); the positions panel (186) gets its 13 position marks.
    void AddConditionPanel(PanelPart& panel, int32_t item, int32_t textA, int32_t place);
    // Keyword k's name of file 427 (table 0).
    const char16_t* KeywordText(int32_t keyword) const;
    const uint8_t* PartsItem(int32_t id) const { return pack_.Item(1, id); }
    const QlvTextureSet* PartsSet() const { return pack_.Set(1); }
    virtual void ReleaseParts() {}

    bool wantsTexts_ = false;
    FileBase* texts_ = nullptr;
    ScreenLayoutPack pack_;
    ListPart cells_[kMaxCells];
    bool built_ = false;
};

class SearchConditionScreen : public SearchGridScreen {
  public:
    static constexpr int32_t kRows = 6;
    static constexpr int32_t kClearAll = 6;
    static constexpr int32_t kSearch = 7;
    static constexpr int32_t kCancel = 8;

    SearchConditionScreen(TaskBase* owner, int32_t id, CHeap* heap);
    ~SearchConditionScreen() override { ReleaseResources(); }

    void ShowConditions(const SearchConditions& conditions);
    // The animation each row panel last played.
    int32_t RowAnimation(int32_t row) const { return shown_[row < 0 || row >= kRows ? 0 : row]; }
    // The animation position p's sub-part of the positions row last played.
    int32_t PositionAnimation(int32_t p) const { return positionShown_[p < 0 || p > 12 ? 0 : p]; }
    const PanelPart& RowPanel(int32_t row) const { return panels_[row]; }

    void OnStart() override;

  private:
    void ReleaseParts() override;
    void Show();

    PanelPart panels_[kRows];
    SearchConditions conditions_{};
    int32_t shown_[kRows] = {};
    int32_t positionShown_[13] = {};
};

// A popup of two choices: the first and clear (text 55).
class SearchChoicePopup : public SearchGridScreen {
  public:
    static constexpr int32_t kCancel = 2;
    // The grid item, the first choice's two text items and cell item, the second's.
    struct Items {
        int32_t grid, text1a, text1b, cell1, text2a, text2b, cell2;
    };

    SearchChoicePopup(TaskBase* owner, int32_t id, CHeap* heap, const Items& items,
                      int32_t cursorItem, int32_t firstText)
        : SearchGridScreen(owner, id, heap),
          items_(items),
          cursorItem_(cursorItem),
          firstText_(firstText) {}
    ~SearchChoicePopup() override { ReleaseResources(); }

    int32_t FirstText() const { return firstText_; }
    void OnStart() override;

  private:
    Items items_;
    int32_t cursorItem_;
    int32_t firstText_;
};

class SearchNamePopup : public SearchChoicePopup {
  public:
    SearchNamePopup(TaskBase* owner, int32_t id, CHeap* heap)
        : SearchChoicePopup(owner, id, heap, {55, 59, 60, 57, 61, 62, 58}, 3, 33) {}
};
class SearchNationPopup : public SearchChoicePopup {
  public:
    SearchNationPopup(TaskBase* owner, int32_t id, CHeap* heap)
        : SearchChoicePopup(owner, id, heap, {164, 168, 169, 166, 170, 171, 167}, 7, 37) {}
};
class ScoutRegionPopup : public SearchChoicePopup {
  public:
    ScoutRegionPopup(TaskBase* owner, int32_t id, CHeap* heap)
        : SearchChoicePopup(owner, id, heap, {164, 168, 169, 166, 170, 171, 167}, 7, 38) {}
};
class SearchKeywordPopup : public SearchChoicePopup {
  public:
    SearchKeywordPopup(TaskBase* owner, int32_t id, CHeap* heap)
        : SearchChoicePopup(owner, id, heap, {172, 176, 177, 174, 178, 179, 175}, 8, 39) {}
};

// 13 position toggles in rows of four: a line header and its three positions per row, the
// keeper's cell, OK (22) and clear (23). Only OK, clear and cancel (24) become decisions.
class SearchPositionPopup : public SearchGridScreen {
  public:
    static constexpr int32_t kCells = 24;
    static constexpr int32_t kOk = 22;
    static constexpr int32_t kClear = 23;
    static constexpr int32_t kCancel = 24;
    static constexpr int32_t kPositions = 13;

    SearchPositionPopup(TaskBase* owner, int32_t id, CHeap* heap)
        : SearchGridScreen(owner, id, heap) {}
    ~SearchPositionPopup() override { ReleaseResources(); }

    int32_t GetMask() const;
    void SetMask(int32_t mask);
    int32_t Toggle(int32_t position) const {
        return position >= 0 && position < kPositions ? toggles_[position] : 0;
    }
    // A cell's decision as the confirm hook takes it: flips toggles, answers whether the
    // decision passes.
    bool Confirm(int32_t cell);

    void OnStart() override;
    int32_t ConfirmDecision(int32_t cell) override;
    // The grid's state changes replay the parts' state animations: the toggles are shown
    // again after them.
    int32_t AfterUpdate() override;
    void Open() override;

  private:
    void ReleaseParts() override;
    void ShowToggle(int32_t position);

    void ShowToggles();

    int32_t toggles_[kPositions] = {};
    PanelPart panels_[kPositions];
    bool panelsMade_ = false;
    bool reshow_ = false;
};

// The three age classes and clear (4 cells, cancel 4).
class SearchAgePopup : public SearchGridScreen {
  public:
    static constexpr int32_t kCancel = 4;
    SearchAgePopup(TaskBase* owner, int32_t id, CHeap* heap) : SearchGridScreen(owner, id, heap) {}
    ~SearchAgePopup() override { ReleaseResources(); }
    void OnStart() override;
};

// The five areas of the pitch and clear (6 cells, cancel 6) beside a 5x5 map of the pitch that
// lights the cursor area's cells.
class SearchAreaPopup : public SearchGridScreen {
  public:
    static constexpr int32_t kCancel = 6;
    static constexpr int32_t kMapCells = 25;
    static constexpr int32_t kLit = 234;
    static constexpr int32_t kDim = 235;

    SearchAreaPopup(TaskBase* owner, int32_t id, CHeap* heap) : SearchGridScreen(owner, id, heap) {}
    ~SearchAreaPopup() override { ReleaseResources(); }

    // Whether map cell m is lit for the area under cursor (0..4; others light none).
    static bool Lit(int32_t area, int32_t cell);
    // The animation map cell m last played (0 before the map is drawn).
    int32_t MapAnimation(int32_t cell) const {
        return cell >= 0 && cell < kMapCells ? mapShown_[cell] : 0;
    }

    void OnStart() override;
    void SetCursor(int32_t index) override;
    void OnCursorMoved(int32_t cursor) override { ShowMap(cursor); }

  private:
    void ReleaseParts() override;
    void ShowMap(int32_t area);

    PanelPart map_[kMapCells];
    int32_t mapShown_[kMapCells] = {};
    bool mapMade_ = false;
};

// The keywords 1..11 of file 427 in a list of seven visible rows; row r is keyword r + 1.
// The current keyword's row is marked.
class KeywordListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 232;
    static constexpr int32_t kKeywordFile = 427;
    static constexpr int32_t kKeywords = 11;
    static constexpr int32_t kVisibleRows = 7;
    static constexpr int32_t kCancel = 10000;
    static constexpr int32_t kMarked = 27;
    static constexpr int32_t kUnmarked = 28;

    KeywordListScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~KeywordListScreen() override { ReleaseResources(); }

    // Keyword id of a row (row + 1); 0 for a negative row or past the keywords.
    static int32_t KeywordAt(int32_t row) { return row >= 0 && row < kKeywords ? row + 1 : 0; }
    // The keyword whose row is marked (0: none).
    void SetKeyword(int32_t keyword);
    int32_t Keyword() const { return keyword_; }
    int32_t RowMark(int32_t row) const { return row >= 0 && row < kKeywords ? marks_[row] : 0; }
    int32_t EntryCount() const { return built_ ? kKeywords : 0; }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void SetCursor(int32_t index) override;
    int32_t ConfirmDecision(int32_t row) override;

  private:
    void Mark();

    ScreenLayoutPack pack_;
    FileBase* texts_ = nullptr;
    ListPart rows_[kKeywords];
    PanelPart fixed_[3];
    int32_t marks_[kKeywords] = {};
    int32_t keyword_ = 0;
    bool built_ = false;
};
