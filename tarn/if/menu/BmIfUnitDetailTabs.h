#pragma once
// The unit detail screen's tabs: which of the four tabs a member has, how the shoulder buttons
// step between them, and which left and right pages each tab shows in each mode.
#include <cstdint>

class BmMember;

// Mode flags of the unit detail screen.
constexpr uint32_t kBmIfDetailMode = 1u, kBmIfEditMode = 2u;
// The mission whose battles open the extra tabs.
constexpr int32_t kBmIfTabMission = 251;

// What decides a member's tabs: its kind and its character or vehicle record's first word.
struct BmIfTabSubject {
    bool vehicle = false;
    int32_t recordWord = -1;
    int32_t missionId = -1;
};

// The subject of a member in the current mission (a member without a record has word -1).
BmIfTabSubject BmIfTabSubjectOf(const BmMember& member, int32_t missionId);

// A character has tab 0, and tab 1 in mission 251 when its record word is 1..104; a vehicle has
// tabs 0..2, and tab 3 in mission 251 when its record word is 1..3.
bool BmIfTabAvailable(const BmIfTabSubject& subject, int32_t tab);
int32_t BmIfTabCount(const BmIfTabSubject& subject);
// The tab itself when available, else the first available from 0 (-1 none).
int32_t BmIfTabOrFirst(const BmIfTabSubject& subject, int32_t tab);
// The tab the shoulder buttons reach from `tab` (direction -1 or +1, modulo 4, skipping tabs
// that are not available, at most three steps); `tab` itself when no other is found.
int32_t BmIfTabStep(const BmIfTabSubject& subject, int32_t tab, int32_t direction);

// Page index 0..10 to page id (0 and any other index: -1).
int32_t BmIfUnitDetailPageId(int32_t index);

struct BmIfTabPages {
    int32_t left = -1;
    int32_t right = -1;
    // Whether the tab bar arrows are drawn.
    bool arrows = false;
};

// The pages of a tab in the given mode flags.
BmIfTabPages BmIfTabPagesFor(const BmIfTabSubject& subject, int32_t tab, uint32_t modes);

// The list and cursor mark of a right page, and the mode bit that puts the list in focus.
struct BmIfPageSection {
    int32_t list = -1;
    int32_t mark = -1;
    uint32_t modeBit = 0;
};

// The section of a right page (list -1 for a page without one).
BmIfPageSection BmIfPageSectionOf(int32_t rightPage);
