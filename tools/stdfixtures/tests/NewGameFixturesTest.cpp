#include "tools/stdfixtures/NewGameFixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

const simtables::Competition* Find(const simtables::World& w, int id) {
    for (const simtables::Competition& c : w.competitions) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

std::vector<int> Days(const simtables::Competition& c) {
    std::vector<int> steps;
    for (int s = 0; s < static_cast<int>(c.calendar.size()); ++s) {
        if (c.calendar[s] != 0) {
            steps.push_back(s);
        }
    }
    return steps;
}

}  // namespace

// A new game starts on step 4 (month 0, week 2): each league of the sample world plays all
// its rounds from there, opening on its first day and closing on its last.
TEST(SampleWorld, EveryLeagueRoundFallsOnOrAfterTheNewGameStart) {
    const simtables::World w = stdfix::sampleWorld();
    const struct {
        int id;
        int rounds;
    } leagues[] = {{1, 34}, {2, 38}, {7, 22}, {8, 22}, {9, 22}};
    for (const auto& l : leagues) {
        const simtables::Competition* c = Find(w, l.id);
        ASSERT_NE(c, nullptr) << l.id;
        ASSERT_EQ(c->calendar.size(), 96u) << l.id;
        const std::vector<int> days = Days(*c);
        ASSERT_EQ(static_cast<int>(days.size()), l.rounds) << l.id;
        EXPECT_GE(days.front(), 4) << l.id;
        EXPECT_EQ(c->calendar[days.front()], 2) << l.id;
        EXPECT_EQ(c->calendar[days.back()], 3) << l.id;
        for (size_t k = 1; k + 1 < days.size(); ++k) {
            EXPECT_EQ(c->calendar[days[k]], 1) << l.id << " step " << days[k];
        }
    }
}

// The first division's clubs also play the cup (competition 5): no step holds a day of both.
TEST(SampleWorld, TheFirstDivisionKeepsClearOfTheCupDays) {
    const simtables::World w = stdfix::sampleWorld();
    const simtables::Competition* league = Find(w, 1);
    const simtables::Competition* cup = Find(w, 5);
    ASSERT_NE(league, nullptr);
    ASSERT_NE(cup, nullptr);
    const std::vector<int> cupDays = Days(*cup);
    ASSERT_FALSE(cupDays.empty());
    const std::set<int> taken(cupDays.begin(), cupDays.end());
    for (int s : Days(*league)) {
        EXPECT_EQ(taken.count(s), 0u) << "step " << s;
    }
}
