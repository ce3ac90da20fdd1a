#pragma once
// MenuCtrl_SebangoSetting ("SEBANGO_SETTING"): shirt numbers 1..99 for the members of a squad.
// The member list shows each number; a member opens the grid of numbers, in which a choice
// gives him the number, its holder first taking the lowest free one and then, when the member
// had a number, the member's old one. Mode 0 works on the own squad after an introduction by
// the secretary; mode 1 on the squad of a versus club being made. Every change is written at
// once; leaving asks first.
// Module of the player management menus.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/player/NumberScreens.h"
#include "standard/sim/sim_menu_personnel.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;
struct SquadRecord;

struct SebangoParams {
    int32_t mode;        // 0 the own club, 1 the given squad
    SquadRecord* squad;  // mode 1: the versus club's squad being made
};

class MenuCtrl_SebangoSetting : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 442;
    static constexpr int32_t kLeaveQuestion = 28;
    static constexpr int32_t kUnnumberedQuestion = 29;
    enum Screen : int32_t { kList = 0, kGrid = 1, kPrompt = 2 };

    struct NumberRow {
        int32_t playerId;
        int32_t slot;
        int32_t number;  // -1 none
        int32_t line;
    };

    MenuCtrl_SebangoSetting(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override { layer_ = layer; }
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // Row r (the last row when beyond it) takes number n, swapping with its holder.
    void AssignNumber(int32_t row, int32_t n);

    int32_t GetState() const { return state_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t RowCount() const { return count_; }
    const NumberRow& Row(int32_t i) const { return rows_[i]; }
    int32_t PromptMessage() const { return promptMessage_; }
    const SimNumberSet& InUse() const { return inUse_; }

  private:
    void BuildRows();
    void FillScreens(bool refresh);
    void SetNumber(NumberRow& row, int32_t n);
    // The lowest number 1..99 not in use; n when all are.
    int32_t GiveFreeNumber(int32_t n) const;
    void Say(int32_t id);

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t handles_[3] = {-1, -1, -1};
    int32_t mode_ = 0;
    NumberRow rows_[kNumberRows] = {};
    int32_t count_ = 0;
    SimNumberSet inUse_{};
    int32_t kitColour_ = 0;
    SquadRecord* squad_ = nullptr;
    int32_t messageId_ = 100;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    int32_t said_ = -1;
    int32_t decided_ = -1;
    int32_t layer_ = 0;
    int32_t promptMessage_ = -1;
    MenuPerson person_;
};
