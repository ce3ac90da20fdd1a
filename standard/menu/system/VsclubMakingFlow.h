#pragma once
// What the steps of versus club making share: the club being made and the pool of versus
// players (held by the running versus edit mission), and the talk screens of
// "EV_VSCLUB_MAKING" that stand between two steps and open the next one.
// Module of the start and system menus; it uses the versus edit missions, the menu task and
// the controller factory.
#include <cstdint>

#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_vsmatch.h"

class MenuCtrl;
class MissionVersusEdit;

// The slots of the talk screens and of the save menu the finishing menu opens.
constexpr uint32_t kVsclubTalkSlotBytes = 1048576;
constexpr uint32_t kVsclubSaveSlotBytes = 1572864;

// The talk screen variants the steps open, by the step they lead to.
enum class VsclubTalk : int32_t {
    kToPlayerStep = 0,  // after the base step: a parameter entry of kind 2
    kToManager = 1,     // after the player step
    kToName = 2,        // after the manager step
    kToNameAgain = 3,   // after a name left unchanged, cancelled or empty
    kToFinishing = 4,   // after a confirmed name
};
// The factory class name of a variant.
const char* VsclubTalkClass(VsclubTalk talk);
// Opens the talk screen in place of `from` (flags 5: the step's entry is replaced); the manager
// step's talk keeps the background mode 1. False, with nothing left open, when no slot is free
// or the controller cannot be made or pushed (logged).
bool OpenVsclubTalk(MenuCtrl& from, VsclubTalk talk);

// The running versus edit mission, or null.
MissionVersusEdit* VsclubMission();
// The club being made (the mission's side image), or null without the mission.
VersusSideImage* VsclubWorkImage();

// Registers the steps of versus club making with the controller factory.
void RegisterVsclubMakingControllers();
