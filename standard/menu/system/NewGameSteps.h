#pragma once
// What the new-game set-up steps ask of the set-up mission and its club set-up block, and how a
// step hands over to the club set-up event that leads on. The program installs the queries once
// the set-up mission exists; until then a game counts as a new club whose set-up menu has not
// been shown.
// Module of the start and system menus; it uses the menu task and the controller factory.
#include <cstdint>

class MenuCtrl;

// Keeps the background of the entry below.
constexpr int32_t kKeepBackground = 39;

struct NewGameStepHooks {
    // The club set-up block's existing-club flag.
    bool (*existingClub)() = nullptr;
    // True when the club set-up menu has been shown; it then replaces the current entry.
    bool (*returnToSetupMenu)() = nullptr;
    // Marks the club set-up menu as shown.
    void (*markSetupMenuSeen)() = nullptr;
    // The club set-up block's funds (the budget before any hire).
    int32_t (*setupFunds)() = nullptr;
    // Writes the set-up mission's funds word.
    void (*setMissionFunds)(int32_t funds) = nullptr;
    // The club set-up block's funds are set.
    void (*setSetupFunds)(int32_t funds) = nullptr;
    // The set-up mission's club id (the taken-over club) and rival club id.
    int32_t (*missionClub)() = nullptr;
    void (*setMissionClub)(int32_t club) = nullptr;
    void (*setRivalClub)(int32_t club) = nullptr;
    // The budget word of a club's start-contract row.
    int32_t (*clubStartBudget)(int32_t club) = nullptr;
    // The set-up mission's funds word, and its hired manager and scout (master-table rows).
    int32_t (*missionFunds)() = nullptr;
    void (*setManagerRow)(int32_t row) = nullptr;
    void (*setScoutRow)(int32_t row) = nullptr;
    // The club set-up menu has been shown (the flag only).
    bool (*setupMenuSeen)() = nullptr;
    // The first squad: `count` contract entries of 20 bytes and one age each.
    void (*setFirstSquad)(int32_t count, const uint8_t* entries, const int32_t* ages) = nullptr;
};
void SetNewGameStepHooks(const NewGameStepHooks& hooks);
bool NewGameExistingClub();
bool NewGameReturnToSetupMenu();
void NewGameMarkSetupMenuSeen();
int32_t NewGameSetupFunds();
void NewGameSetMissionFunds(int32_t funds);
void NewGameSetSetupFunds(int32_t funds);
int32_t NewGameMissionClub();
void NewGameSetMissionClub(int32_t club);
void NewGameSetRivalClub(int32_t club);
int32_t NewGameClubStartBudget(int32_t club);
int32_t NewGameMissionFunds();
void NewGameSetManagerRow(int32_t row);
void NewGameSetScoutRow(int32_t row);
bool NewGameSetupMenuSeen();
void NewGameSetFirstSquad(int32_t count, const uint8_t* entries, const int32_t* ages);

// Where the club set-up event leads when it ends.
enum class ClubEventNext : int32_t {
    kTeamSelect = 0,
    kClubEdit = 1,
    kManager = 2,
    kClubSetupMenu = 3,
    kRival = 4,
    // Nothing: the event ends the set-up (the club set-up menu's last entry).
    kNone = 5,
    kStartOption = 6,
    // After the club editor: the first-squad contracts (existing club) or, with the new club's
    // starting budget, the manager step.
    kAfterClubEdit = 7,
    // After the club editor opened from the club set-up menu: that menu again.
    kSetupMenuAgain = 8,
};
// Opens a menu slot named by the screen id with `size` bytes, builds the class there through the
// controller factory with the set-up block and pushes it in place of `from` (push flags 5) with
// the background. False, with nothing left open, when no slot is free or the controller cannot
// be made or pushed.
bool OpenNextStep(MenuCtrl& from, const char* screenId, uint32_t size, const char* className,
                  const void* block, uint32_t blockSize, int32_t background);
// Opens a 1 MB menu slot "EVENT_CLIB_EDIT_END", builds the club set-up event controller there
// with the variant as its set-up block and pushes it in place of `from` (push flags 5). False,
// with nothing left open, when no slot is free or the controller cannot be made.
bool OpenClubEvent(MenuCtrl& from, ClubEventNext next, int32_t background = kKeepBackground);
