#pragma once
// MenuCtrl_InformationManagement (INFORMATION_MANAGEMENT): the club's management overview. The
// top page shows the money figures beside a popup of two entries: the history pages (four tabs,
// each a list of one figure per past season) and the sponsor pages (the main sponsor and the
// six sub-sponsors on a grid, with the details of the one under the cursor, its text view
// turned on and off from the help window). It writes nothing to the season data.
// Module of the information and records menus; it uses the screen framework, the club menus'
// sponsor screens, the message file 335 and the season data.
#include <cstdint>

#include "standard/menu/info/InfoPopupScreen.h"
#include "standard/menu/info/ManagementFacts.h"
#include "standard/sim/sim_sponsor_local.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

// The popup: header 171, the history (172) and the sponsors (173).
using CmnMenu02ManagementScreen = InfoPopupScreen<171, 172, 2>;

class MenuCtrl_InformationManagement : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 335;
    static constexpr int32_t kResourceSet = 289;
    enum Screen : int32_t {
        kPopup,
        kTop,
        kTabs,
        kFirstList,
        kSponsorGrid = kFirstList + 4,
        kSponsorImage,
        kSponsorText,
        kScreens,
    };

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_InformationManagement() override;

    void Init() override;
    void Terminate() override;
    // The factory's set-up: creates the screens.
    void Setup(const void* block, uint32_t size);
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t LastMessage() const { return lastMessage_; }
    int32_t ShownSponsorId() const { return shown_; }
    bool TextViewShown() const { return textView_ != 0; }
    const SponsorRecord& Sponsors() const { return sponsors_; }

  private:
    void FillHistory();
    void FillTop();
    void FillSponsorGrid();
    void ShowMainSponsor();
    void ShowSubSponsor(int32_t i);
    void ShowSponsor(int32_t id, bool main);
    void ShowMessage(int32_t n);
    void SetFlags(std::initializer_list<Screen> screens, uint32_t flags, bool set);
    bool AllStatus(std::initializer_list<Screen> screens, int32_t status) const;

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t handles_[kScreens] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    SponsorRecord sponsors_{};
    FileBase* messageFile_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_{};
    int32_t lastMessage_ = -1;
    int32_t layerBase_ = 0;
    int32_t shown_ = 0;
    int32_t textView_ = 0;
};
