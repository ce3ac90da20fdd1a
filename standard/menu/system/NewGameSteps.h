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
    // The set-up record exists (a new-game set-up runs).
    bool (*setupExists)() = nullptr;
    // Name part A (0) or B (1) of the club's name, null without a record.
    const char16_t* (*namePart)(int32_t part) = nullptr;
    // The record's full name and chosen text (each cut to its 16 units, terminated).
    void (*setFullName)(const char16_t* text) = nullptr;
    void (*setChosenText)(const char16_t* text) = nullptr;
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
// The club set-up events' view of the set-up record: whether it exists, its second-route flag
// (the existing-club flag: the route of a club taken over), its request-8 flag (the club set-up
// menu has been shown), the two name parts (empty without a record), the full name and the
// chosen text (nothing without a record).
bool NewGameSetupExists();
bool NewGameSecondRoute();
bool NewGameRequest8();
const char16_t* NewGameNamePart(int32_t part);
void NewGameSetFullName(const char16_t* text);
void NewGameSetChosenText(const char16_t* text);
// The size of the set-up record's name fields (full name, chosen text, each name part).
constexpr int32_t kNewGameNameUnits = 16;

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
// The class of the club set-up event that leads to `next` ("MenuCtrl_EventClibEditEndTo...").
const char* ClubEventClass(ClubEventNext next);
// Opens a 1 MB menu slot "EVENT_CLIB_EDIT_END", builds the club set-up event variant of `next`
// there and pushes it in place of `from` (push flags 5). False, with nothing left open, when no
// slot is free or the controller cannot be made.
bool OpenClubEvent(MenuCtrl& from, ClubEventNext next, int32_t background = kKeepBackground);
