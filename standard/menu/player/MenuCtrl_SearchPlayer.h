#pragma once
// MenuCtrl_SearchPlayer ("SEARCH_PLAYER"): up to six search conditions (name, positions, age
// class, area of the pitch, nationality, keyword) put together on the condition screen, each
// through its popup; the search runs the season data's player search over the other clubs'
// rosters and shows the hits in the other-club list ("PLAYERLIST_OTR"), where the player can
// set a purchase or loan target. Opened with one word, the address of the opener's done word:
// the list sets it to 1 once a target is set and the search then closes; cancelling the
// condition screen writes 0 there. The name comes from the text input, made through the
// factory; the nationality from "NATIONSELECT".
// Module of the player management menus; it uses the search screens and the season data.
#include <cstdint>

#include "standard/sim/sim_search.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

class MenuCtrl_SearchPlayer : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 337;
    static constexpr int32_t kKeywordFile = 427;
    static constexpr int32_t kStartMessage = 14;
    static constexpr int32_t kRowMessage = 700;
    static constexpr int32_t kNationMessage = 704;
    static constexpr int32_t kTooMany = 11700;
    static constexpr int32_t kNone = 11701;
    static constexpr int32_t kFoundMessage = 1001;
    static constexpr int32_t kRows = 6;

    MenuCtrl_SearchPlayer(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void Setup(const void* block, uint32_t size);
    void SetParam(int32_t* done);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t* DoneWord() const { return done_; }
    int32_t CurrentRow() const { return row_; }
    const SearchConditions& Conditions() const { return conditions_; }
    int32_t ConditionHandle() const { return condition_; }
    int32_t PopupHandle(int32_t row) const { return row >= 0 && row < kRows ? popups_[row] : -1; }
    int32_t KeywordListHandle() const { return keywords_; }
    // The id of file 337 the window shows (-1: none) and of the keyword explanation.
    int32_t ShownRowMessage() const { return shownRow_; }
    int32_t ShownKeywordText() const { return shownKeyword_; }
    int32_t LastTimedMessage() const { return timed_; }

  private:
    void ShowConditions();
    void ShowMessage(int32_t id);
    void ShowTimed(int32_t id);
    void ApplyPopup(int32_t d, int32_t c);
    bool OpenTextInput();
    bool OpenNationSelect();
    // The search and, with hits, the list of them; false when none is listed.
    bool RunSearch();

    int32_t condition_ = -1;
    int32_t popups_[kRows] = {-1, -1, -1, -1, -1, -1};
    int32_t keywords_ = -1;
    int32_t state_ = 0;
    int32_t row_ = 0;
    SearchConditions conditions_{};
    int32_t textResult_ = 0;
    int32_t nationResult_ = 0;
    int32_t* done_ = nullptr;
    int32_t layer_ = 0;
    FileBase* messages_ = nullptr;
    FileBase* keywordTexts_ = nullptr;
    MessageTable table_;
    MessageTable explanations_;
    MessageWindow::Message message_;
    MessageWindow::Message timedMessage_;
    int32_t shownRow_ = -1;
    int32_t shownKeyword_ = -1;
    int32_t timed_ = -1;
};
