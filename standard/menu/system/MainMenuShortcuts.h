#pragma once
// What the main menu's shortcut list offers and which notice icons it shows, from what the
// season holds: pending topics, the open game areas, offers, the visitor events of the queue,
// the date and the story flags. The list is built in a fixed order (topics, the candidate
// list, offers, messages, own-player visits, other visits, the special visit, the magazine,
// the competition table), with at most three visits of each kind.
// Module of the start and system menus; it uses nothing beyond the standard library.
#include <cstdint>

struct MainMenuShortcut {
    int32_t kind;   // 0 topic .. 8 magazine
    int32_t index;  // the visitor event (kinds 4 and 5), else 0
};

struct MainMenuFacts {
    static constexpr int32_t kMaxVisits = 64;
    bool topicPending = false;  // a topic other than kind 5 (and the one exception) waits
    bool topicKind6 = false;
    bool topicKind7or12 = false;
    bool feature[5] = {};
    int32_t offersPending = 0;
    int32_t month = 0, week = 0, half = 0;
    bool flag30 = false, flag31 = false;
    bool specialVisitDone = false;
    int32_t divisionCompetition = 0;  // a recent competition of the division, 0 none
    // Visitor events in queue order: 1 about an own-squad player, 2 about no player, 0 not
    // offered (about a player of another club); and whether it was seen.
    int32_t visitCount = 0;
    int32_t visitKind[kMaxVisits] = {};
    bool visitSeen[kMaxVisits] = {};
};

constexpr int32_t kMainMenuShortcutMax = 74;
constexpr int32_t kMainMenuSpecialVisit = 568;

// The entries (at most 74) and the notice icons (at most 3); the entry count.
int32_t BuildMainMenuShortcuts(const MainMenuFacts& facts, MainMenuShortcut* entries,
                               int32_t* icons, int32_t* iconCount);
// Whether the special visit (event 568) is offered.
bool MainMenuSpecialVisitDue(const MainMenuFacts& facts);
