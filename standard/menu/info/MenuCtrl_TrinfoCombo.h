#pragma once
// MenuCtrl_TrinfoCombo ("TRINFO_COMBO", menu 35): after training the manager, an event person,
// reports the combination that formed between players: one message of file 428's table 2 by
// the combination's type, with the players' names. A record without a counted entry shows no
// message; the person fades in and out. It reads the season data and writes none.
// Module of the information and records menus; it uses the event person, the message window
// and the training's combination block.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/sim/sim_training_programme.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;
struct SquadRecord;

class MenuCtrl_TrinfoCombo : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 428;
    static constexpr int32_t kMessageTable = 2;

    MenuCtrl_TrinfoCombo(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_TrinfoCombo() override;

    // The counted entries of the record (player and tier set), in order; their number.
    static int32_t ValidEntries(const TrainingComboRecord& record, int32_t out[3]);
    // The players' names for the record's type in B0 and B1 (nothing with fewer than two
    // counted entries, nor for a type above 23). `trainingPlayer` is the player the training
    // state holds.
    static void SetComboNames(const TrainingComboRecord& record, const SquadRecord& squad,
                              int32_t trainingPlayer);
    // Types 0..16: the first two counted players; the first takes B1 when he is the training
    // player, the second the other slot.
    static void SetPairNames(const TrainingComboRecord& record, const int32_t valid[3],
                             int32_t trainingPlayer);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t State() const { return state_; }
    const TrainingComboRecord& Record() const { return record_; }
    bool MessageShown() const { return shown_; }

  private:
    void ShowComboMessage();

    int32_t state_ = 0;
    int32_t layer_ = 0;
    FileBase* messages_ = nullptr;
    const SquadRecord* squad_ = nullptr;
    TrainingComboRecord record_{};
    bool shown_ = false;
    MessageTable table_;
    MessageWindow::Message message_;
    MenuPerson manager_;
};
