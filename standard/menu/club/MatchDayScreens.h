#pragma once
// The match-day child's screens: the two-row match-day menu on the common pack (title 289; row 0
// enter a competition, greyed when the month has none to enter but still decidable; row 1
// arrange a friendly; cancel answers 3) and the list of the month's competitions to enter over
// pack 236 (up to 13 rows of names, six shown, then the end row, answered 100, to which the
// cancel button moves the cursor; the end row names the competition under the cursor and its
// entry fee).
// Module of the club management menus; it uses the screen framework's lists and the competition
// records.
#include <cstdint>

#include "standard/ui/CmnMenuScreenBase.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class FileBase;

class MatchDayMenuScreen : public CmnMenuScreen02 {
  public:
    static constexpr int32_t kBackedOut = 3;
    using CmnMenuScreen02::CmnMenuScreen02;
    // The two row flags, before the screen starts (0: the row greyed).
    void SetRowEnabled(const int32_t flags[2]);
    bool IsRowEnabled(int32_t row) const { return row >= 0 && row < 2 && enabled_[row] != 0; }
    int32_t GetDecidedIndex() override;

  protected:
    int32_t HeaderTextId() override { return 289; }
    int32_t RowCount() override { return 2; }
    int32_t RowTextId(int32_t row) override { return 290 + row; }
    int32_t RowStyle(int32_t) override { return 1; }
    void AfterBuild() override;

  private:
    int32_t enabled_[2] = {1, 1};
};

class CompetitionEntryListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 236;
    static constexpr int32_t kMaxRows = 13;
    static constexpr int32_t kVisibleRows = 6;
    static constexpr int32_t kEndRow = 100;

    using MenuListScreen::MenuListScreen;
    ~CompetitionEntryListScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    // Up to 13 competition ids; the rows are rebuilt.
    void SetCompetitions(const int32_t* ids, int32_t count);
    // The end row's texts for a competition (0 clears them).
    void SetHeader(int32_t competition);

    int32_t CompetitionCount() const { return count_; }
    int32_t Competition(int32_t row) const { return row >= 0 && row < count_ ? ids_[row] : 0; }
    // The layout item the end row sits at: right under the last row shown.
    int32_t EndRowItem() const;
    const char16_t* HeaderText(int32_t k) const { return header_[k == 1 ? 1 : 0]; }

  private:
    void Build();
    void ReleaseRows();

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    ListPart frame_;
    ListPart end_;
    ListPart rows_[kMaxRows];
    int32_t ids_[kMaxRows] = {};
    int32_t count_ = 0;
    char16_t header_[2][32] = {};
    bool built_ = false;
};
