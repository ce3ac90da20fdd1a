/*
 * Checks how the main menu's shortcut list is built from a plain set of facts, with no screen or
 * application running. Each test fills the facts, builds the list and compares the entry kinds,
 * their order, the visit indices or the notice icons.
 */
#include "standard/menu/system/MainMenuShortcuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Reduces the built list to its kinds. Only the first n entries and the first iconCount icons are
// read, as the builder reports them; the icons replace what the caller's vector held, so one
// vector can serve several calls.
std::vector<int32_t> Kinds(const MainMenuFacts& f, std::vector<int32_t>* icons = nullptr) {
    MainMenuShortcut entries[kMainMenuShortcutMax];
    int32_t iconKinds[3] = {};
    int32_t iconCount = 0;
    const int32_t n = BuildMainMenuShortcuts(f, entries, iconKinds, &iconCount);
    std::vector<int32_t> kinds;
    for (int32_t i = 0; i < n; ++i) {
        kinds.push_back(entries[i].kind);
    }
    if (icons != nullptr) {
        icons->assign(iconKinds, iconKinds + iconCount);
    }
    return kinds;
}

TEST(MainMenuShortcuts, TheListKeepsItsOrderAndItsMessagesEntry) {
    MainMenuFacts f;
    EXPECT_EQ(Kinds(f), (std::vector<int32_t>{3}));  // messages are always offered
    f.topicPending = true;
    f.feature[0] = true;
    f.feature[3] = true;
    f.month = 4;
    f.offersPending = 2;
    f.divisionCompetition = 5;
    f.visitCount = 2;
    f.visitKind[0] = 2;
    f.visitKind[1] = 1;
    std::vector<int32_t> icons;
    // The order is fixed but not numeric, as 8 stands before 7. Visit kinds 1 and 2 become entries
    // 4 and 5, and 4 comes first although the kind 2 visit is ahead in the queue.
    EXPECT_EQ(Kinds(f, &icons), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 8, 7}));
    EXPECT_EQ(icons, (std::vector<int32_t>{0}));
    f.month = 0;  // no magazine in the first month
    EXPECT_EQ(Kinds(f), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 7}));
}

// At most three visits of each kind, in queue order; seen ones and visits about players of
// other clubs are not offered.
TEST(MainMenuShortcuts, AtMostThreeVisitsOfEachKind) {
    MainMenuFacts f;
    // Kind 1 stands at 0, 2, 4, 5 and 9: 2 is seen, so 0, 4 and 5 are taken and 9 would be a
    // fourth. Kind 2 stands at 1, 6, 7 and 8, and 8 is left out likewise.
    const int32_t kinds[] = {1, 2, 1, 0, 1, 1, 2, 2, 2, 1};
    f.visitCount = 10;
    for (int32_t i = 0; i < 10; ++i) {
        f.visitKind[i] = kinds[i];
    }
    f.visitSeen[2] = true;
    MainMenuShortcut entries[kMainMenuShortcutMax];
    int32_t icons[3], iconCount = 0;
    const int32_t n = BuildMainMenuShortcuts(f, entries, icons, &iconCount);
    std::vector<std::pair<int32_t, int32_t>> visits;
    for (int32_t i = 0; i < n; ++i) {
        if (entries[i].kind == 4 || entries[i].kind == 5) {
            visits.push_back({entries[i].kind, entries[i].index});
        }
    }
    EXPECT_EQ(visits, (std::vector<std::pair<int32_t, int32_t>>{
                          {4, 0}, {4, 4}, {4, 5}, {5, 1}, {5, 6}, {5, 7}}));
}

// The special visit (event 568): month 5 or 10, week 2, half 1, flag 30 set and 31 clear, and
// once per main menu.
TEST(MainMenuShortcuts, TheSpecialVisitHasItsOneStep) {
    // The first two rows meet every condition; each later row breaks just one of them.
    const struct {
        int32_t month, week, half;
        bool flag30, flag31, done, due;
    } cases[] = {
        {5, 2, 1, true, false, false, true},  {10, 2, 1, true, false, false, true},
        {4, 2, 1, true, false, false, false}, {5, 1, 1, true, false, false, false},
        {5, 2, 0, true, false, false, false}, {5, 2, 1, false, false, false, false},
        {5, 2, 1, true, true, false, false},  {5, 2, 1, true, false, true, false},
    };
    for (const auto& c : cases) {
        MainMenuFacts f;
        f.month = c.month;
        f.week = c.week;
        f.half = c.half;
        f.flag30 = c.flag30;
        f.flag31 = c.flag31;
        f.specialVisitDone = c.done;
        EXPECT_EQ(MainMenuSpecialVisitDue(f), c.due) << c.month << c.week << c.half;
        const std::vector<int32_t> k = Kinds(f);
        EXPECT_EQ(std::count(k.begin(), k.end(), 6), c.due ? 1 : 0);
    }
}

TEST(MainMenuShortcuts, NoticeIconsFollowVisitsAndTopicKinds) {
    MainMenuFacts f;
    f.topicKind6 = true;
    f.topicKind7or12 = true;
    std::vector<int32_t> icons;
    Kinds(f, &icons);
    EXPECT_EQ(icons, (std::vector<int32_t>{1, 2}));
    // These facts make the special visit due, and it brings icon 0 to the front although no visit
    // is queued.
    f.month = 5;
    f.week = 2;
    f.half = 1;
    f.flag30 = true;
    Kinds(f, &icons);
    EXPECT_EQ(icons, (std::vector<int32_t>{0, 1, 2}));
}

}  // namespace
