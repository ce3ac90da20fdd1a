// The versus block exchange: the block message, its checks on receipt, the side choice and the
// match set-up record from the regulation.
#include "standard/app/VersusExchange.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/app/tests/TestSupport.h"

namespace {

TEST(VersusExchange, SetupFromTheRegulation) {
    // Eight different values, so a rule passed through unchanged (95 at index 5, 97 at index 7)
    // can be told from one that is set.
    const uint8_t rules[8] = {90, 91, 92, 93, 94, 95, 96, 97};
    struct Case {
        int32_t b, c, d, e, own;
        uint8_t second, flagA, flagB, flagD;
        int32_t value, side0, side1;
    };
    // b picks the second rule: 0 gives 3 and 1 gives 23. c gives two flags: 0 is (0, 0), 1 is (1,
    // 1), 2 is (1, 0) and 3 is (0, 1). d is passed on as flagD and e as the first entry word. Own
    // side 0 gives the side codes 1, 2 and own side 1 gives 2, 1.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 2}, {1, 1, 1, 1, 0, 23, 1, 1, 1, 1, 1, 2},
        {0, 2, 0, 2, 0, 3, 1, 0, 0, 2, 1, 2}, {1, 3, 1, 0, 0, 23, 0, 1, 1, 0, 1, 2},
        {0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 2, 1}, {1, 2, 1, 2, 1, 23, 1, 0, 1, 2, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b << c.c << c.d << c.e << c.own);
        MatchDayHeader setup;
        // Filled with 0xEE so that a zero expected below must really have been written.
        std::memset(&setup, 0xEE, sizeof setup);
        const int32_t regulation[4] = {c.b, c.c, c.d, c.e};
        VersusFillSetup(setup, rules, regulation, c.own);
        EXPECT_EQ(setup.competition, 23);
        EXPECT_EQ(setup.rules[0], 12);
        EXPECT_EQ(setup.rules[1], c.second);
        EXPECT_EQ(setup.rules[2], c.flagA);
        EXPECT_EQ(setup.rules[3], c.flagB);
        EXPECT_EQ(setup.rules[4], c.flagD);
        EXPECT_EQ(setup.rules[5], 95);
        EXPECT_EQ(setup.rules[7], 97);
        EXPECT_EQ(setup.entry_words[0], c.value);
        EXPECT_EQ(setup.entry_words[1], 0);
        EXPECT_EQ(setup.entry_words[2], 0);
        EXPECT_EQ(setup.crowd, 0);
        EXPECT_EQ(setup.conditions[0], 0);
        EXPECT_EQ(setup.conditions[1], 7);
        EXPECT_EQ(setup.conditions[2], 0);
        EXPECT_EQ(setup.side_codes[0], c.side0);
        EXPECT_EQ(setup.side_codes[1], c.side1);
        EXPECT_EQ(setup.side_codes[2], 1);
        EXPECT_EQ(setup.side_codes[3], 1);
        EXPECT_EQ(setup.match_load, 0);
    }
}

// The rules the regulation stored (extra time, foreign slots, scene skip, speed) give the
// set-up's values B (foreign slots), C (extra time), D (scene skip) and E (speed).
TEST(VersusExchange, RegulationValuesFromTheStoredRules) {
    std::vector<uint8_t> memory(sizeof(VersusBlock), 0);
    auto* block = reinterpret_cast<VersusBlock*>(memory.data());
    block->value_a = 3;
    block->value_b = 1;
    block->record_a = 0;
    block->record_b = 2;
    int32_t values[4] = {};
    VersusRegulationFromRules(*block, values);
    // Four different inputs (3, 1, 0, 2) come out as 1, 3, 0, 2, so two mixed-up fields would
    // show. The order is the one VersusFillSetup takes its regulation in.
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 3);
    EXPECT_EQ(values[2], 0);
    EXPECT_EQ(values[3], 2);
}

