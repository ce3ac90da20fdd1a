#pragma once
// ColleTitleScreen: the title bar of the collections on "cmn_menu_layout" of the common pack: one
// panel ("cmn_menu_parts" item 0) with a common text over its parts 2 and 3.
// CharaColleTitleScreen and EveColleTitleScreen are the two collections' bars.
// Module of the information and records menus; it uses the common pack and the view screens.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuViewScreen.h"

class ColleTitleScreen : public MenuViewScreen {
  public:
    ColleTitleScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t textId)
        : MenuViewScreen(owner, id, heap), textId_(textId) {}
    ~ColleTitleScreen() override;

    void ReleaseResources() override;
    void OnStart() override;
    int32_t TextId() const { return textId_; }

  private:
    int32_t textId_;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    ListPart panel_;
    bool made_ = false;
};

class CharaColleTitleScreen : public ColleTitleScreen {
  public:
    CharaColleTitleScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : ColleTitleScreen(owner, id, heap, 183) {}
};

class EveColleTitleScreen : public ColleTitleScreen {
  public:
    EveColleTitleScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : ColleTitleScreen(owner, id, heap, 184) {}
};
