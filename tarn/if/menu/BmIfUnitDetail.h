#pragma once
// The unit detail screen (battle product 50): one member of the army in detail, a header (face,
// name, job, class icon, level), up to four tabs and, for the selected tab, a left and a right
// page. Message 118 names the member; 119 and 120 enter and leave the detail mode, in which the
// left page shows the item under the right page's cursor. A screen made with variant 1 also
// has the edit mode, in which a weapon slot or the clothes take a choice from the stock.
#include <cstdint>
#include <vector>

#include "tarn/if/IfController.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/menu/BmIfUnitDetailEdit.h"
#include "tarn/if/menu/BmIfUnitDetailTabs.h"

class BmMember;

class BmIfUnitDetail : public IfController {
  public:
    static constexpr int32_t kProductId = 50;

    // The screen's parts creator: 1 the face part for index 12, else a sprite part; 2 a number;
    // 3 a line of text; 4 a cell group; 11 a scroll bar; the others as the base.
    class Creator : public IfPartsFactory {
      public:
        IfParts* CreateSprite(const IfPartsDesc& desc) override;
        IfParts* CreateNumber(const IfPartsDesc& desc) override;
        IfParts* CreateText(const IfPartsDesc& desc) override;
        IfParts* CreateListGroup(const IfPartsDesc& desc) override;
        IfParts* CreateScrollBar(const IfPartsDesc& desc) override;
    };

    // What the status icons ask of the battle (the battle interface installs it; without it no
    // status shows): the status mask of a member and its unit, and the icon cell of condition
    // 0..7 of the current battle area for the active phase's side (-1 none).
    struct BattleHooks {
        uint32_t (*statusBits)(const BmMember* member);
        int32_t (*areaConditionIcon)(int32_t condition);
    };
    static void SetBattleHooks(const BattleHooks* hooks);

    BmIfUnitDetail(IfController* manager, int32_t variant);
    ~BmIfUnitDetail() override;

    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateParts(IfPartsFactory* factory) override;

    int32_t GetStep() const { return step_; }
    uint32_t GetModes() const { return modes_; }
    int32_t GetTab() const { return tab_; }
    int32_t GetLeftPage() const { return leftPage_; }
    int32_t GetRightPage() const { return rightPage_; }
    BmMember* GetMember() const { return member_; }
    int32_t GetEditedSlot() const { return editedSlot_; }
    int32_t GetReturnScreen() const { return returnScreen_; }
    int32_t GetStatusPosition() const { return statusPosition_; }
    // Builds (or finds again) the page of that id and fills it for the member; also the pages
    // that no tab shows (orders 177, skills 265). Other ids do nothing.
    void _buildPage(int32_t id);

  private:
    // The screen's live part of that id: parts of a page on its way out are passed over.
    IfParts* part(int32_t id);
    BmIfTabSubject subject() const;
    void _setSubject(const IfMessage& message);
    void _changeTab(int32_t tab, bool animate);
    void _switchPage(int32_t tab, bool select, int32_t left, int32_t right, bool animate);
    void _showSection(int32_t rightPage);
    IfParts* makePage(int32_t id);
    void fillEquipment(IfParts* page);
    void fillChoices(IfParts* page);
    void buildItemPage(IfParts* page);
    void fillPotentials(IfParts* page);
    void buildBasicPage(IfParts* page);
    void fillBasic();
    void fillVehicleWeapons(IfParts* page);
    void fillOrders(IfParts* page);
    void fillPotentialChoices(IfParts* page);
    void fillSkills(IfParts* page);
    void buildSelectionPage(IfParts* page);
    int _updateSelectionDetail();
    int _updateItemDetail(int32_t rightIndex);
    // The right page's index in the page table (4 equipment, 8 vehicle weapons, ...).
    int32_t rightIndex() const;
    void _updateHeader();
    void _updateStatusIcons();
    int _execMsgPad();
    int decideInDetail();
    int decideOrCancelInEdit(uint32_t bits);
    void _enterDetail();
    void _leaveDetail();
    int _execMsgListChange(IfParts* sender);
    int _execMsgPartsEvent(IfParts* sender, IfMessage* message);
    void moveCursorMark(int32_t list, int32_t mark);
    void toOwner(int32_t id);

    int32_t step_ = 0;
    uint32_t modes_ = 0;
    int32_t tab_ = 0;
    int16_t leftPage_ = -1;
    int16_t rightPage_ = -1;
    int32_t returnScreen_ = 0;
    int32_t variant_;
    int32_t memberId_ = -1;
    BmMember* member_ = nullptr;
    int32_t editedSlot_ = -1;
    int32_t statusPosition_ = 0;
    bool slotsTaken_ = false;
    BmIfSpriteSet layout_;
    BmIfSpriteSet icons_;
};
