#pragma once
// TopicListScreen: the topic menu's list on pack 255 ("layout" and "parts"): seven visible rows
// over at most 17, each row the topic's icon and its headline from file 409; cancel puts the
// cursor on row 0, the leave row.
// Module of the information and records menus; it uses the list screens of the screen
// framework.
#include <cstdint>

#include "standard/menu/info/TopicRows.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class FileBase;

class TopicListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 255;
    static constexpr int32_t kHeadlineFile = 409;
    static constexpr int32_t kVisibleRows = 7;

    using MenuListScreen::MenuListScreen;
    ~TopicListScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    // Before the list's first frame the row is kept and taken once the list runs.
    void SetCursor(int32_t index) override;

    // The rows the list shows (copied; the count clamped to 0..17), before the screen starts.
    void SetRows(const TopicEntry* rows, int32_t count);
    int32_t RowCount() const { return count_; }
    const TopicEntry& Row(int32_t i) const { return rows_[i]; }
    // The icon pattern of a row kind 0..7 (-1 outside).
    static int32_t IconPattern(int32_t kind);

  private:
    FileBase* pack_ = nullptr;
    FileBase* headlines_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    ListPart rowParts_[kTopicRows];
    int32_t made_ = 0;
    TopicEntry rows_[kTopicRows] = {};
    int32_t count_ = 5;
    int32_t pendingCursor_ = -1;
};
