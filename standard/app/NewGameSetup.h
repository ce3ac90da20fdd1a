#pragma once
// NewGameSetup: the new-game set-up record that the set-up screens fill and the new-game
// mission reads by position. gNewGameSetup points at the one the running new-game mission
// holds (null otherwise). Two of its flags decide which set-up screen follows: the club-record
// flag brings the club record screen, and with the role flag (+596) too the manager start.
#include <cstddef>
#include <cstdint>

class MenuCtrl;
class TaskMenu;

struct NewGameSetup {
    void Clear() { *this = NewGameSetup(); }

    // The club set-up menu has been shown (its first byte only).
    bool SetupMenuSeen() const { return reserved324[0] != 0; }
    // The kit designer has written the kit block (all zero until then).
    bool KitBlockWritten() const {
        for (uint8_t b : block) {
            if (b != 0) {
                return true;
            }
        }
        return false;
    }

    int32_t clubId = 0;
    // The kit block: a head of two words, the home and the away kit (156 bytes each).
    uint8_t block[320] = {};
    uint8_t reserved324[4] = {};
    int32_t homeTown = 0;  // +328: the club editor's home town, 0 none
    uint8_t reserved332[24] = {};
    char16_t clubName[16] = {};      // +356: the full name
    char16_t longText[16] = {};      // +388: the chosen text
    char16_t nickname[16] = {};      // +420
    char16_t combinedName[16] = {};  // +452
    char16_t placeWord[16] = {};     // +484: the place word of the combined name
    char16_t textB[16] = {};         // +516: name part 2
    char16_t textA[16] = {};         // +548: name part 1
    int32_t prefecture = 0;          // +580: 1..47, 0 none
    int32_t candidate = 0;           // +584: the combined name's candidate, 0..5
    int32_t word588 = 0;             // +588
    int32_t word592 = 0;             // +592
    int32_t existingClub = 0;        // +596
    // Home colour 1, away colour 1, home colour 2, away colour 2 (palette indexes 0..83).
    int32_t words600[4] = {};  // +600 .. +612
    int32_t clubRecord = 0;    // +616: the club record screen follows

    // With the club-record flag: the deferred open of "CLUB_RECORD" (kind 8, a 4-byte block,
    // the background kept) replaces the caller; true when it was pushed. Otherwise nothing and
    // false.
    static bool PushClubRecordStep(const NewGameSetup& record, TaskMenu& menu);
    // With both the role and the club-record flag: "STARTMANAGER" in a menu slot of its own,
    // pushed with background mode 1 and flags 5; true. Otherwise nothing and false.
    static bool OpenStartManagerStep(const NewGameSetup& record, TaskMenu& menu);
};
static_assert(sizeof(NewGameSetup) == 620);
static_assert(offsetof(NewGameSetup, clubRecord) == 616);
static_assert(offsetof(NewGameSetup, block) == 4);
static_assert(offsetof(NewGameSetup, clubName) == 356);
static_assert(offsetof(NewGameSetup, longText) == 388);
static_assert(offsetof(NewGameSetup, textB) == 516);
static_assert(offsetof(NewGameSetup, textA) == 548);
static_assert(offsetof(NewGameSetup, word592) == 592);
static_assert(offsetof(NewGameSetup, existingClub) == 596);
static_assert(offsetof(NewGameSetup, words600) == 600);
static_assert(offsetof(NewGameSetup, homeTown) == 328);
static_assert(offsetof(NewGameSetup, nickname) == 420);
static_assert(offsetof(NewGameSetup, combinedName) == 452);
static_assert(offsetof(NewGameSetup, placeWord) == 484);
static_assert(offsetof(NewGameSetup, prefecture) == 580);
static_assert(offsetof(NewGameSetup, candidate) == 584);

extern NewGameSetup* gNewGameSetup;

// The factory of "STARTMANAGER": MenuCtrl_StartManager with a zeroed 4-byte block on the heap.
MenuCtrl* CreateStartManagerCtrl(TaskMenu* menu, const void* block, class CHeap* heap);
