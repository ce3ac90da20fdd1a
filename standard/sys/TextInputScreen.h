#pragma once
// TextInputScreen: lets the player type one line of text with the system's on-screen keyboard.
// The owner sets the kind of input, the length and the initial text, starts it and reads back
// the typed text and a decision (4 cancelled, 3 emptied, 2 left empty, 5 text). The prompt is
// text number "mode" of the message table of file 440, which the owner gives at acquisition.
// The screen framework's menu screen kind that will hold it is not built yet: the owner calls
// its hooks itself.
// Module of the system services; it may use platform/utility, the message tables and the
// program core (heaps: its parameter blocks live in guest memory).
#include <cstdint>

#include "platform/utility/Osk.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/MessageTable.h"

class TextInputScreen {
  public:
    DECLARE_HEAP_ALLOCATED

    static constexpr int32_t kPromptUnits = 64;
    static constexpr int32_t kInitialUnits = 128;
    static constexpr int32_t kOutputUnits = 129;

    void Setup(int32_t maxLength, int32_t mode, int32_t inputType);
    void SetInitialText(const uint16_t* text);
    void SetPrompt(const uint16_t* text);
    void GetText(uint16_t* buffer, int32_t length) const;
    int32_t GetDecision() const { return decision_; }
    // 1 ready, then the phase once started (3 running, 6 finished); 7 at creation.
    int32_t GetStatus() const { return phase_; }
    int32_t GetInputType() const { return inputType_; }

    // Screen hooks.
    void AcquireResources(const MessageTable& texts);
    void ReleaseResources();
    void Start();
    void Update();
    void OnClose();
    void FrameStep(int32_t framesPerTick);
    const SceUtilityOskParams& Params() const { return params_; }

  private:
    void Fill();
    bool StartKeyboard();

    int32_t request_ = 1;  // 1 ready to start, 2 starting, 3 visible, 4 closing, 5 done
    int32_t phase_ = 7;
    int32_t mode_ = 0;
    int32_t inputType_ = 0;
    bool ready_ = false;
    int32_t maxLength_ = 0;
    int32_t decision_ = -1;
    int32_t previousDecision_ = -1;
    MessageTable texts_;
    uint16_t prompt_[kPromptUnits] = {};
    uint16_t initial_[kInitialUnits] = {};
    uint16_t output_[kOutputUnits] = {};
    SceUtilityOskParams params_{};
    SceUtilityOskData field_{};
};
