#pragma once
// What the missions share: the menu step (create the menu task, open a menu, fade in; wait
// until the menu task has ended, fade out; wait until covered), the wait for the resident menu
// layer, and their calls into the task rows they create: the resident menu task (row 2), the
// panel (13), the web viewer (21) and the in-game dialog (25).
#include <cstdint>
#include <functional>

// Menu step 1: creates task row 1 and opens `menu` on it, then starts the fade in.
void MenuStepOpen(int32_t menu);
// Menu step 2: true in the frame in which no menu task is found; that frame starts the fade out.
bool MenuStepClosed();
// Menu step 3: true once the screen is covered.
bool MenuStepCovered();
// A menu sequence's first steps: `step` 0 waits until `ready`, 1 opens the menu `menu` gives
// (MenuStepOpen) and moves to 2. True when `step` was 0 or 1 (the frame's work is done).
bool MissionMenuOpenSteps(int32_t& step, const std::function<bool()>& ready,
                          const std::function<int32_t()>& menu);
// MissionMenuOpenSteps on the resident menu layer's readiness with a fixed menu.
bool MissionResidentMenuOpenSteps(int32_t& step, int32_t menu);
// One menu's sequence: `step` 0 waits until `ready`, 1-3 run one menu step with the menu `menu`
// gives and leave `step` at 4, where it does nothing more.
void MissionMenuSteps(int32_t& step, const std::function<bool()>& ready,
                      const std::function<int32_t()>& menu);
// One-screen sequence: MissionMenuSteps, then at step 4 asks for the title hub (request 3)
// every frame.
void MissionOneMenuUpdate(int32_t& step, const std::function<bool()>& ready,
                          const std::function<int32_t()>& menu);
// Creates task row 1 and opens `menu` without a fade.
void MissionOpenMenu(int32_t menu);
bool MissionMenuRunning();
// The match missions' pre-match menus are done: the tactics task (row 3) has started, or the
// menus ended without it, which `who` reports once through `logged` (the loads go on either way).
bool MissionPreMatchMenusDone(bool& logged, const char* who);

// Resident menu task (row 2): created with its background kind (-1: none given); the top bar
// shown or hidden.
void MissionResidentCreate(int32_t background, bool showTopBar);
bool MissionResidentReady();
void MissionResidentSetFigures(int32_t a, int32_t b);

// The in-game dialog (row 25): request, phase (0 idle, 1 open, 2 closing, 3 closed), result,
// close.
void MissionDialogRequest(int32_t kind);
int32_t MissionDialogPhase();
int32_t MissionDialogResult();
void MissionDialogClose();

// The panel host (row 13).
void MissionPanelCreate(int32_t variant);
void MissionPanelSetVisible(bool visible);
void MissionPanelSetContent(int32_t a, int32_t b);

// The web viewer task (row 21): its start flag and finished flag.
void MissionWebViewerStart();
bool MissionWebViewerFinished();

// Fades of the missions: colour 0, 0.2 seconds.
void MissionFadeIn();
void MissionFadeOut();
void MissionCover();
