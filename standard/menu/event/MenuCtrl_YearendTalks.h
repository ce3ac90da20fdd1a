#pragma once
// The own club's two year-end talks after the award announcement, both spoken by the current
// secretary from the year-end message file (441):
// MenuCtrl_YearendDendou ("YEAREND_DENDOU", menu 68): the leaving members who meet a hall-of-
// fame condition enter the club's hall of fame of 50 places; with too few free places the player
// picks, candidate by candidate, the place to replace or the first free one (row r of page p
// is place r + 10 p) or registers nobody more.
// MenuCtrl_YearendMgrConv ("YEAREND_MGRCONV", menu 67): the leaving members who can become
// staff candidates, talked about and then shown in a player list.
// Module of the event and report menus; it uses the hall of fame's screens, the player list,
// the yes/no prompt, the event person and the year-end member tests.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/PlayerListEntry.h"

class FileBase;

// What both talks share: the message file, the secretary and the shown message.
class MenuCtrl_YearendTalk : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 441;

    MenuCtrl_YearendTalk(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_YearendTalk() override;

    int32_t State() const { return state_; }
    int32_t LastShown() const { return shown_; }
    const MenuPerson& Person() const { return person_; }

  protected:
    void AcquireTalk(const TaskEventHuman::StartParams& start);
    void ReleaseTalk();
    void StartTalk();
    // Shows the message unless it is the one shown last (`again` shows it anew).
    void Message(int32_t id, bool again = false);
    void StopWhileOpen();
    // States 0 to 2 of both talks and the motion of state 3: ready once the screens, the file
    // and the person are; the opening message about `player` in the talk style; its answer;
    // then motion 0. True once state 3 has started its motion (the caller goes on); `result`
    // is the update result otherwise.
    bool StepOpening(int32_t message, int32_t player, int32_t* result);

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t layer_ = 0;
    FileBase* file_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    int32_t shown_ = -1;
    MenuPerson person_;
};

class MenuCtrl_YearendDendou : public MenuCtrl_YearendTalk {
  public:
    static constexpr int32_t kMaxCandidates = 23;
    static constexpr int32_t kRegisterNobody = 10000;

    MenuCtrl_YearendDendou(TaskBase* owner, CHeap* heap) : MenuCtrl_YearendTalk(owner, heap) {}
    ~MenuCtrl_YearendDendou() override;

    // The block is not read.
    void Setup(const void* block, uint32_t size);
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t CandidateCount() const { return count_; }
    int32_t Candidate(int32_t i) const { return i >= 0 && i < count_ ? players_[i] : 0; }
    int32_t Condition(int32_t i) const { return i >= 0 && i < count_ ? conditions_[i] : -1; }
    int32_t Current() const { return current_; }
    int32_t ListHandle() const { return list_; }
    int32_t PromptHandle() const { return prompt_; }

  private:
    void Write(int32_t index, int32_t place);

    int32_t prev_ = 0;
    int32_t list_ = -1;
    int32_t detail_ = -1;
    int32_t prompt_ = -1;
    int32_t count_ = 0;
    int32_t players_[kMaxCandidates] = {};
    int32_t conditions_[kMaxCandidates] = {};
    int32_t current_ = 0;
    int32_t row_ = 0;
    int32_t page_ = 0;
    bool skip_ = false;
    bool listMode_ = false;
};

class MenuCtrl_YearendMgrConv : public MenuCtrl_YearendTalk {
  public:
    static constexpr int32_t kMaxCandidates = 23;

    MenuCtrl_YearendMgrConv(TaskBase* owner, CHeap* heap) : MenuCtrl_YearendTalk(owner, heap) {}
    ~MenuCtrl_YearendMgrConv() override;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t CandidateCount() const { return count_; }
    // The candidates in list order (sorted by position line).
    int32_t Sorted(int32_t i) const {
        return i >= 0 && i < sortedCount_ ? sorted_[i].member.player_id : 0;
    }
    int32_t ListHandle() const { return list_; }

  private:
    int32_t list_ = -1;
    PlayerListEntry candidates_[kMaxCandidates] = {};
    PlayerListEntry sorted_[kMaxCandidates] = {};
    int32_t count_ = 0;
    int32_t sortedCount_ = 0;
};
