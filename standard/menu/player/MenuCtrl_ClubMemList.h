#pragma once
// MenuCtrl_ClubMemList ("CLUBMEMLIST"): every member of one club: its players grouped by
// position line, its manager and, for the own club, its scout. The panel beside the list
// follows the cursor row's kind (player, manager or scout panel); the help window's buttons
// open the player card, the manager card, the scout card or the formation board. A decision
// reopens the list; cancel leaves. Opened with {club id}.
// Module of the player management menus; the staff panels, the staff cards' set-up and the
// grouping of the member records come through the hooks the club area installs.
#include <cstdint>

#include "standard/menu/player/MemberRecord.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;
class MenuScreen;

// What the club member list asks of the club area; a missing hook is logged once and that part
// is left out (no staff panel, the cards keep their default entry, squad order).
struct ClubMemberHooks {
    int32_t (*addManagerPanel)(MenuCtrl& ctrl) = nullptr;  // the screen's handle
    int32_t (*addScoutPanel)(MenuCtrl& ctrl) = nullptr;
    void (*showStaff)(MenuScreen* panel, const StaffEntry& entry) = nullptr;
    void (*setManager)(MenuCtrl* card, const StaffEntry* entry, int32_t clubId) = nullptr;
    void (*setScout)(MenuCtrl* card, const StaffEntry* entry, int32_t clubId) = nullptr;
    void (*requestStaffClose)(MenuCtrl* card) = nullptr;
    int32_t (*sortByPosition)(MemberRecord* out, const MemberRecord* in, int32_t limit,
                              int32_t count) = nullptr;
};
void SetClubMemberHooks(const ClubMemberHooks& hooks);

class MenuCtrl_ClubMemList : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 339;
    static constexpr int32_t kMessageId = 1000;
    static constexpr int32_t kMaxRecords = 25;
    enum Screen : int32_t { kList = 0, kPlayerPanel = 1, kManagerPanel = 2, kScoutPanel = 3 };
    enum Child : int32_t { kPlayerCard = 0, kManagerCard = 1, kScoutCard = 2, kBoard = 3 };

    MenuCtrl_ClubMemList(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // The factory's set-up: {club id}; a short block is the own club.
    void Setup(const void* block, uint32_t size);
    void SetParams(int32_t clubId);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    virtual int32_t RowFlag(const MemberRecord&) { return 0; }
    virtual void OwnStep() {}
    virtual int32_t OnDecide(int32_t) { return 1; }
    virtual int32_t OnCancel() { return 22; }

    int32_t GetState() const { return state_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t RecordCount() const { return count_; }
    const MemberRecord& Record(int32_t i) const { return records_[i]; }
    int32_t ManagerIndex() const { return managerIndex_; }
    int32_t ScoutIndex() const { return scoutIndex_; }
    int32_t ClubId() const { return club_; }
    int32_t PanelRecord() const { return panelRecord_; }

  private:
    void BuildRecords();
    int32_t CursorKind() const;
    void ShowRow(int32_t row);
    void ShowPanels();
    void HelpForKind(int32_t kind);

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t handles_[4] = {-1, -1, -1, -1};
    int32_t panelRecord_ = -1;
    int32_t cardRecord_ = -1;
    int32_t layer_ = 0;
    int32_t pending_ = 0;
    int32_t count_ = 0;
    int32_t players_ = 0;
    MemberRecord records_[kMaxRecords] = {};
    int32_t club_ = 0;
    int32_t managerIndex_ = -1;
    int32_t scoutIndex_ = -1;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
};
