#pragma once
// InfoPlayerListScreen: what the information pages' player lists share: "list_layout" and
// "list_parts" of their pack with the common pack's position icons and cursor, a header and a
// footer, the pack taken from the owner's registry and waited for, and the row parts made.
// Module of the information and records menus; it uses the screen framework's list.
#include <cstdint>

#include "standard/menu/event/ScreenTextFile.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class InfoPlayerListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kMaxRows = 50;

    InfoPlayerListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t pack)
        : MenuListScreen(owner, id, heap), packId_(pack) {}
    ~InfoPlayerListScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;

  protected:
    // The four layouts opened (with the screen's heap current).
    void OpenLayouts();
    // The header and footer as fixed parts at the layout's places.
    void AddHeader(int32_t partsItem, int32_t place);
    void AddFooter(int32_t partsItem, int32_t place);

    CommonPackLayout main_;
    CommonPackLayout parts_;
    CommonPackLayout icons_;
    CommonPackLayout cursor_;
    ListPart rowParts_[kMaxRows];
    int32_t made_ = 0;

  private:
    int32_t packId_;
    ScreenPack pack_;
    ListPart header_;
    ListPart footer_;
};
