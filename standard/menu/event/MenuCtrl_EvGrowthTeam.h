#pragma once
// MenuCtrl_EvGrowthTeam: the talk of "EV_GROWTH_TEAM" about the squad's growth, file 71
// (messages 312). The opener's mode picks one script and a list kind; the script's commands
// '1'-'4' push a growth list ("GROWTH_LIST", or "GROWLIST_COMPE" for '3') over the talk, which
// goes on when the list has closed. Its conditions never jump.
// Module of the event menus.
#include <cstdint>

#include "standard/menu/event/MenuCtrl_EventBase.h"

class MenuCtrl_EvGrowthTeam : public MenuCtrl_EventBase {
  public:
    static constexpr int32_t kScriptFile = 71;
    static constexpr int32_t kMessageFile = 312;
    static constexpr uint32_t kListHeap = 4980736;  // 4.75 MB

    using MenuCtrl_EventBase::MenuCtrl_EventBase;

    // Block {mode 0..6}.
    void Setup(const void* block, uint32_t size);
    void CreateEventScreens() override;
    void OpenEvent() override;
    void ChooseScript() override;
    bool RunCommand(const uint8_t* record) override;
    bool TestCondition(const uint8_t* /*record*/) override { return false; }
    int32_t UpdateOwn() override { return listOpen_ != 0 ? 3 : 2; }

    int32_t Mode() const { return mode_; }
    int32_t ListKind() const { return listKind_; }
    int32_t ListOpen() const { return listOpen_; }
    // The block of "GROWLIST_COMPE" for a list kind, from the own squad.
    static void CompetitionListBlock(int32_t listKind, int32_t out[6]);

  private:
    bool PushList(const char* screenId, const char* className, const void* block, uint32_t size);

    int32_t mode_ = 0;
    int32_t listKind_ = 0;
    int32_t listOpen_ = 0;
};
