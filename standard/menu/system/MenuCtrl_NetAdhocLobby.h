#pragma once
// MenuCtrl_NetAdhocLobby: the controller of "NET_ADHOCLOBBY" (menu 58), the lobby of the versus
// mode. It lists the handhelds the ad hoc task's matching has heard by their versus names, lets
// the player invite one or answer an invitation, and ends with one linked opponent handed to the
// versus-match mission (with role 1 on the inviter, 0 on the accepter) or with the mission's
// quit request. Messages: file 353 (4 invite?, 5-6 waiting, 7 linked, 8 refused by the peer,
// 9 accept?, 11 refused here, 12 leave?, 15 not reached).
// Module of the start and system menus; it uses the ad hoc task, the loading display and the
// versus-match mission of the application frame.
#include <cstdint>

#include "standard/app/TaskAdhoc.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_NetAdhocLobby : public MenuCtrl {
  public:
    static constexpr int32_t kSequenceFile = 353;
    static constexpr int32_t kAcceptWaitFrames = 30;
    static constexpr int32_t kTextChars = 63;

    MenuCtrl_NetAdhocLobby(TaskBase* owner, CHeap* heap);

    void SetLayer(int32_t priority) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t PeerListHandle() const { return screens_[0]; }
    int32_t PromptHandle() const { return screens_[1]; }
    int32_t WaitViewHandle() const { return screens_[2]; }
    int32_t NoticeHandle() const { return screens_[3]; }
    int32_t SearchHintHandle() const { return screens_[4]; }
    int32_t PeerCount() const { return peerCount_; }
    const AdhocPeerRecord& SelectedPeer() const { return selected_; }
    int32_t LinkState() const { return linkState_; }
    // The message numbers of the prompts and notices shown so far, in order (at most 16 kept).
    const int32_t* Shown() const { return shown_; }
    int32_t ShownCount() const { return shownCount_; }

  private:
    void SetPromptText(int32_t message);
    void SetNoticeText(int32_t message);
    void SetWaitTexts(int32_t a, int32_t b);
    void ShowAndOpen(int32_t handle);
    void Hide(int32_t handle);
    void ShowList(uint32_t flags);
    void RefreshList();
    void Note(int32_t message);
    void Finish(const AdhocPeerRecord& peer, int32_t role);
    void Quit();

    int32_t state_ = 0;
    int32_t screens_[5] = {-1, -1, -1, -1, -1};
    int32_t peerCount_ = 0;
    AdhocPeerRecord peers_[CTaskAdhoc::kPeers] = {};
    AdhocPeerRecord selected_ = {};
    int32_t acceptWait_ = 0;
    int32_t chosenRow_ = -1;
    int32_t inviteAnswer_ = -1;
    int32_t acceptAnswer_ = -1;
    int32_t quitAnswer_ = -1;
    int32_t linkState_ = 3;
    int32_t layer_ = 0;
    FileBase* sequenceFile_ = nullptr;
    MessageTable sequence_;
    int32_t shown_[16] = {};
    int32_t shownCount_ = 0;
};
