#pragma once
// PleconListScreen: the condition list on "list_layout" and "list_parts" of pack 200 with the
// condition names of file 422: one row per condition (eleven visible) with the player's
// position icon, name, condition and its amount, and a marker when it is set.
// Module of the information and records menus; it uses the screen framework's list, the common
// pack's position icons and cursor, and the names of persons.
#include <cstdint>

#include "standard/menu/event/ScreenTextFile.h"
#include "standard/menu/info/ConditionRecords.h"
#include "standard/menu/info/InfoPlayerListScreen.h"
#include "standard/sys/MessageTable.h"

class PleconListScreen : public InfoPlayerListScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kTextFile = 422;
    static constexpr int32_t kCancel = 10000;

    PleconListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : InfoPlayerListScreen(owner, id, heap, kPack) {}
    ~PleconListScreen() override { PleconListScreen::ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    void SetRecords(const ConditionRecord* records, int32_t count);
    int32_t RowCount() const { return count_; }
    const PleconRow& RowAt(int32_t i) const { return rows_[i < 0 || i >= count_ ? 0 : i]; }

  private:
    ScreenTextFile texts_;
    PleconRow rows_[kConditionRecords] = {};
    int32_t count_ = 0;
    MessageTable own_;
    MessageTable second_;
};
