#pragma once
// The battle's interface manager ("slg_manager"): the interface manager that owns every battle
// screen. It keeps one memento per screen id, creates the battle screens by id, opens, closes,
// shows and hides screens when bits of its display-flag word change (on its next phase-2
// step), routes the battle's messages to fixed screen ids and loads the interface resources of
// a battle. The battle reaches it through the static accessors, which do nothing (or answer a
// fixed default) while there is no manager.
#include <cstdint>

#include "tarn/if/IfManager.h"
#include "tarn/if/slg/SlgIfShared.h"

class SlgChipManager;

class SlgInterfaceManager : public IfManager {
  public:
    static constexpr int32_t kMementoSlots = 54;
    // Load steps.
    static constexpr int16_t kLoadReady = 4;
    // Bits of the open-screen word.
    static constexpr uint32_t kOpenResult = 0x2;
    static constexpr uint32_t kOpenGameComplete = 0x4;
    static constexpr uint32_t kOpenGameOver = 0x10;

    explicit SlgInterfaceManager(Task* parent);
    ~SlgInterfaceManager() override;

    void Phase1Begin() override;
    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    IfController* CreateProduct(int32_t productId, IfParts* sender) override;
    int Hook24() override { return 1; }
    IfProductMemo* GetProductMemo(int32_t slot) override;
    void SetProductMemo(int32_t slot, IfProductMemo* memo) override;

    static SlgInterfaceManager* GetInstance();
    // The interface slots 0..53; other indexes read 0 and are not written.
    static constexpr int32_t kInterfaceSlots = 54;
    int32_t TranslateProductId(int32_t id) const { return id; }
    int32_t GetSlot(int32_t index) const {
        return index >= 0 && index < kInterfaceSlots ? slots_[index] : 0;
    }
    void SetSlot(int32_t index, int32_t value) {
        if (index >= 0 && index < kInterfaceSlots)
            slots_[index] = value;
    }

    // Display flags.
    static void MaskDisplayFlags(uint32_t keep, uint32_t set);
    static void SetDisplayFlag(uint32_t bits, int on);
    static int IsDisplayFlag(uint32_t bits);
    static uint32_t GetDisplayFlags();
    static void SetDisplayAllowed(uint32_t bits, int on);
    static void SetDisplayForced(uint32_t bits, int on);
    void SetWindowMode(int32_t mode);

    // Start of a battle.
    static void StartEventBackground();
    static int IsEventBackgroundReady();
    static void StartBriefing();
    static void StartPlacement();
    static int GetBriefingResult();
    // BOOT's run of the briefing, called each frame until it answers 1 (done) or 2 (leave the
    // battle): it starts the event background, opens the briefing once that is ready, and
    // answers the briefing's result once the briefing, the placement and the background
    // screens have all closed. 1 without a manager.
    static int RunBriefing();

    // Relays to the screens.
    static void SendGaugeStart();
    static int QueryGaugeBusy();
    static void OpenPhaseBanner();
    static void ShowGauge();
    static int IsCommandGaugeBusy();
    static int IsPhaseBannerUp();
    static void OpenOrderScreen(int32_t a, int32_t b, int32_t c);
    static int IsOrderScreenOpen();
    static void OpenGameOver();
    static int IsGameOverOpen();
    static int OpenGameComplete();
    static int IsGameCompleteOpen();
    static int OpenResultScreen();
    static int IsResultScreenOpen();
    static int IsScreen22To24Open();
    static int IsUnitDetailOpen();
    static int IsAreaSelectBuilt();
    static int32_t GetCurrentArea();
    // The area selection's focus cursor on the chip map; 0 without a running screen.
    static int GetAreaSelectCursor(SvVector* out);
    // The world position of the area selection's map view; 0 without its map part.
    static int GetMapOrigin(SvVector* out);
    // Raises (on) or lowers the area selection's busy count.
    static void HoldAreaSelect(int on);
    // The chip manager of the open area selection screen; null without one.
    static SlgChipManager* GetChipManager();
    int SendActionStart(int32_t value);
    int SendActionStartMode2(int32_t value);
    static int OpenPotentialScreen(int32_t value);
    int IsPotentialScreenStarted();
    static int ClosePotentialScreen();
    int SendPotential45(int32_t a, int32_t b);
    int SendPotential46();
    int SendPotential47(int32_t a);
    int SendPotential48();
    int SendAreaSelect(int32_t id, int32_t value);
    // The battle's strikes on the area screen's point markers (messages 77-81): a marker by
    // request id, dropped (hidden), highlighted while the strike runs; shown while the marker
    // opens, running while the highlight plays. 0 without a manager.
    static int AddStrikeMarker(int32_t id);
    static int RemoveStrikeMarker(int32_t id);
    static int ShowStrikeRunning(int32_t id);
    static int IsStrikeShown(int32_t id);
    static int IsStrikeRunning(int32_t id);

    // The shared open-screen word (bits set by screens 42, 43 and 44).
    static uint32_t GetOpenScreenWord();
    static void SetOpenScreenBits(uint32_t bits, int on);

    // Screens of the manager.
    int IsScreenOpen(int32_t id) const { return FindChildById(id) != nullptr; }
    // The open screen of id `id`, or null.
    IfController* FindScreen(int32_t id) const;
    // Messages 14 and 16 to the manager itself; their answers.
    int OpenScreen(int32_t id);
    int CloseScreen(int32_t id);
    // The message handed to open screen `id`; 0 when it is not open.
    int SendToScreen(int32_t id, IfMessage* message);

    int IsReady() const { return (GetStatus() & kStatusReady) != 0; }
    int16_t GetLoadStep() const { return loadStep_; }
    uint32_t GetForcedMask() const { return forced_; }
    uint32_t GetAllowedMask() const { return allowed_; }
    uint32_t GetAppliedFlags() const { return applied_; }
    int32_t GetWindowMode() const { return windowMode_; }
    uint8_t GetBriefingPhase() const { return briefingPhase_; }
    uint8_t GetBriefingEndCount() const { return briefingEnds_; }
    // The last battle log line shown.
    const char* GetLogLine() const { return logLine_; }

  private:
    void applyDisplayFlags();
    void onDisplayChange(uint32_t bit, int on);
    int screenValue(int32_t id, int32_t messageId, int32_t value);
    int routeTo(int32_t id, IfMessage* message);
    void restack(int32_t id);
    void showHelp(const char* text, int32_t style);
    void endBriefing();
    void releaseEventBackground();

    uint32_t forced_ = 0;
    uint32_t allowed_ = 0xFFFFFFFFu;
    uint32_t display_ = 0;
    uint32_t applied_ = 0;
    IfProductMemo* mementos_[kMementoSlots] = {};
    int32_t slots_[kInterfaceSlots] = {};
    int16_t loadStep_ = 0;
    uint8_t briefingPhase_ = 0;
    uint8_t briefingEnds_ = 0;
    uint8_t briefingRun_ = 0;  // RunBriefing's step
    int32_t windowMode_ = 0;
    bool plural_ = false;
    bool missionMap_ = false;
    bool eventBackground_ = false;
    bool areaRequestLogged_ = false;
    char logLine_[kSlgIfBattleLogSize] = {};
};
