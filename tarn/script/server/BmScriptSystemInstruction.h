#pragma once
// The instruction class of the system command set: one handler per command, the step counter
// of the commands that wait, the text buffer of the message commands and the script server.
#include <cstdint>

#include "tarn/script/vm/ScriptInstruction.h"

class BmScriptServer;
class IfManager;

class BmScriptSystemInstruction : public ScriptInstruction {
  public:
    static constexpr int kTextBytes = 512;

    BmScriptSystemInstruction();
    ~BmScriptSystemInstruction() override;
    void InitData() override;

    void cmdGetBootTiming();
    void cmdGetBootParam();
    void cmdBootEvent();
    void cmdIsOnEvent();
    void cmdLoadMtpa();
    void cmdDeleteMtpa();
    void cmdTextTelop();
    void cmdTextSystem();
    void cmdTextHelp();
    void cmdTextSubtitle();
    void cmdGetType();
    void cmdSetEnableSkip();
    void cmdWaitScript();
    void cmdWaitScriptOnButton();
    void cmdGetFrameMilliSec();
    void cmdGetSequence();
    void cmdSetNextSequence();
    void cmdSetLoading();
    void cmdSetBit();
    void cmdResetBit();
    void cmdCheckBit();
    void cmdCheckGameClear();
    void cmdCheckButtonBehavior();
    void cmdDebugPrint();
    void cmdDebugPrintPerformance();
    void cmdDebugPause();

    // Expands the "%" conversions of `text` with `values` into `out` (bounded by `size`,
    // always terminated); a conversion without a value prints 0 or "". 0 when a conversion is
    // not supported (what was built stays).
    static int StringFormat(char* out, int size, const char* text, const ScriptValue* values,
                            int32_t count);

    int32_t GetStep() const { return step_; }

  private:
    // Argument i as a text: a text id looked up in the packs, or a string's characters.
    const char* textArg(int i) const;
    // The text of argument 0, formatted with the arguments from `first` when there are any.
    const char* formattedText(int first);
    void freeText();
    bool suspended() const;
    IfManager* windowManager() const;
    // A message record to the window product: id, window kind, text, and the word at +60.
    int sendWindow(int32_t id, int32_t kind, const char* text, int32_t word, float time = 0.0f);
    void telop(int32_t kind, int32_t showId, bool anyStep);

    int32_t step_ = 0;
    int32_t counter_ = 0;
    float elapsed_ = 0.0f;
    char* text_ = nullptr;
    BmScriptServer* server_ = nullptr;
};
