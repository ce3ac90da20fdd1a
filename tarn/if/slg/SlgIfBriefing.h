#pragma once
// The briefing (product 45): the screen that opens a battle. The player reads the mission
// information, opens the placement screen (product 46), sets the per-player value and starts
// the battle or returns to the title. Every decision the members share goes out as a category-5
// battle command packet and comes back as message 114; offline it is delivered at once, so one
// path serves both. The briefing applies place and release commands to the sortie table and
// passes them on to the placement screen.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

struct SlgIfCommandPacket;

class SlgIfBriefing : public SlgIfScreen {
  public:
    // Menu choices.
    static constexpr int32_t kChoosePlacement = 0;
    static constexpr int32_t kChooseStart = 1;
    static constexpr int32_t kChooseMission = 2;
    static constexpr int32_t kChooseUnits = 3;
    static constexpr int32_t kChooseTutorial = 4;
    static constexpr int32_t kChooseValue = 5;
    // Pad bits.
    static constexpr uint32_t kPadLeft = 0x4;
    static constexpr uint32_t kPadRight = 0x8;
    static constexpr uint32_t kPadCancel = 0x10;
    static constexpr uint32_t kPadL = 0x400;
    static constexpr uint32_t kPadR = 0x800;
    static constexpr uint32_t kPadStart = 0x1000;

    struct State {
        int32_t memberReady[4];
        int32_t started;
        int32_t startPromptOpen;
        int32_t leaving;
        int32_t titlePromptOpen;
        int32_t allPresent;
        int32_t waitingForMembers;
        int32_t leaderValue;
        int32_t otherValue;
        int32_t active;
        int32_t menuChoice;
        int32_t valueFocused;  // the value-setting arrows hold the focus
    };

    explicit SlgIfBriefing(SlgInterfaceManager* manager);
    ~SlgIfBriefing() override;

    int OnMessage(IfParts* sender, IfMessage* message) override;

    // One frame of pad input (message 1 reads the routed pad): 1 when handled.
    int HandleInput(uint32_t pressed, uint32_t repeat);
    // A command-menu entry was chosen (message 7), by the entry's part id.
    void Choose(int32_t partId);
    // Opens the start question (the menu's start entry and START).
    void AskStart();
    // A closing sub-screen or menu ended (message 2 of the command menu).
    void OnMenuClosed();
    const State& GetState() const { return state_; }

    // Sends sub-command `sub` with `value` in the entry word: route 2 to the leader, route 0 to
    // everybody, route 1 to the other members, or delivered locally (route 0, no send).
    static void Send(int16_t sub, int32_t value, int route, bool localOnly = false);

  protected:
    void SetupParts(IfPartsFactory* factory, SvSprite* const* sprites,
                    SvObject* const* textures) override;

  private:
    // The command menu (part 47) opens with the main list (31) holding the focus, or closes
    // with the focus cleared.
    void showMenu(bool open);
    void onCommand(const SlgIfCommandPacket& packet);
    void onTimer(IfParts* part);
    void onAnswer(int32_t answer);
    void toManager(int32_t id, int32_t arg = 0, int32_t value = 0);
    void copyTo46(const SlgIfCommandPacket& packet);
    // Opens the mission information (47) and sets it up: layout 1 from the command menu, 0
    // when the placement opens.
    void openMissionInfo(int32_t layoutVariant);
    int32_t presentMembers() const;

    State state_ = {};
};
