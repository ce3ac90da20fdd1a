#include <gtest/gtest.h>

#include <string>

#include "standard/sim/sim_name.h"

namespace {

// Builds a UTF-16 name: ' ' a space, '.' a full stop, '*' a middle dot, '_' an ideographic
// space; other characters stand for themselves.
std::u16string name(const char* s) {
    std::u16string out;
    for (; *s; ++s) {
        switch (*s) {
            case '*':
                out += u'\u30fb';
                break;
            case '_':
                out += u'\u3000';
                break;
            case '=':
                out += u'\uff1d';
                break;
            default:
                out += static_cast<char16_t>(*s);
        }
    }
    return out;
}

std::string shortOf(const char* full) {
    const std::u16string n = name(full);
    uint16_t out[8];
    for (auto& u : out)
        u = 0x7777;
    sim_short_name(out, reinterpret_cast<const uint16_t*>(n.c_str()));
    EXPECT_EQ(out[4], 0) << full;
    std::string s;
    for (int i = 0; i < 4 && out[i] != 0; ++i) {
        const uint16_t u = out[i];
        s += u == 0x30fb ? '*' : u == 0x3000 ? '_' : u == 0xff1d ? '=' : static_cast<char>(u);
    }
    return s;
}

TEST(SimShortName, CutsAtSeparators) {
    const struct {
        const char* full;
        const char* cut;
    } cases[] = {
        {"AB CDE", "AB"},                  // spaced: the leading word
        {"ABCDE FG", "ABCD"},              // first word cut to four units
        {"ABC.DE", "DE"},                  // dotted: the trailing word(s) within four units
        {"A.BC", "A.BC"},                  // four units stay whole
        {"ABCDEFG", "ABCD"},               // no separator
        {"AB C", "AB C"},                  // exactly four units with a separator
        {"AB.CDEFGH", "CDEF"},             // dotted, last word longer than four
        {"A*B=CD", "B=CD"},                // middle dot and fullwidth equals are dot separators
        {"AB.CD EF", "AB.C"},              // dot before a space: spaced from the space on
        {"AB_CDEF", "AB"},                 // ideographic space
        {"..................XY", "...."},  // the first 18 units are all separators
        {"A B", "A B"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortOf(c.full), c.cut) << c.full;
    }
    uint16_t out[5] = {1, 1, 1, 1, 1};
    sim_short_name(out, nullptr);
    EXPECT_EQ(out[0], 0);
}

TEST(SimShortName, NameHead) {
    uint16_t out[18];
    const std::u16string three = u"ABC";
    sim_name_head(out, reinterpret_cast<const uint16_t*>(three.c_str()));
    EXPECT_EQ(out[2], u'C');
    EXPECT_EQ(out[3], 0);
    const std::u16string two = u"AB";
    EXPECT_EQ(sim_name_head(out, reinterpret_cast<const uint16_t*>(two.c_str())), out);
    EXPECT_EQ(out[1], u'B');
    const std::u16string none = u"";
    sim_name_head(out, reinterpret_cast<const uint16_t*>(none.c_str()));
    EXPECT_EQ(out[0], 0);
}

}  // namespace
