#pragma once
// The screens the adventure manager makes: the title screen (types 17 and 18), the name
// confirmation screen (type 19) and the stand-in of a front-end screen this build does not
// have. Each loads its files through the resource server and builds its parts from its layout.
#include <cstdint>

#include "tarn/if/IfController.h"

class AdvManager;
class IfParts;

// What the screens share: their files through the resource server and their failure.
class AdvScreenBase : public IfController {
  public:
    AdvScreenBase(AdvManager* manager, int16_t idCount);
    bool IsFailed() const { return (GetStatus() & kStatusError) != 0; }

  protected:
    // 1 when every file loaded, 0 while one still loads, -1 when one failed.
    static int filesState(const uint64_t* ids, int n);
    static void dropFiles(uint64_t* ids, int n);
    // Builds the parts of a loaded layout file under the root at `depth`; the root, or null.
    IfParts* buildLayout(uint64_t layout, float depth);
    // Reported through the error dialog; the screen kills itself with the failed bit.
    void fail(const char* who, const char* why);
};

// The title: the start prompt, then the four-entry menu (start, continue, load, options).
class AdvTitleScreen : public AdvScreenBase {
  public:
    static constexpr int kEntries = 4;
    static constexpr float kFirstTimer = 40.0f;
    static constexpr float kIdleTimer = 600.0f;

    AdvTitleScreen(AdvManager* manager, int32_t variant);
    ~AdvTitleScreen() override;

    void Phase1Begin() override;
    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    IfProductMemo* TakeMemo() override;
    void SetMemo(IfProductMemo* memo) override;

    int32_t GetVariant() const { return variant_; }
    int32_t GetInputState() const { return inputState_; }
    int32_t GetCursor() const { return cursor_; }
    bool IsPromptShown() const { return promptShown_; }
    bool IsIdleArmed() const { return idleArmed_; }
    // The code the screen leaves when it closes.
    int32_t ResultCode() const;

  private:
    void build();
    void openPart(int32_t id);
    void closePart(int32_t id);
    bool partOpen(int32_t id);
    void showCursor();
    void chooseEntry();
    void applyIndex(int32_t index);
    void onPad();
    void onTimer();
    void requestClose();

    AdvManager* manager_;
    int32_t variant_;
    int32_t inputState_ = 0;
    bool promptShown_ = false;
    bool idleArmed_ = false;
    bool timerStarted_ = false;
    bool closing_ = false;
    bool attract_ = false, options_ = false, continue_ = false, load_ = false, extra_ = false;
    int32_t cursor_ = 0;
    uint64_t resources_[3] = {};
    bool built_ = false;
    bool hasMenu_ = false;
};

// The unit name check and the difficulty dialogue of a new game.
class NameConfirmationScreen : public AdvScreenBase {
  public:
    enum State : int32_t { kNone = -1, kQuit = 0, kDifficulty = 1, kConfirm = 2, kFinished = 3 };
    static constexpr uint32_t kQuitText = 702020001;
    static constexpr uint32_t kDifficultyText = 702020003;
    static constexpr uint32_t kEasyHelp = 702020004;
    static constexpr uint32_t kNormalHelp = 702020005;
    static constexpr uint32_t kConfirmText = 702020006;

    // The message a dialogue step leaves for the next frames to show.
    struct Pending {
        float countdown;
        char text[256];
        uint32_t flags;
        int32_t code;
        float delay;
        int16_t values[2];
        int32_t replyTarget;
    };

    explicit NameConfirmationScreen(AdvManager* manager);
    ~NameConfirmationScreen() override;

    void Phase1Begin() override;
    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;

    int32_t GetState() const { return state_; }
    int32_t GetDifficulty() const { return difficulty_; }
    bool IsLeftUnconfirmed() const { return leftUnconfirmed_; }
    bool IsEmptyNameRefused() const { return emptyName_; }
    static const Pending& GetPending();

  private:
    void step(int32_t next);
    void quitQuestion();
    void difficultyQuestion();
    void confirmation();
    void finish();
    void pend(const char* text, uint32_t flags, int32_t code);
    void answer(int32_t answer);

    AdvManager* manager_;
    int32_t loadStep_ = 0;
    int32_t state_ = kNone;
    int32_t difficulty_ = 0;
    bool leftUnconfirmed_ = false;
    bool emptyName_ = false;
    uint64_t resources_[2] = {};
};

// The EXTRA menu (type 21): a window of three entries under a cursor frame. Entry 0 asks the
// data-link question, entry 2 closes the menu into the contents screen (type 22), cancel asks
// whether to return to the title.
class ExtraMenuScreen : public AdvScreenBase {
  public:
    static constexpr int kRows = 3;
    static constexpr int32_t kTextureFirst = 165;
    static constexpr int32_t kTextureEnd = 168;

    explicit ExtraMenuScreen(AdvManager* manager);
    ~ExtraMenuScreen() override;

    void Phase1Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;

    int32_t GetCursor() const { return cursor_; }
    bool HasListFocus() const { return listFocus_; }
    bool IsWindowOpen();
    bool IsAskingReturn() const { return askingReturn_; }
    bool WillOpenContents() const { return openContents_; }

  private:
    void build();
    IfParts* windowPart();
    void openWindow();
    void closeWindow();
    void windowClosed();
    void moveCursor();
    void decide();
    void ask(const char* text);
    void clearBars();
    void onPad();

    AdvManager* manager_;
    int32_t loadStep_ = 0;
    bool taken_ = false;
    int32_t cursor_ = 0;
    bool listFocus_ = false;
    bool openContents_ = false;
    bool askingReturn_ = false;
    bool closing_ = false;
};

// A front-end screen this build does not have: logged once, closed at once with result 0.
class AdvMissingScreen : public IfController {
  public:
    AdvMissingScreen(AdvManager* manager, int32_t type, int32_t senderValue);
    void Phase2Begin() override;
    int32_t GetSenderValue() const { return senderValue_; }

  private:
    int32_t type_;
    int32_t senderValue_;
    bool asked_ = false;
};
