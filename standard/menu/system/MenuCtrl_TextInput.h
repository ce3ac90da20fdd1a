#pragma once
// MenuCtrl_TextInput: the one way a menu asks the player for a line of text. The caller fills a
// TextInputParams block, creates the controller on its own heap and pushes it above itself. The
// controller hands the volatile memory to the system, runs the on-screen keyboard, takes the
// memory back, checks the text against the forbidden words and characters of file 354 (entries
// 0..486; messages 10001..10003 explain a refusal, after which the keyboard opens again), then
// copies the accepted text into the caller's buffer, writes the keyboard's decision through the
// result pointer (4 cancelled: the buffer is left alone) and pops itself.
// Module of the start and system menus; it uses the screen controller base, the keyboard screen
// of the system services and the volatile memory of the application frame.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;
class TextInputScreen;

struct TextInputParams {
    int32_t* result = nullptr;
    uint16_t* output = nullptr;
    int32_t maxLength = 0;      // units the output holds, terminator included
    int32_t keyboardLimit = 0;  // characters the keyboard lets the player type
    int32_t kind = 0;           // 0, 1, 2, 3 or 100: character sets and description line
    int32_t inputType = 0;      // -1: the kind's sets
    int32_t forbidEmpty = 0;
    const uint16_t* initialText = nullptr;
    const uint16_t* description = nullptr;
};

class MenuCtrl_TextInput : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 354;
    static constexpr int32_t kKeyboardFile = 440;
    static constexpr int32_t kForbiddenWords = 487;
    static constexpr int32_t kErrorMessageBase = 10000;
    static constexpr int32_t kTextUnits = 129;

    enum Error : int32_t { kNoError = 0, kForbiddenWord = 1, kForbiddenChar = 2, kEmpty = 3 };

    MenuCtrl_TextInput(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_TextInput() override;

    // Constructed, bound, initialised and set up with the heap current; its sound started.
    static MenuCtrl_TextInput* Create(TaskBase* owner, const TextInputParams& params, CHeap* heap);
    void Setup(const TextInputParams& params);

    void CreateScreens() override;
    void SetLayer(int32_t priority) override;
    void Start() override;
    int32_t Update() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;

    // Sets the error code for the working text (also the rules the callers may reuse).
    void CheckText();
    int32_t GetError() const { return error_; }
    int32_t GetState() const { return state_; }
    const uint16_t* WorkingText() const { return text_; }
    TextInputScreen* Keyboard() const { return keyboard_; }
    // The message of file 354 last shown, -1 before any.
    int32_t ShownMessage() const { return message_.messageId; }

  private:
    void CopyOutput() const;

    int32_t state_ = 0;
    int32_t error_ = kNoError;
    uint16_t text_[kTextUnits] = {};
    int32_t lastDecision_ = -1;
    int32_t layer_ = 0;
    TextInputParams params_{};
    TextInputScreen* keyboard_ = nullptr;
    bool keyboardAcquired_ = false;
    FileBase* messageFile_ = nullptr;
    FileBase* keyboardFile_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
};
