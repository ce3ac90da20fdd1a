#include "tools/stdfixtures/TextFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"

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

// A sample line's '@' becomes a placeholder at its byte position that replaces one character;
// an id without a sample line keeps its label.
TEST(SampleLines, MarkerIsThePlaceholderAndOtherIdsKeepTheirLabels) {
    const stdfix::Bytes t = stdfix::labelMessageTable(430, 3, {11, 10}, {{10, "Hi @!", 10}});
    ASSERT_GE(t.size(), 20u);
    auto u16at = [&](size_t at) { return static_cast<uint32_t>(t[at] | (t[at + 1] << 8)); };
    EXPECT_EQ(u16at(2), 2u);
    EXPECT_EQ(u16at(4), 10u);  // sorted by id
    const size_t r = 20 + u16at(8);
    ASSERT_LE(r + 2 + 12 + 2 + 4, t.size());
    EXPECT_EQ(u16at(r), 12u);  // five characters and the terminator
    std::string text;
    for (size_t i = 0; i < 5; ++i) {
        text.push_back(static_cast<char>(u16at(r + 2 + 2 * i)));
    }
    EXPECT_EQ(text, "Hi @!");
    const size_t counts = r + 2 + 12;
    EXPECT_EQ(t[counts], 0u);      // tags
    EXPECT_EQ(t[counts + 1], 1u);  // placeholders
    EXPECT_EQ(t[counts + 2], 10u);
    EXPECT_EQ(u16at(counts + 3), 6u);
    EXPECT_EQ(t[counts + 5], 1u);
    EXPECT_EQ(stdfix::sampleText(430, 3, 11, {{10, "Hi @!", 10}}), "F430.T3.11");
    const size_t r11 = 20 + u16at(16);
    EXPECT_EQ(u16at(r11), 22u);  // "F430.T3.11" and the terminator
}

// Every message the year-end screens read from file 441 has a worded line: the annual report's
// opening and row helps, the staff renewals' talks and refusals, the secretary selection's help
// and her five lines for each of the six secretaries, the renewal list's help and question, the
// loan report (its sum a placeholder of kind 61) and the year-end talks.
TEST(SampleLines, TheYearEndMessageFileWordsEveryLineItsScreensRead) {
    std::vector<int32_t> ids = {200, 210, 211, 212, 213, 500, 501, 510, 600, 601, 610, 700,
                                800, 810, 900, 300, 310, 320, 330, 340, 341, 350, 400, 410};
    for (int32_t base = 710; base <= 750; base += 10) {
        for (int32_t s = 0; s < 6; ++s) {
            ids.push_back(base + s);
        }
    }
    const std::vector<stdfix::SampleLine> lines = stdfix::yearEndSequenceLines();
    std::set<std::string> texts;
    for (int32_t id : ids) {
        const std::string text = stdfix::sampleText(441, 0, id, lines);
        EXPECT_NE(text, stdfix::messageLabel(441, 0, id)) << id;
        EXPECT_LE(text.size(), 60u) << id;
        EXPECT_TRUE(texts.insert(text).second) << id << " " << text;
    }
    const auto loan = std::find_if(lines.begin(), lines.end(),
                                   [](const stdfix::SampleLine& l) { return l.id == 900; });
    ASSERT_NE(loan, lines.end());
    EXPECT_EQ(loan->arg, 61);
    EXPECT_NE(std::string(loan->text).find('@'), std::string::npos);
    for (int32_t s = 0; s < 6; ++s) {
        EXPECT_FALSE(stdfix::sampleSecretaryName(s).empty()) << s;
    }
    EXPECT_EQ(stdfix::sampleSecretaryName(1), "Nora");
}

}  // namespace
