#pragma once
// MenuCtrl_EvGrowthPerson: the talk of "EV_GROWTH_PERSON", file 70 (messages 311). In mode 1 it
// walks the squad slots whose member event bit 35 marks a growth to report and, for each, runs
// script 1 with the growth card: commands 25 (show and open the card), 26 (close it) and 94
// (start its animation) wait for the card. Its conditions never jump.
// Module of the event menus.
#include <cstdint>

#include "standard/menu/event/MenuCtrl_EventBase.h"

class GrowthCard;

class MenuCtrl_EvGrowthPerson : public MenuCtrl_EventBase {
  public:
    static constexpr int32_t kScriptFile = 70;
    static constexpr int32_t kMessageFile = 311;
    static constexpr int32_t kGrowthBit = 35;

    using MenuCtrl_EventBase::MenuCtrl_EventBase;

    // Block {mode 0..2}.
    void Setup(const void* block, uint32_t size);
    int32_t GetScreenCount() override { return 1; }
    void CreateEventScreens() override;
    void StartEvent() override;
    void ChooseScript() override;
    bool RunCommand(const uint8_t* record) override;
    bool TestCondition(const uint8_t* /*record*/) override { return false; }
    int32_t UpdateOwn() override;

    int32_t Mode() const { return mode_; }
    int32_t MemberSlot() const { return slot_; }
    int32_t OwnMode() const { return ownMode_; }
    GrowthCard* Card() const;

  private:
    int32_t ownMode_ = 0;
    int32_t mode_ = 0;
    int32_t slot_ = 0;
    int32_t cardHandle_ = -1;
};