// The hello data: the name (at most 16 units, terminated within the 128 bytes), the MAC text
// when no name is kept, the record's four words at byte 112.
TEST(VersusExchange, HelloCarriesTheVersusName) {
    struct Case {
        std::u16string name;
        std::u16string shown;
    };
    const Case cases[] = {{u"Alpha", u"Alpha"},
                          {u"", u"02:00:00:00:00:1a"},
                          {u"ABCDEFGHIJKLMNOPQRST", u"ABCDEFGHIJKLMNOP"}};
    const int32_t words[4] = {1, -2, 3, 0x7FFFFFFF};
    for (const Case& c : cases) {
        // The 20-letter name fills this array without a terminator, so the builder has to stop at
        // 16 units by itself.
        uint16_t name[20] = {};
        for (size_t i = 0; i < c.name.size(); ++i) {
            name[i] = c.name[i];
        }
        uint8_t hello[kVersusHelloSize];
        // The fill makes a missing terminator or a gap left unwritten visible as 0xEE.
        std::memset(hello, 0xEE, sizeof hello);
        VersusBuildHello(name, words, "02:00:00:00:00:1a", hello);
        std::u16string got;
        for (int i = 0; i < 64 && (hello[2 * i] | hello[2 * i + 1]) != 0; ++i) {
            // Low byte first: the bytes 41 00 give 0x0041, the letter A.
            got.push_back(static_cast<char16_t>(hello[2 * i] | hello[2 * i + 1] << 8));
        }
        EXPECT_EQ(got, c.shown);
        // The terminator follows the shown text directly: at bytes 32 and 33 for the name cut to
        // 16 units, and at 34 and 35 for the MAC text, whose 17 units are not cut.
        EXPECT_EQ(hello[2 * c.shown.size()], 0);
        EXPECT_EQ(hello[2 * c.shown.size() + 1], 0);
        // The 16 bytes of words fill the data exactly to its end, 112 + 16 = 128, and the byte
        // before them must be zero.
        EXPECT_EQ(std::memcmp(hello + 112, words, 16), 0);
        EXPECT_EQ(hello[111], 0);
    }
}

// Different choices keep the own one whatever the flag says. Equal choices go by the flag alone,
// true for 1 and false for 0, so two consoles with opposite flags end up on opposite sides.
TEST(VersusExchange, EqualSideChoicesGoByMacOrder) {
    EXPECT_EQ(VersusResolveSideChoice(1, 1, true), 1);
    EXPECT_EQ(VersusResolveSideChoice(1, 1, false), 0);
    EXPECT_EQ(VersusResolveSideChoice(0, 0, true), 1);
    EXPECT_EQ(VersusResolveSideChoice(0, 0, false), 0);
    EXPECT_EQ(VersusResolveSideChoice(1, 0, false), 1);
    EXPECT_EQ(VersusResolveSideChoice(0, 1, true), 0);
}

// Builds a message as the other console would send it: the side at byte 0, seven seeds at bytes 4
// to 31 and the side's image from byte 32, filled with one value apart from its club id.
std::vector<uint8_t> BlockMessage(int32_t side, int32_t club, uint8_t fill) {
    std::vector<uint8_t> m(64496, fill);
    std::memcpy(m.data(), &side, 4);
    for (int32_t i = 0; i < 7; ++i) {
        const int32_t seed = 1000 + i;
        std::memcpy(m.data() + 4 + 4 * i, &seed, 4);
    }
    std::memcpy(m.data() + 32 + 17356, &club, 4);  // the image's club record
    return m;
}

