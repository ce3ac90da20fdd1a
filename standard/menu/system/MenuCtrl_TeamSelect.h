#pragma once
// The club choices of the new-game set-up, twins over the same screens: two division tabs (L and
// R) and one club list a division. MenuCtrl_TeamSelect ("TEAMSELECT") picks the club taken over
// and pays its start budget into the set-up; MenuCtrl_StartRival ("STARTRIVAL") picks the rival.
// Neither can be cancelled; each finishes once its list has closed, the next step pushed.
// Module of the start and system menus.
#include <cstdint>

#include "standard/menu/system/TeamSelectClubs.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class ClubChoiceCtrl : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 398;
    enum Screen : int32_t { kTabs = 0, kList1, kList2, kName, kData, kStrength, kMap, kScreens };

    void CreateScreens() override;
    void SetLayer(int32_t priority) override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetStep() const { return step_; }
    int32_t GetDivision() const { return division_; }
    int32_t ActiveList() const { return active_; }
    int32_t ScreenHandle(int32_t s) const { return handles_[s]; }
    const TeamSelectClubs::List& Clubs(int32_t division) const { return lists_[division]; }
    // The entry of the current division's list (no bound check: it comes from that list).
    int32_t ClubAt(int32_t index) const { return lists_[division_].ids[index]; }

  protected:
    ClubChoiceCtrl(TaskBase* owner, CHeap* heap, int32_t guide)
        : MenuCtrl(owner, heap), guide_(guide) {}
    virtual void BuildLists(TeamSelectClubs::List lists[2]) = 0;
    // Step 3: what the decided club leads to.
    virtual void Decide(int32_t club) = 0;

  private:
    // The panels follow the club under the active list's cursor.
    void ShowCursorClub();

    int32_t step_ = 0;
    int32_t active_ = kList1;
    int32_t inactive_ = kList2;
    TeamSelectClubs::List lists_[2] = {};
    int32_t division_ = 0;
    int32_t decided_ = 0;
    int32_t handles_[kScreens] = {-1, -1, -1, -1, -1, -1, -1};
    int32_t layer_ = 0;
    int32_t messageWindow_ = -1;
    FileBase* textFile_ = nullptr;
    int32_t guide_;
    MessageTable table_;
    MessageWindow::Message message_;
};

class MenuCtrl_TeamSelect : public ClubChoiceCtrl {
  public:
    // Lights step 1 of the panel's set-up steps while the club choice lives.
    MenuCtrl_TeamSelect(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_TeamSelect() override;
    // The set-up's funds, the top bar and the club set-up block take the club's start budget;
    // the club set-up event that leads to the club editor replaces this step.
    void ApplyChoice();

  protected:
    void BuildLists(TeamSelectClubs::List lists[2]) override;
    void Decide(int32_t club) override;
};

class MenuCtrl_StartRival : public ClubChoiceCtrl {
  public:
    MenuCtrl_StartRival(TaskBase* owner, CHeap* heap) : ClubChoiceCtrl(owner, heap, 2008) {}
    // Back to the club set-up menu once it has been shown, else the club set-up event that
    // leads to it.
    void OpenNext();

  protected:
    void BuildLists(TeamSelectClubs::List lists[2]) override;
    void Decide(int32_t club) override;
};
