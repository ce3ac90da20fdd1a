#pragma once
// The battle's voices: the radio task (chatter at random intervals while a player unit acts,
// radio calls on request, each after a lead-in effect) and the character-voice helpers that
// build a character's battle voice id and play it with the situation's priority.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/slg/battle/SlgRandomBag.h"

class SlgRadioVoice : public KdUnit {
  public:
    static constexpr int32_t kLeadInSe = 301042;

    explicit SlgRadioVoice(Task* parent);
    ~SlgRadioVoice() override;
    void Phase1Begin() override;
    void Phase2Begin() override;

    void ResetTimer();
    void RequestCall(int32_t list);
    int DeferCall(int32_t list);
    void SetEnabled(int32_t on) { enabled_ = on; }
    int32_t IsEnabled() const { return enabled_; }
    int32_t IsCallPending() const { return callPending_; }
    int32_t GetInterval() const { return interval_; }
    int32_t GetChatterStep() const { return chatterStep_; }

  private:
    void update();
    static int32_t callVoice(int32_t list, int32_t value);

    SlgRandomBag bags_[4];
    int32_t chatterGroup_ = 0;
    int32_t enabled_ = 0;
    int32_t callPending_ = 0;
    int32_t callList_ = 0;
    int32_t deferred_ = 0;
    int32_t deferredList_ = 0;
    int32_t interval_ = 0;
    float elapsed_ = 0.0f;
    int32_t chatterStep_ = 0;
    int32_t leadIn_ = -1;
};

class SlgCharacterVoice : public Task {
  public:
    explicit SlgCharacterVoice(Task* parent);
    ~SlgCharacterVoice() override;
};

extern SlgRadioVoice* g_pSlgRadioVoice;
extern SlgCharacterVoice* g_pSlgCharacterVoice;

// The voice id of a character's line: 800000000 + character x 100000 + situation x 1000 +
// variant x 10 (variant -1: a random default variant of the situation).
int32_t SlgMakeCharacterVoiceId(int32_t character, int32_t situation, int32_t variant);
int32_t SlgGetVoicePriority(int32_t situation);
int32_t SlgPlayCharacterVoice(int32_t character, int32_t situation, int32_t variant);
int32_t SlgGetVoiceSituation(int32_t voiceId);
// The rescue line variant of a rescuer and a rescued character; below 1: the pair has none (no
// pair table is loaded yet).
int32_t SlgGetRescueVoiceVariant(int32_t rescuer, int32_t rescued);
int32_t SlgGetCallVariant(int32_t speaker, int32_t other);
// Whether the AI is thinking (the AI system installs the query); no AI: 0.
void SlgSetAiThinkingQuery(int (*query)());
int SlgIsAiThinking();
