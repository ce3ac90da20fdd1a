#pragma once
// MenuCtrl_ReportTokubetu ("REPORT_TOKUBETU", menu 33): the report on squad players who finished
// a special training. The squad's manager speaks before the first player, then each player; a
// growth card shows his old and new ratings and the play-style view the style he learnt. With
// five full slots the manager picks the style to give up (a prompt and the play-style list).
// The report writes the member's play-style slots and nothing else.
// Module of the event and report menus; it uses the event person, the growth card and the
// season data's special-training list.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/sim/sim_training_reports.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;
class GrowthCard;
class PlayStyleView;
class PlayStyleListScreen;
class YesNoPrompt;

class MenuCtrl_ReportTokubetu : public MenuCtrl {
  public:
    static constexpr int32_t kMusic = 20;
    static constexpr int32_t kMessageFile = 408;
    static constexpr int32_t kPracticeTexts = 428;
    static constexpr int32_t kNoSlot = 10000;

    MenuCtrl_ReportTokubetu(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_ReportTokubetu() override;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t State() const { return state_; }
    int32_t TrainedCount() const { return trained_; }
    int32_t ChosenSlot() const { return chosen_; }
    // The last message number sent and how many were sent.
    int32_t LastMessage() const { return lastMessage_; }
    int32_t MessagesSent() const { return messagesSent_; }
    int32_t ManagerSetUps() const { return managerSetUps_; }
    int32_t PlayerSetUps() const { return playerSetUps_; }
    GrowthCard* Card() const;
    PlayStyleView* View() const;
    PlayStyleListScreen* List() const;
    YesNoPrompt* Prompt() const;

    // The message of group k (0 secretary, 1 manager, 2 player) with number n: n + 100 (k + 1).
    static int32_t GroupMessage(int32_t group, int32_t n) { return n + 100 * (group + 1); }
    // The explanation of an entry: 440 for practices 17..29, 430 for 30, else 400 below level
    // 10, 420 with a message kind, 410.
    static int32_t Explanation(const SpecialTrainingEntry& e);

  private:
    bool NextEntry();
    void Say(int32_t group, int32_t n);
    // Message n itself, on the name plate of group k.
    void SayDirect(int32_t n, int32_t group);
    void SetUpPlayer();
    void ShowList(int32_t mode);
    void Reveal(int32_t handle);
    bool StopWhileOpen();
    void AskPrompt(int32_t text);
    int32_t Decided(int32_t handle);

    int32_t state_ = 0;
    int32_t trained_ = 0;
    int32_t position_ = -1;
    int32_t peopleShown_ = -1;
    int32_t extra_ = -1;
    int32_t card_ = -1;
    int32_t view_ = -1;
    int32_t list_ = -1;
    int32_t prompt_ = -1;
    FileBase* messages_ = nullptr;
    FileBase* practices_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    int32_t counter_ = 0;
    const SquadRecord* squad_ = nullptr;
    const SpecialTrainingEntry* entries_ = nullptr;
    SquadMember* member_ = nullptr;
    int32_t layer_ = 0;
    int32_t chosen_ = -1;
    bool started_ = false;
    int32_t lastMessage_ = -1;
    int32_t messagesSent_ = 0;
    int32_t managerSetUps_ = 0;
    int32_t playerSetUps_ = 0;
    char16_t count_[12] = {};
    MenuPerson person_;
};
