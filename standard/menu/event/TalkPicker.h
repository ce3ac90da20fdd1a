#pragma once
// The talk-topic picker of a negotiation: the category tabs of the talk's mode (pack 198) and
// four option lists (file 345's texts), run as a child controller that hands the chosen
// category and option back to its parent. Options used in this event are refused; options the
// season rules recommend show their hint mark while the hint is on.
// Module of the event menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/EventChoiceList.h"
#include "standard/menu/system/MenuGuideFile.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/PartModifier.h"

class FileBase;

// Four tabs on "parts" item 118 of pack 198, the cells at four consecutive parts.
class TalkTabs : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 198;
    static constexpr int32_t kTabs = 4;
    static constexpr int32_t kTabRowItem = 118;
    static constexpr uint32_t kEnabledRgba = 0xFFFFFFFFu;
    static constexpr uint32_t kDisabledRgba = 0x808080FFu;

    TalkTabs(TaskBase* owner, int32_t id, CHeap* heap, int32_t firstPart);
    ~TalkTabs() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

    // Greys and disables the flagged tabs and moves the cursor to the first enabled one; its
    // index is written to *first (left as it is when every tab is disabled).
    void SetTabStates(const int32_t* disabled4, int32_t* first);
    // Every tab enabled and white.
    void Reset();
    bool TabDisabled(int32_t i) const { return i >= 0 && i < kTabs && disabled_[i] != 0; }
    uint32_t TabColour(int32_t i) const { return i >= 0 && i < kTabs ? tints_[i].rgba : 0; }

  private:
    class Tint : public PartModifier {
      public:
        void Apply(QlvPart* part) override;
        uint32_t rgba = kEnabledRgba;
    };
    void ApplyStates();

    ScreenLayoutPack pack_;
    int32_t firstPart_;
    int32_t disabled_[kTabs] = {};
    Tint tints_[kTabs];
    bool made_ = false;
};

class TalkTabsContract : public TalkTabs {
  public:
    TalkTabsContract(TaskBase* owner, int32_t id, CHeap* heap) : TalkTabs(owner, id, heap, 90) {}
};
class TalkTabsFee : public TalkTabs {
  public:
    TalkTabsFee(TaskBase* owner, int32_t id, CHeap* heap) : TalkTabs(owner, id, heap, 102) {}
};
class TalkTabsRenewal : public TalkTabs {
  public:
    TalkTabsRenewal(TaskBase* owner, int32_t id, CHeap* heap) : TalkTabs(owner, id, heap, 114) {}
};

// One category's options: the choice list of as many rows, each row's text from the option
// texts, its mark 121 for a hinted option (else 120) and its state the used flag.
class TalkOptionList : public EventChoiceList {
  public:
    TalkOptionList(TaskBase* owner, int32_t id, CHeap* heap)
        : EventChoiceList(owner, id, heap, 4) {}
    void SetOption(int32_t row, const MessageTable* table, int32_t textId, bool hinted, bool used);
};

// The 26 start values; the parent's two answer words are pointers of their own.
struct TalkPickerStart {
    int32_t mode = 0;  // 0 contract, 1 fee, 2 renewal talk
    int32_t disabled[4] = {};
    int32_t used[4][4] = {};
    int32_t player = -1;
    int32_t club = -1;
    int32_t hint = 0;
    int32_t* category = nullptr;
    int32_t* option = nullptr;
};

class MenuCtrl_EvTransferSub : public MenuCtrl {
  public:
    static constexpr int32_t kInfoFile = 313;
    static constexpr int32_t kOptionTextFile = 345;
    static constexpr int32_t kGuide = 206;
    static constexpr int32_t kUsedMessage = 500;
    enum State : int32_t { kLoading = 0, kStarted = 1, kChoosing = 2, kClosing = 4, kDone = 5 };

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_EvTransferSub() override;

    void SetStartValues(const TalkPickerStart& start) { start_ = start; }
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == kDone ? 1 : 0; }

    int32_t State() const { return state_; }
    int32_t CurrentCategory() const { return category_; }
    int32_t TabsHandle(int32_t mode) const { return mode >= 0 && mode < 3 ? tabs_[mode] : -1; }
    int32_t ListHandle(int32_t category) const {
        return category >= 0 && category < 4 ? lists_[category] : -1;
    }
    // Whether the season rules recommend the option (set by Open).
    bool Recommended(int32_t category, int32_t option) const;

  private:
    void ShowCategory(int32_t category);

    TalkPickerStart start_;
    int32_t state_ = kLoading;
    int32_t tabs_[3] = {-1, -1, -1};
    int32_t lists_[4] = {-1, -1, -1, -1};
    int32_t current_ = -1;
    int32_t category_ = 0;
    uint8_t recommended_[4][4] = {};
    MenuGuideFile info_;
    FileBase* texts_ = nullptr;
    MessageTable textTable_;
};
