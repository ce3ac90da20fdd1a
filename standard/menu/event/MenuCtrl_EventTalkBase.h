#pragma once
// MenuCtrl_EventTalkBase: the base of the talk events. It adds to the event base the talk
// parameters, the derived commands of the talk scripts (waits, random and club-position
// variables, season flags, top-bar money counts, tutorial marks, complaint settlements), their
// conditions, the mapping of a season event onto the cast and the message placeholders by its
// type's argument layout, the cast rule of cast row 15 by talk kind and script, and the
// own-update state in which a command waits, among others for a panel of its talk screens
// (child 0).
// Module of the event menus.
#include <cstdint>

#include "standard/menu/event/MenuCtrl_EventBase.h"
#include "standard/menu/event/TalkTopics.h"

class FileBase;
class MenuCtrl_EventTalkScreens;
struct SimEvent;

class MenuCtrl_EventTalkBase : public MenuCtrl_EventBase {
  public:
    static constexpr int32_t kPlayStyleNames = 364;
    static constexpr int32_t kAbilityNames = 365;
    enum TalkParam : int32_t {
        kSponsor = 0,
        kAmountA,
        kCompetition,
        kSubjectId,
        kSubjectClub,
        kAmountB,
        kCost,
        kAmountC,
        kChoiceResult,
        kAmountD,
        kAmountE,
        kMemberPlayer,
        kMemberIndex,
        kMemberFlag,
        kTalkParams
    };

    MenuCtrl_EventTalkBase(TaskBase* owner, CHeap* heap);

    void CreateEventScreens() override;
    void ReleaseEvent() override;
    bool RunCommand(const uint8_t* record) override;
    bool TestCondition(const uint8_t* record) override;
    int32_t UpdateOwn() override;

    // Cast row 15's person by the talk kind and the current script id.
    void SetTalkCastByScript();
    // The person of cast row 15 for (talk kind, script id), or -1 when the pair has no rule.
    static int32_t TalkCastPerson(int32_t kind, int32_t script);
    void EnterOwnUpdate(int32_t mode);
    // The event's placeholders, cast and subject by the argument layout of its type.
    void SetEventArguments(const SimEvent& event);
    void SetTalkArguments(int32_t layout, const SimEvent& event);
    // Person n (0..2) of a talk: placeholder B n, the cast row's person and its variant.
    void SetTalkPerson(int32_t n, int32_t row, int32_t personId);

    int32_t& Param(int32_t i) { return params_[i < 0 || i >= kTalkParams ? 0 : i]; }
    int32_t OwnMode() const { return ownMode_; }
    int32_t WaitCounter() const { return wait_; }
    int32_t TalkKind() const { return talkKind_; }
    int32_t SubjectValue(int32_t i) const { return subjectValues_[i & 1]; }
    uint32_t ScreenFlags() const { return screenFlags_; }
    MenuCtrl_EventTalkScreens* TalkScreens() const { return screens_; }
    const TalkTopic& Topic(int32_t i) const { return topics_[i < 0 || i >= kTalkTopics ? 0 : i]; }
    int32_t TopicPosition() const { return topicPos_; }
    int32_t TutorialCounter() const { return tutorialCounter_; }

  protected:
    int32_t talkKind_ = 0;
    uint32_t screenFlags_ = 0;

  private:
    void CountOnTopBar(int32_t amount, int32_t mode);
    // The talk screens as the active child, or null (the command then does nothing).
    MenuCtrl_EventTalkScreens* Panels();
    bool PanelCommand(int32_t code, const uint8_t* record);
    void PickTopicClubs();
    void NextTopic();
    void RemoveMember();
    // Text id of a name file (ability or play-style names), blank while it is not loaded.
    static const char16_t* NameText(const FileBase* file, int32_t id);

    int32_t params_[kTalkParams] = {290, 0, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    TalkTopic topics_[kTalkTopics] = {};
    int32_t topicPos_ = 0;
    int32_t tutorialCounter_ = 0;
    int32_t topicClubs_[5] = {};
    int32_t subjectValues_[2] = {};
    int32_t topicClub_ = 0;
    int32_t ownMode_ = 0;
    int32_t wait_ = 0;
    MenuCtrl_EventTalkScreens* screens_ = nullptr;
    FileBase* abilityNames_ = nullptr;
    FileBase* playStyleNames_ = nullptr;
};
