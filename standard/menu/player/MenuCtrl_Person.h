#pragma once
// MenuCtrl_Person: the personnel hub ("PERSON"): a main menu of seven entries (list-up, team
// selection, offers received, study transfer, youth, the staff popup and the player-list
// popup), each opening its screen in a menu slot of its own with the hub suspended below; on
// return the hub reopens the menu or the popup it came from. Row 2 is offered only with an
// open received offer, row 4 only with a youth player; square opens the club member list.
// Module of the player management menus; the staff candidates and the youth team come through
// the hooks their folders install.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

// What the hub asks of the club and event areas; a missing hook answers as noted.
struct PersonnelHooks {
    int32_t (*managerChangePossible)() = nullptr;  // candidates; none: 0 (logged once)
    int32_t (*scoutChangePossible)() = nullptr;    // candidates; none: 0 (logged once)
    bool (*youthTeamHasPlayers)() = nullptr;       // none: any valid id among the 15 youth
};
void SetPersonnelHooks(const PersonnelHooks& hooks);
int32_t ManagerChangePossible();
int32_t ScoutChangePossible();
bool YouthTeamHasPlayers();

class MenuCtrl_Person : public MenuCtrl {
  public:
    static constexpr int32_t kRows = 7;
    static constexpr int32_t kMessageFile = 337;
    static constexpr int32_t kNoCandidateMessage = 10400;
    static constexpr int32_t kTutorial = 21;
    enum Screen : int32_t { kMain = 0, kStaff = 1, kLists = 2 };

    struct Target {
        const char* screenId;
        uint32_t heapBytes;
        const char* className;
    };
    // The screens of main rows 0..4, the staff entries, the list entries and the club member
    // list.
    static const Target kRowTargets[5];
    static const Target kStaffTargets[2];
    static const Target kListTargets[3];
    static const Target kMemberList;

    MenuCtrl_Person(TaskBase* owner, CHeap* heap);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t RowDisabled(int32_t r) const { return r >= 0 && r < kRows ? disabled_[r] : 1; }
    int32_t GuideShown() const { return guide_; }
    const char* LastOpened() const { return lastOpened_; }

  private:
    void ShowGuide(int32_t id);
    void Guide();
    // Opens the screen with the hub suspended; false when it could not be pushed.
    bool OpenTarget(const Target& t, const void* block, uint32_t size);
    bool SquareOpensMemberList(int32_t menu);
    void ShowPopup(int32_t handle);

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t handles_[3] = {-1, -1, -1};
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    MessageWindow::Message notice_;
    int32_t guide_ = -1;
    int32_t disabled_[kRows] = {};
    int32_t result_ = 0;
    int32_t layer_ = 0;
    int32_t resume_ = 0;
    const char* lastOpened_ = nullptr;
};
