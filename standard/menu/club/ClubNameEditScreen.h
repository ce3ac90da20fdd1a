#pragma once
// ClubNameEditScreen: the club editor's nickname list on pack 140: the 140 nickname words of
// table 7 of file 417 in five groups (L and R change the group), each with its description
// (table 8), and, in candidate mode, the combined-name candidates built from the nickname and
// the home town. Decides the row, 10000 on cancel.
#include <cstdint>

#include "standard/menu/club/ClubEditRules.h"
#include "standard/menu/player/PlayerEditKit.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/TemplateMenuList.h"

class ClubNameEditScreen : public MenuListScreen {
  public:
    static constexpr int32_t kGroups = 5;
    static constexpr int32_t kWords = 140;
    static constexpr int32_t kMaxRows = 50;
    static constexpr int32_t kTextFile = 417;

    ClubNameEditScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~ClubNameEditScreen() override { ReleaseResources(); }

    // The words of group g and the first of them (36, 24, 36, 28, 16 from 0, 36, 60, 96, 124).
    static int32_t GroupWords(int32_t g);
    static int32_t GroupFirst(int32_t g);

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void OnCursorMoved(int32_t row) override;
    int32_t ConfirmDecision(int32_t decision) override;

    void ShowWordList();
    void ShowCandidates();
    // The candidates of the nickname and the town (its two forms, its prefecture's name); with
    // `keepRows` only the texts change.
    void BuildCandidates(const char16_t* nickname, int32_t town, int32_t prefecture, bool keepRows);
    void SetFooterText(const char16_t* text);
    const char16_t* GetWordAtCursor() const;
    // A random word of the 140 (stream 5), its description shown.
    const char16_t* PickRandomWord();
    // A random candidate (stream 5) among the rows, at most 6.
    int32_t PickRandomCandidate();
    void ShowCustomWordNote() { ShowDescription(9999); }
    void ShowDescription(int32_t n);

    const char16_t* Candidate(int32_t i) const {
        return candidates_.text[i >= 0 && i < kClubNameCandidates ? i : 0];
    }
    const char16_t* PlaceWord(int32_t i) const { return candidates_.PlaceOf(i); }
    int32_t CandidateCount() const { return candidates_.count; }
    int32_t Group() const { return group_; }
    int32_t Rows() const { return rows_; }
    int32_t Description() const { return description_; }
    const char16_t* Footer() const { return footer_; }
    const char16_t* RowText(int32_t row) const;
    bool CandidateMode() const { return candidateMode_; }

    int32_t candidateCursor = 0;

  private:
    void FillGroup(int32_t g);
    void Refill(int32_t g);
    void ReleaseRows();
    void AddRow(const char16_t* text);
    void SetTabs(int32_t lit);

    TemplateListPack pack_;
    EditTextFile texts_;
    MessageTable descriptions_;
    ListPart rowParts_[kMaxRows];
    int32_t rowIds_[kMaxRows] = {};
    int32_t rows_ = 0;
    int32_t made_ = 0;
    ListPart tabs_[kGroups];
    ListPart tabBar_;
    ListPart footerPart_;
    ListPart descriptionPart_;
    ListPart modePart_;
    int32_t group_ = 0;
    int32_t description_ = -1;
    bool candidatesBuilt_ = false;
    bool descriptionsOn_ = false;
    bool candidateMode_ = false;
    bool built_ = false;
    ClubNameCandidates candidates_{};
    char16_t footer_[kClubNameTextUnits] = {};
};
