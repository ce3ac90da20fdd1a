#include "tools/stdfixtures/TextFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// The season's ranked lists tell players apart by name and the short name is the first word cut
// to four units: the sample world's ids (below 1600) need distinct names, and a squad's
// consecutive ids distinct short names.
TEST(SamplePersonNames, WorldIdsHaveDistinctNamesAndSquadsDistinctShortNames) {
    std::set<std::string> names;
    for (int32_t id = 0; id < 1600; ++id) {
        const std::string name = stdfix::samplePersonName(id);
        EXPECT_LE(name.size(), 10u) << id;
        EXPECT_TRUE(names.insert(name).second) << id << " " << name;
    }
    for (int32_t first = 1; first + 18 <= 1600; first += 18) {
        std::set<std::string> shorts;
        for (int32_t id = first; id < first + 18; ++id) {
            const std::string name = stdfix::samplePersonName(id);
            EXPECT_TRUE(shorts.insert(name.substr(0, std::min<size_t>(4, name.find(' ')))).second)
                << id << " " << name;
        }
    }
    EXPECT_EQ(stdfix::samplePersonName(1), "Coran Aki");
    EXPECT_EQ(stdfix::samplePersonName(14319), "Rulin Rex");
}

// Club names fill the season's name areas (8 units for the short form, 15 for the full one)
// and tell the clubs apart.
TEST(SampleClubNames, FitTheNameAreasAndDiffer) {
    std::set<std::string> names;
    std::set<std::string> shorts;
    for (int32_t id = 0; id < 300; ++id) {
        const std::string name = stdfix::sampleClubName(id);
        const std::string shortName = stdfix::sampleClubShortName(id);
        EXPECT_LE(shortName.size(), 8u) << id;
        EXPECT_LE(name.size(), 15u) << id;
        EXPECT_EQ(name.rfind(shortName + " ", 0), 0u) << id << " " << name;
        EXPECT_TRUE(names.insert(name).second) << id << " " << name;
        if (id < 100) {
            EXPECT_TRUE(shorts.insert(shortName).second) << id << " " << shortName;
        }
    }
    EXPECT_EQ(stdfix::sampleClubName(21), "Breash FC");
    EXPECT_EQ(stdfix::sampleClubName(140), "Arrin SC");
    EXPECT_EQ(stdfix::sampleClubShortName(226), "Graash");
}

}  // namespace
