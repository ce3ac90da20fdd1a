#pragma once
// The base of the battle screens: a product of the battle interface manager whose root carries
// its screen id. Its root has no opening or closing animation: the screen is active from the
// frame after it hands its root over (message 15), and it ends at once on a close request (16)
// or a close-now request (24). The screens not built yet are empty screens of their id.
#include <cstdint>

#include "tarn/if/IfController.h"

class BmMember;
class SlgChipManager;
class SlgInterfaceManager;

class SlgIfScreen : public IfController {
  public:
    SlgIfScreen(SlgInterfaceManager* manager, int32_t screenId, int32_t variant);
    ~SlgIfScreen() override;

    int OnMessage(IfParts* sender, IfMessage* message) override;
    void Phase2Begin() override;

    int32_t GetScreenId() const { return screenId_; }
    int32_t GetVariant() const { return variant_; }
    // The screen's state word (the area selection's build state); 0 here.
    virtual int32_t GetStateWord() const { return 0; }
    // The area the screen shows; the battle's current area here.
    virtual int32_t GetCurrentArea() const;
    // The area selection's chip manager; none here.
    virtual SlgChipManager* GetChipManager() const { return nullptr; }

    // The sortie rules of the current mission (SlgIfSortie.cpp).
    // How many units player entry `playerIndex` may place (0 for a missing entry in a match of 4).
    static int32_t GetSortieLimit(int32_t playerIndex);
    // The text asking whether to start the battle.
    static int32_t GetStartPromptTextId();
    static int IsRequiredCharacter(int32_t characterId);
    static int IsRequiredVehicle(int32_t vehicleId);
    static int IsClassBarred(int32_t classNumber);
    static int IsVehiclePoint(int32_t pointId);
    // Whether the player may not change this unit's sortie.
    static int IsUnitLocked(const BmMember* member);

    // Builds the screen's parts (the screens that build after the area selection).
    virtual int CreateInterface() { return 0; }

  protected:
    // Hands the root over to the manager (message 15); once per screen.
    void announce();
    // The set-up steps of a screen that waits for the area selection screen's build: steps 0 to
    // 2 go on to 3 at once; step 3 waits, then builds (CreateInterface), hands the root over
    // and goes to step 7, which rests (the phase-2 skip bit set).
    void stepAfterAreaSelect(int32_t* step);
    // Reports the end to the manager (message 17); once.
    void end(int32_t value);
    SlgInterfaceManager* manager() const { return manager_; }

  private:
    void activate();

    SlgInterfaceManager* manager_;
    int32_t screenId_;
    int32_t variant_;
    bool announced_ = false;
    bool pendingActive_ = false;
    bool ended_ = false;
};

// A screen whose own Part is not built yet: it opens, closes and ends like every screen and
// builds no parts (logged once per id).
class SlgIfEmptyScreen : public SlgIfScreen {
  public:
    SlgIfEmptyScreen(SlgInterfaceManager* manager, int32_t screenId, int32_t variant);
    ~SlgIfEmptyScreen() override;
    // Nothing to set up: past its set-up at once (the screens that wait for the area
    // selection's build go on).
    int32_t GetStateWord() const override { return 4; }
};

// The briefing's shared result table (5 records of 22 words) and its counter, cleared when the
// briefing screen is made.
struct SlgIfBriefingResultTable {
    static constexpr int32_t kRecords = 5;
    static constexpr int32_t kWords = 22;
    static int32_t words[kRecords][kWords];
    static int32_t count;
    static void Clear();
};
