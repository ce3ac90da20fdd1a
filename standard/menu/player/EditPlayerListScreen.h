#pragma once
// EditPlayerListScreen: the list of the edited players (pack 200, the player list frame):
// up to 100 rows of position icon, name, age and nationality, in the row layout of the basic
// player list. Rows without a valid player id are dropped and the rest close up; an unavailable
// row is shown so, and the controller refuses it. The decision is the row, 10000 on cancel.
// Module of the player management screens; it uses the list control, the common pack's icons
// and cursor and the system message tables.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

struct EditPlayerRow {
    char16_t name[32];
    int32_t playerId;
    int32_t line;  // 0 keeper .. 3 attack
    int32_t age;
    int32_t nation;
    int32_t zero;
    int32_t unavailable;
};

class EditPlayerListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kMaxRows = 100;
    static constexpr int32_t kVisible = 11;

    EditPlayerListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~EditPlayerListScreen() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

    // Copies the valid rows of the `count` given (at most 100).
    void SetRows(const EditPlayerRow* rows, int32_t count);
    // SetRows, then the header, rows and footer built again.
    void Reload(const EditPlayerRow* rows, int32_t count);

    int32_t RowCount() const { return count_; }
    const EditPlayerRow& Row(int32_t i) const { return rows_[i]; }
    int32_t FooterItem() const { return footerItem_; }

    int32_t frameKind = 0;

  private:
    void BuildParts();
    void ReleaseParts();

    ScreenLayoutPack pack_;
    EditPlayerRow rows_[kMaxRows] = {};
    int32_t count_ = 0;
    ListPart header_;
    ListPart footer_;
    ListPart parts_[kMaxRows];
    int32_t made_ = 0;
    bool fixedMade_ = false;
    bool started_ = false;
    int32_t footerItem_ = -1;
};
