#pragma once
// StaffListScreen: the list of staff candidates (pack 200), eight rows scrolling over up to 50
// entries, each showing the candidate's name and whole contract cost. Its decision is the
// chosen row, or 10000 when cancelled; its cursor is the row under the cursor.
// Module of the start and system menus; it uses the list control, the system message texts
// and the money format.
#include <cstdint>

#include "standard/menu/system/ScreenLayoutPack.h"
#include "standard/menu/system/StartStaffCandidates.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class StaffListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kRows = 8;
    static constexpr int32_t kCancelResult = 10000;
    StaffListScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~StaffListScreen() override { ReleaseResources(); }

    // The 8-byte mode record, before the screen is created.
    void SetMode(int32_t a, int32_t b) {
        mode_[0] = a;
        mode_[1] = b;
    }
    // The candidate records (at most 50 are kept), before the screen starts.
    void SetEntries(const StaffCandidate* records, int32_t count);
    int32_t EntryCount() const { return count_; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    ScreenLayoutPack pack_;
    int32_t mode_[2] = {};
    StaffCandidate records_[StartStaffCandidates::kMax] = {};
    int32_t count_ = 0;
    ListPart entries_[StartStaffCandidates::kMax];
    int32_t made_ = 0;
};
