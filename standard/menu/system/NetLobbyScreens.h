#pragma once
// The screens of the ad hoc lobby: the peer list (pack 258, up to 16 peers by name in 5 rows,
// centred by the peer count), the wait view of a sent invitation (pack 260, two lines, cancel
// answers) and the search hint (pack 258, square answers).
// Module of the start and system menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/app/TaskAdhoc.h"
#include "standard/menu/system/NetPeerName.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"

class NetLobbyPeerList : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 258;
    static constexpr int32_t kRows = 16;
    static constexpr int32_t kVisibleRows = 5;
    static constexpr int32_t kCancel = 2000;

    using MenuListScreen::MenuListScreen;
    ~NetLobbyPeerList() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

    // Row i names peer i (at most 16 peers); the list is laid out again.
    void SetPeers(const AdhocPeerRecord* table, int32_t count);
    int32_t PeerCount() const { return peerCount_; }
    // The layout position of the title part (9, 8 or 7 by the peer count); -1 before the start.
    int32_t FramePosition() const { return framePosition_; }
    const char16_t* RowName(int32_t i) const { return names_[i < 0 || i >= kRows ? 0 : i]; }

  private:
    void LayOut();

    ScreenLayoutPack pack_;
    ListPart title_;
    ListPart footer_;
    ListPart rows_[kRows];
    bool built_ = false;
    int32_t peerCount_ = 0;
    int32_t framePosition_ = -1;
    char16_t names_[kRows][kNetPeerNameChars + 1] = {};
};

class NetLobbyWaitView : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 260;
    static constexpr int32_t kLineChars = 64;

    using MenuViewScreen::MenuViewScreen;
    ~NetLobbyWaitView() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void SetTexts(const char16_t* a, const char16_t* b);
    const char16_t* Text(int32_t k) const { return texts_[k == 1 ? 1 : 0]; }

  private:
    ScreenLayoutPack pack_;
    bool started_ = false;
    char16_t texts_[2][kLineChars + 1] = {};
};

class NetLobbySearchHint : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 258;

    using MenuViewScreen::MenuViewScreen;
    ~NetLobbySearchHint() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

  private:
    ScreenLayoutPack pack_;
};
