#pragma once
// MenuCtrl_ReportTokubetu ("REPORT_TOKUBETU", menu 33): the report on squad players who finished
// a special training. The squad's manager speaks before the first player, then each player; a
// growth card shows his old and new ratings and the play-style view the style he learnt. With
// five full slots the manager picks the style to give up (a prompt and the play-style list).
// The report writes the member's play-style slots and nothing else.
// Module of the event and report menus; it uses the event person, the growth card and the
// season data's special-training list.
#include <cstdint>

#include "standard/menu/event/ReportPersonCtrl.h"
#include "standard/sim/sim_training_reports.h"

class GrowthCard;
class PlayStyleView;
class PlayStyleListScreen;
class YesNoPrompt;

class MenuCtrl_ReportTokubetu : public ReportPersonCtrl {
  public:
    static constexpr int32_t kCloseState = 25;
    static constexpr int32_t kMessageFile = 408;
    static constexpr int32_t kNoSlot = 10000;

    MenuCtrl_ReportTokubetu(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_ReportTokubetu() override;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t TrainedCount() const { return trained_; }
    int32_t ChosenSlot() const { return chosen_; }
    GrowthCard* Card() const;
    PlayStyleView* View() const;
    PlayStyleListScreen* List() const;
    YesNoPrompt* Prompt() const;

    // The explanation of an entry: 440 for practices 17..29, 430 for 30, else 400 below level
    // 10, 420 with a message kind, 410.
    static int32_t Explanation(const SpecialTrainingEntry& e);

  private:
    bool NextEntry() override;
    void OnManagerIn() override;
    void OnPlayerIn() override;
    void ShowList(int32_t mode);
    void Reveal(int32_t handle);
    void AskPrompt(int32_t text);
    int32_t Decided(int32_t handle);

    int32_t trained_ = 0;
    int32_t extra_ = -1;
    int32_t card_ = -1;
    int32_t view_ = -1;
    int32_t list_ = -1;
    int32_t prompt_ = -1;
    const SpecialTrainingEntry* entries_ = nullptr;
    SquadMember* member_ = nullptr;
    int32_t chosen_ = -1;
    char16_t count_[12] = {};
};
