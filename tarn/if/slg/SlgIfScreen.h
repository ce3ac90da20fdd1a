#pragma once
// The base of the battle screens: a product of the battle interface manager whose root carries
// its screen id. Its root has no opening or closing animation: the screen is active from the
// frame after it hands its root over (message 15), and it ends at once on a close request (16)
// or a close-now request (24). The screens not built yet are empty screens of their id.
#include <cstdint>

#include "tarn/if/IfController.h"

class BmMember;
class IfPartsFactory;
class SlgChipManager;
class SlgInterfaceManager;
class SvObject;
class SvSprite;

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

    // The sprite and texture sources a layout's parts may name.
    static constexpr int32_t kSources = 23;
    // The interface-server slot of the briefing model, which holds the screens' layouts.
    static constexpr int32_t kLayoutSlot = 60;
    // The factory the layouts of these screens are built with (one for the program's life).
    static IfPartsFactory* GetPartFactory();
    int32_t GetLayoutIndex() const { return layoutIndex_; }
    // 1 once the screen's layout was built and its parts wired up.
    int HasLayout() const { return layoutBuilt_; }
    // 1 while the layout set-up waits for the briefing model.
    int IsLayoutPending() const { return layoutPending_ ? 1 : 0; }
    void Phase1Begin() override;
    // Shows the cursor part `cursorId` on the list's selected entry, or hides it under the root
    // when nothing is selected.
    void MoveCursor(IfParts* list, int32_t cursorId);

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
    // Asks for the briefing model and builds layout `layoutIndex` of it (-1: none) in the first
    // phase-1 walk once the model is loaded; the slot is held until the screen goes.
    void buildFromLayout(int32_t layoutIndex);
    // Wires up the parts after the layout is built.
    virtual void SetupParts(IfPartsFactory*, SvSprite* const*, SvObject* const*) {}

  private:
    void activate();
    void fillSources();
    void setUp();

    SvObject* textures_[kSources] = {};
    SvSprite* sprites_[kSources] = {};
    int32_t layoutIndex_ = -1;
    bool layoutPending_ = false;
    bool layoutHeld_ = false;
    int layoutBuilt_ = 0;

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
