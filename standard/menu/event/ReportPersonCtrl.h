#pragma once
// What the awakening and special training reports share: the squad's manager, who speaks before
// the first entry only, then each entry's player on the event person with his name plate, the
// two report text files (messages and practice texts) and the message calls of the groups.
// Each report has its own MenuPerson and so its own playing flag.
// Module of the event and report menus; it uses the event person and the season data's squad.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

class ReportPersonCtrl : public MenuCtrl {
  public:
    static constexpr int32_t kMusic = 20;
    static constexpr int32_t kPracticeTexts = 428;
    // The states the reports share: 0 loading, 1 the background, 6 the next entry; the manager
    // comes on (7), speaks (8, 9) and leaves (10); the entry's player comes on (11), then the
    // report's own steps follow from 12. After the last entry the report closes in its close
    // state c, pops in c + 1 and has ended in c + 2.
    static constexpr int32_t kNextEntry = 6;
    static constexpr int32_t kManagerIn = 7;
    static constexpr int32_t kPlayerIn = 11;
    static constexpr int32_t kPlayerSpeaks = 12;

    void Open() override;

    int32_t State() const { return state_; }
    // The last message number sent, how many were sent and how many people were set up.
    int32_t LastMessage() const { return lastMessage_; }
    int32_t MessagesSent() const { return messagesSent_; }
    int32_t ManagerSetUps() const { return managerSetUps_; }
    int32_t PlayerSetUps() const { return playerSetUps_; }
    const MenuPerson& Person() const { return person_; }

    // The message of group k (0 secretary, 1 manager, 2 player) with number n: n + 100 (k + 1).
    static int32_t GroupMessage(int32_t group, int32_t n) { return n + 100 * (group + 1); }

  protected:
    ReportPersonCtrl(TaskBase* owner, CHeap* heap, int32_t messageFile, int32_t closeState);
    ~ReportPersonCtrl() override;

    void AcquireTexts();
    void ReleaseTexts();
    // The message table, once the screens start.
    void StartTexts();
    // The practice text of an entry, from the practice texts' table `table`.
    const char16_t* PracticeText(uint32_t table, int32_t practice) const;

    void Say(int32_t group, int32_t n);
    // Message n itself, on the name plate of group k.
    void SayDirect(int32_t n, int32_t group);
    // Stops the motion while the message window is open; true once the message is acknowledged.
    bool StopWhileOpen();

    // Moves `position_` to the next entry of the report's list; false after the last.
    virtual bool NextEntry() = 0;
    // State 6: true when the resident task is ready and an entry is next; without one the
    // report goes to its close state.
    bool EntryNext();
    // The next entry's person: the manager before the first entry (state 7), else the player
    // (state 11).
    void MeetPerson();
    // Runs the shared states (all but 6 and the report's own); false in any other state, else
    // `*result` is the update's result. `count` is how many entries the report has.
    bool SharedSteps(int32_t count, int32_t* result);
    // Hooks of the person steps: as the manager fades in, and as the player does.
    virtual void OnManagerIn() {}
    virtual void OnPlayerIn() {}

    int32_t state_ = 0;
    int32_t position_ = -1;
    int32_t peopleShown_ = -1;
    int32_t counter_ = 0;
    int32_t layer_ = 0;
    bool started_ = false;
    const SquadRecord* squad_ = nullptr;
    int32_t player_ = 0;  // the current entry's player
    MessageTable table_;
    MenuPerson person_;

  private:
    void SetUpPlayer();

    int32_t messageFile_;
    int32_t closeState_;
    FileBase* messages_ = nullptr;
    FileBase* practices_ = nullptr;
    MessageWindow::Message message_;
    int32_t lastMessage_ = -1;
    int32_t messagesSent_ = 0;
    int32_t managerSetUps_ = 0;
    int32_t playerSetUps_ = 0;
};
