#pragma once
// StaffCardCtrl: the common part of the manager and scout cards, the child controllers that
// show one staff member on pages turned with the L and R buttons. It owns the tab screen and
// the pages (screen handle 0 and 1..n), the shown contract entry, the club and its emblem
// texture (lent to the pages), and runs the card's states: 0 loading, 1 shown, 3 closing,
// 5 idle (4 counts as 5). The tab screen's cursor picks the page drawn; any answer of the
// tab screen, or a close request of the parent, closes the card.
// Module of the club management menus; it uses the controller base, the menu tasks, the
// image-set textures and the season data.
#include <cstdint>

#include "standard/sim/sim_types.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuCtrl.h"

class StaffCardPage;
class TaskMenu;

class StaffCardCtrl : public MenuCtrl {
  public:
    enum State : int32_t { kLoading = 0, kShown = 1, kClosing = 3, kIdleAlt = 4, kIdle = 5 };
    static constexpr int32_t kMaxPages = 4;
    static constexpr int32_t kMaxSetMembers = 4;
    // What a kind of card differs in.
    struct Kind {
        int32_t pages;        // 1..kMaxPages
        int32_t resourceSet;  // preloaded in Init, released in Terminate
        int32_t memberCount;
        int32_t members[kMaxSetMembers];
        bool memberIsPack[kMaxSetMembers];
        bool clearCloseWhenClosed;  // the closing state also clears the close request
    };

    StaffCardCtrl(TaskBase* owner, CHeap* heap, const Kind& kind);
    ~StaffCardCtrl() override;

    // The block {0, 0, photo slot}: keeps the photo slot, loads the emblem of club 0 and
    // creates the screens.
    void Setup(const int32_t block[3]);
    void Init() override;
    void Terminate() override;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == kIdle || state_ == kIdleAlt ? 1 : 0; }

    // What to show (null: the card's all-zero entry). A new club loads its emblem; the pages
    // get the values at once unless the card is still loading (they get them when it opens).
    void SetStaff(const StaffEntry* entry, int32_t clubId, int32_t photoSlot);
    // The shown card closes as if the player had closed it.
    void RequestClose() { closeRequest_ = 1; }

    int32_t GetState() const { return state_; }
    int32_t GetLayer() const { return layer_; }
    int32_t PhotoSlot() const { return photoSlot_; }
    int32_t ShownClub() const { return clubId_; }
    int32_t CloseRequested() const { return closeRequest_; }
    const StaffEntry& Entry() const { return entry_; }
    TeamEmblemTextureM& Emblem() { return emblem_; }
    // How many times a club emblem was asked for since construction.
    int32_t EmblemLoads() const { return emblemLoads_; }
    int32_t TabHandle() const { return handles_[0]; }
    int32_t PageHandle(int32_t i) const;
    StaffCardPage* GetPage(int32_t i) const;
    int32_t PageCount() const { return kind_.pages; }

  protected:
    // Node ids of the kind's tab screen and of page i (0-based), made on the controller heap.
    virtual int32_t AddTabScreen() = 0;
    virtual int32_t AddPage(int32_t i) = 0;
    // The menu task and the layer its backdrop takes (0 removes it).
    static TaskMenu* MenuTask();

  private:
    void LoadEmblem(int32_t clubId);
    void PassToPages();

    Kind kind_;
    int32_t state_ = kLoading;
    int32_t handles_[1 + kMaxPages] = {-1, -1, -1, -1, -1};
    int32_t layer_ = 0;
    int32_t photoSlot_ = 0;
    int32_t clubId_ = 0;
    int32_t closeRequest_ = 0;
    StaffEntry entry_ = {};
    TeamEmblemTextureM emblem_;
    int32_t emblemLoads_ = 0;
    int32_t setTaken_ = 0;
};
