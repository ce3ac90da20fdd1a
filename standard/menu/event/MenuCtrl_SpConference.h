#pragma once
// MenuCtrl_SpConference: the supporter conference of "SP_CONFERENCE" (scripts 1-5 of file 67,
// messages 308). Its commands hand the frame to the conference's own states: the result of the
// last commitment, the support gauge that three graded contributions fill and the complaints
// reduce, the summary pages and the board from which the manager commits to one of up to five
// candidates. The chosen commitment is the only thing it writes to the season data.
// Module of the event menus.
#include <cstdint>

#include "standard/menu/event/ConferenceLogic.h"
#include "standard/menu/event/MenuCtrl_EventBase.h"

class CommitmentBoardScreen;
class CommitmentJudgeScreen;
class CommitmentResultScreen;

class MenuCtrl_SpConference : public MenuCtrl_EventBase {
  public:
    static constexpr int32_t kScriptFile = 67;
    static constexpr int32_t kMessageFile = 308;
    static constexpr int32_t kFiles[3] = {342, 432, 420};
    enum Screen : int32_t { kA = 0, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kScreens };

    MenuCtrl_SpConference(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_SpConference() override;

    int32_t GetScreenCount() override { return kScreens; }
    void CreateEventScreens() override;
    void SetEventLayer(int32_t layer) override;
    void ReleaseEvent() override;
    void StartEvent() override;
    void ChooseScript() override;
    void OnScriptEnd() override { ++scriptIndex_; }
    int32_t UpdateOwn() override;
    bool RunCommand(const uint8_t* record) override;
    bool TestCondition(const uint8_t* record) override;
    int32_t GetMessageId(const uint8_t* record) override;
    int32_t GetMessageGuide() override { return 3; }

    int32_t ConferenceState() const { return state_; }
    int32_t GroupPosition() const { return groupPosition_; }
    int32_t Motion() const { return motion_; }
    int32_t VoiceCount() const { return voiceCount_; }
    int32_t MessageMode() const { return messageMode_; }
    int32_t LastBoardCursor() const { return lastCursor_; }
    int32_t BoardMessages() const { return boardMessages_; }
    // The page of the board message shown last (-1 none yet).
    int32_t LastBoardPage() const { return lastBoardPage_; }
    // The complaints still to be taken (the evaluation made at construction).
    ConferenceEvaluation& Complaints() { return complaints_; }
    int32_t Handle(int32_t screen) const {
        return screen >= 0 && screen < kScreens ? screens_[screen] : -1;
    }
    CommitmentResultScreen* Result() const;
    CommitmentJudgeScreen* Judge() const;
    CommitmentBoardScreen* Board() const;

  private:
    void Enter(int32_t state);
    void Resume();
    void SetMotion(int32_t motion);
    void MotionByGrade(int32_t grade) { SetMotion(ConferenceMotion(grade)); }
    void SetMessageMode(int32_t mode);
    void BoardMessage(int32_t n);
    void ShowAndOpen(int32_t screen);
    void Lock(int32_t screen, bool locked);
    // The commit question over the board: tabs, help and board locked.
    void AskQuestion();
    // The tabs and the help unlocked, the help shown.
    void ShowHelp();
    bool Status(int32_t screen, int32_t status) const {
        return IsScreenStatus(screens_[screen], status);
    }
    bool Hidden(int32_t screen) const;
    bool Answered(int32_t screen, int32_t* answer) const;
    bool TakeComplaint(const int32_t* kinds);
    void Step();
    bool Pressed(int32_t button) const;

    int32_t layer_ = 0;
    int32_t saved_ = 4;
    int32_t state_ = 4;
    int32_t changed_ = 0;
    int32_t entry_ = 0;
    FileBase* files_[3] = {};
    int32_t groupPosition_ = 2;
    int32_t frames_ = 0;
    int32_t lastCursor_ = -1;
    int32_t screens_[kScreens] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t scriptIndex_ = 0;
    ConferenceEvaluation complaints_{};
    int32_t messageMode_ = 1;
    int32_t motion_ = 0;
    int32_t voiceCount_ = 0;
    int32_t boardMessages_ = 0;
    int32_t lastBoardPage_ = -1;
    MessageTable boardTable_;
    MessageWindow::Message boardMessage_;
};
