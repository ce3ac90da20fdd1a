#pragma once
// The talks about squad members and arrivals: "EV_NYUDAN" (the new arrivals, file 76),
// "EV_ISEKI_HOUKOKU" (the transfer reports, file 76), "EV_TALK" (a talk with one player,
// file 77), "EV_FUMAN_BAKUHATSU" (the complaints that break out, file 77) and
// "EV_FUMAN_BAKUHATSU_RESULT" (how the outbursts ended, file 77). Each picks its scripts from
// its source in the season data, in order, and ends when the source has none left.
// Module of the event menus.
#include <cstdint>

#include "standard/menu/event/MenuCtrl_EventTalkBase.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_types.h"

class MenuCtrl_EvNyudan : public MenuCtrl_EventTalkBase {
  public:
    MenuCtrl_EvNyudan(TaskBase* owner, CHeap* heap);
    void CreateEventScreens() override;
    void ChooseScript() override;

  private:
    void Greet(int32_t playerId);

    int32_t phase_ = 0;
    int32_t index_ = 0;
    int32_t counter_ = 0;
};

class MenuCtrl_EvIsekiHoukoku : public MenuCtrl_EventTalkBase {
  public:
    MenuCtrl_EvIsekiHoukoku(TaskBase* owner, CHeap* heap);
    void CreateEventScreens() override;
    void ChooseScript() override;

  private:
    int32_t index_ = 0;
};

class MenuCtrl_EvTalk : public MenuCtrl_EventTalkBase {
  public:
    MenuCtrl_EvTalk(TaskBase* owner, CHeap* heap);
    // Block {player id}; the member and its condition record are copied here.
    void Setup(const void* block, uint32_t size);
    void CreateEventScreens() override;
    void ChooseScript() override;

  private:
    SquadMember member_{};
    PersonalRecord condition_{};
    int32_t done_ = 0;
};

// The two outburst talks: a list of member slots, each told in two scripts.
class MenuCtrl_EvMemberListTalk : public MenuCtrl_EventTalkBase {
  public:
    MenuCtrl_EvMemberListTalk(TaskBase* owner, CHeap* heap);
    void CreateEventScreens() override;
    void ChooseScript() override;
    int32_t ListCount() const { return count_; }

  protected:
    // The script of the slot's phase (0 none), after the talk base's member fields are set.
    virtual int32_t ScriptFor(int32_t slot, int32_t phase) = 0;
    // Sets the slot's player as person 0 and the subject and its amounts.
    virtual void Arguments(int32_t slot);
    void SetList(int32_t count);

    int32_t list_[kSimSquadSlots] = {};

  private:
    int32_t count_ = 0;
    int32_t index_ = 0;
    int32_t phase_ = 0;
};

class MenuCtrl_EvFumanBakuhatsu : public MenuCtrl_EvMemberListTalk {
  public:
    MenuCtrl_EvFumanBakuhatsu(TaskBase* owner, CHeap* heap);
    void Setup(const void* block, uint32_t size);

  protected:
    int32_t ScriptFor(int32_t slot, int32_t phase) override;
    void Arguments(int32_t slot) override;
};

class MenuCtrl_EvFumanBakuhatsuResult : public MenuCtrl_EvMemberListTalk {
  public:
    MenuCtrl_EvFumanBakuhatsuResult(TaskBase* owner, CHeap* heap);
    void Setup(const void* block, uint32_t size);

  protected:
    int32_t ScriptFor(int32_t slot, int32_t phase) override;
};