TEST(VersusExchange, PeerBlockIsCheckedBeforeUse) {
    FrameManagers managers;
    sim_vsmatch_create();
    VersusBlock& block = *sim_vsmatch_block();
    // The peer must therefore send side 1; a message for side 0 would claim the own side.
    block.own_side = 0;
    block.other_side = 1;
    struct Case {
        int32_t side, club;
        VersusBlockCheck result;
    };
    // A side has to be 0 or 1, and a club 1 to 237. 0x10000 has 16 zero low bits, so it would pass
    // as side 0 if it were cut to 16 bits before the range check.
    const Case refused[] = {
        {-1, 5, kVersusBlockBadSide},      {2, 5, kVersusBlockBadSide},
        {0x10000, 5, kVersusBlockBadSide}, {0, 5, kVersusBlockOwnSide},
        {1, 0, kVersusBlockBadClub},       {1, 238, kVersusBlockBadClub},
        {1, -3, kVersusBlockBadClub},
    };
    // A copy of the block's bytes, to show that a refused message leaves them unchanged.
    const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(&block),
                                      reinterpret_cast<uint8_t*>(&block) + 134704);
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.club);
        const std::vector<uint8_t> m = BlockMessage(c.side, c.club, 0x11);
        EXPECT_EQ(VersusStorePeerBlock(block, m.data(), 64496), c.result);
        EXPECT_EQ(std::memcmp(before.data(), &block, 134704), 0);
    }
    // 237 is the highest club accepted. The same message is refused when its size is given one
    // byte short.
    const std::vector<uint8_t> m = BlockMessage(1, 237, 0x7F);
    EXPECT_EQ(VersusStorePeerBlock(block, m.data(), 64495), kVersusBlockBadSize);
    ASSERT_EQ(VersusStorePeerBlock(block, m.data(), 64496), kVersusBlockOk);
    EXPECT_EQ(VersusWord(block, 44), 1);
    // The message head is kept from byte 3824 on: the side first, then the seeds, the last of them
    // at 4 + 4 * 6 = 28 with the value 1006.
    EXPECT_EQ(VersusWord(block, 3824), 1);
    EXPECT_EQ(VersusWord(block, 3824 + 4), 1000);
    EXPECT_EQ(VersusWord(block, 3824 + 28), 1006);
    EXPECT_EQ(block.sides[1].club_record.club_id, 237);
    // The image's index fields are made safe (0x7F bytes put them all out of range).
    EXPECT_LE(block.sides[1].month, 12);
    EXPECT_LT(block.sides[1].squad.active_lineup, 2);
    EXPECT_LT(block.sides[1].squad.lineups[0].starters[0], 23);
    EXPECT_EQ(block.sides[0].club_record.club_id, 0);  // the own image is untouched

    // The own block message: own side index, the seeds, the own image.
    block.sides[0].club_record.club_id = 12;
    for (int32_t i = 0; i < 7; ++i) {
        // The own seeds lie from byte 16 of the block; the seventh, 56, has to arrive at byte 28
        // of the message.
        VersusPutWord(block, 16 + 4 * i, 50 + i);
    }
    std::vector<uint8_t> out(64496);
    VersusBuildBlockMessage(block, out.data());
    int32_t w = 0;
    std::memcpy(&w, out.data(), 4);
    EXPECT_EQ(w, 0);
    std::memcpy(&w, out.data() + 4 + 24, 4);
    EXPECT_EQ(w, 56);
    // The same offset as in BlockMessage: what is built here has the layout that
    // VersusStorePeerBlock reads.
    std::memcpy(&w, out.data() + 32 + 17356, 4);
    EXPECT_EQ(w, 12);
    // The block goes before `managers` takes the heaps down at the end of the scope.
    sim_vsmatch_destroy();
}

}  // namespace

// A side's match squad renames the image maker's edit players to that side's ids, members and
// set-piece takers alike; other players keep theirs.
TEST(VersusExchange, SideSquadRenamesEditPlayersToTheSide) {
    FrameManagers managers;
    sim_vsmatch_create();
    VersusBlock& block = *sim_vsmatch_block();
    // Two groups are renamed: 0xffff, 0xfffe, 0xfffd and 55532 become 0xfffe for side 0 or 0xfffd
    // for side 1, while 55533 to 55535 become 55534 or 55533. 55532 belongs to the first group
    // although its number lies next to the second.
    const int32_t ids[] = {0xffff, 0xfffe, 0xfffd, 55532, 55535, 55534, 55533, 1234, 0};
    const int32_t side0[] = {0xfffe, 0xfffe, 0xfffe, 0xfffe, 55534, 55534, 55534, 1234, 0};
    const int32_t side1[] = {0xfffd, 0xfffd, 0xfffd, 0xfffd, 55533, 55533, 55533, 1234, 0};
    for (int32_t side = 0; side < 2; ++side) {
        SquadRecord& image = block.sides[side].squad;
        for (int32_t i = 0; i < 9; ++i) {
            image.members[i].player_id = ids[i];
        }
        // Takers deep inside the second lineup, one from each group and one ordinary player, show
        // that the renaming reaches past the member list.
        image.lineups[1].set_pieces[2].takers[4] = 0xffff;
        image.lineups[1].set_pieces[2].takers[8] = 55535;
        image.lineups[1].set_pieces[2].takers[12] = 1234;
        SquadRecord out;
        VersusSideMatchSquad(block, side, out);
        EXPECT_EQ(out.club_id, side == 0 ? 230 : 231);
        for (int32_t i = 0; i < 9; ++i) {
            SCOPED_TRACE(testing::Message() << "side " << side << " id " << ids[i]);
            EXPECT_EQ(out.members[i].player_id, side == 0 ? side0[i] : side1[i]);
        }
        EXPECT_EQ(out.lineups[1].set_pieces[2].takers[4], side == 0 ? 0xfffe : 0xfffd);
        EXPECT_EQ(out.lineups[1].set_pieces[2].takers[8], side == 0 ? 55534 : 55533);
        EXPECT_EQ(out.lineups[1].set_pieces[2].takers[12], 1234);
        EXPECT_EQ(image.members[0].player_id, 0xffff);  // the image keeps its maker's ids
    }
    sim_vsmatch_destroy();
}
