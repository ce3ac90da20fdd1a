/*
 * Checks which chunk and table words FillHumanPartSet writes for a person, and how
 * BuildHumanChunkTable turns a model pack into chunk words. The first three tests use tables of
 * recognisable numbers, so a wrong word in a failure shows which table and index it was read from.
 * The filled set is read back as a flat run of 32-bit words, mostly in groups of four. Those tests
 * need no heap; the last one puts a pack in guest memory, so it starts and ends the memory manager
 * itself.
 */
#include "standard/human3d/HumanParts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/MemoryManager.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace {

// Tables whose words name themselves: chunk i is 1000 + i, common table n 2000 + n, side
// table X[n] 3000 + 100 x side + n, slot table [s][k] 10000 + 1000 x side + 10 x s + k,
// referee table n 5000 + n.
HumanPartTables NamedTables() {
    // Even index 0 is named 1000 or more, so a 0 in a filled set cannot have come from a named
    // entry.
    HumanPartTables t = {};
    for (int32_t i = 0; i < HumanPartTables::kChunks; ++i) {
        t.chunks[i] = 1000 + i;
    }
    for (int32_t n = 0; n < 33; ++n) {
        t.common[n] = 2000 + n;
    }
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t n = 0; n < 10; ++n) {
            t.side[side][n] = 3000 + 100 * side + n;
        }
        for (int32_t s = 0; s < 18; ++s) {
            for (int32_t k = 0; k < 6; ++k) {
                // Side 1, slot 3, k 2 gives 10000 + 1000 + 30 + 2 = 11032. The last slot reaches
                // only 175, so the two sides' numbers never meet.
                t.slot[side][s][k] = 10000 + 1000 * side + 10 * s + k;
            }
        }
    }
    for (int32_t n = 0; n < 5; ++n) {
        t.referee[n] = 5000 + n;
    }
    return t;
}

// The indexes in the tests are word offsets into the struct, so moving or inserting a field in
// HumanPartSet shifts the expectations after it.
const uint32_t* Words(const HumanPartSet& set) {
    return reinterpret_cast<const uint32_t*>(&set);
}

// Words first..first+3 as {level 0, level 1, level 2, table}.
std::vector<uint32_t> Group(const HumanPartSet& set, int32_t first) {
    const uint32_t* w = Words(set);
    return {w[first], w[first + 1], w[first + 2], w[first + 3]};
}

using G = std::vector<uint32_t>;

TEST(HumanPartsTest, AnOutfieldPlayerInAnEditedUniform) {
    const HumanPartTables t = NamedTables();
    HumanPartPerson p;
    p.side = 1;
    p.slot = 3;
    p.shade = 2;
    p.skin = 4;
    p.edited = 1;
    p.partStyle1 = 4;
    p.bodyStyle = 5;
    p.kitStyle1 = 2;
    p.kitStyle2 = 2;
    HumanPartSet set = {};
    // Set before the fill, because the check below is that FillHumanPartSet leaves this field as
    // it found it.
    set.hairChunk = 77;
    FillHumanPartSet(set, t, p);
    const uint32_t* w = Words(set);
    EXPECT_EQ(G(w, w + 3), (G{1000, 1074, 1108}));
    EXPECT_EQ(G(w + 3, w + 9), (G{0, 1131, 1132, 2011, 2011, 2011}));
    EXPECT_EQ(set.hairChunk, 77u);  // the caller's
    // The body chunk is 1 + bodyStyle: style 5 gives 1006, while the goalkeeper below, with no
    // style set, gets 1001. It has a mesh for level 0 only.
    EXPECT_EQ(Group(set, 11), (G{1006, 0, 0, 3102}));
    EXPECT_EQ(Group(set, 15), (G{1048, 1089, 1116, 11030}));
    // The level 0 chunk is 61 + kitStyle2, so 2 gives 1063 here, 1 gives 1062 in the next test and
    // an unset style 1061.
    EXPECT_EQ(Group(set, 19), (G{1063, 1104, 1125, 11031}));
    EXPECT_EQ(Group(set, 23), (G{1035, 1084, 1113, 2002}));
    EXPECT_EQ(Group(set, 27), (G{1064, 1105, 1126, 3103}));
    EXPECT_EQ(Group(set, 31), (G{1065, 1106, 1127, 2021}));
    // Short sleeves: variant 3 on both arms.
    EXPECT_EQ(Group(set, 35), (G{1053, 1094, 1121, 3104}));
    EXPECT_EQ(Group(set, 39), (G{1054, 1095, 1122, 3104}));
    EXPECT_EQ(Group(set, 43), (G{1026, 1075, 1109, 2002}));
    // From here the words are grouped by level rather than by part: four for level 0, four for
    // level 1, four for level 2, then one table in word 59. Words 60 to 78 do the same with six a
    // level. The coarser levels share meshes, so 1087 and 1114 repeat.
    EXPECT_EQ(G(w + 47, w + 51), (G{1036, 1038, 1040, 1042}));
    EXPECT_EQ(G(w + 51, w + 55), (G{1085, 1087, 1087, 1087}));
    EXPECT_EQ(G(w + 55, w + 60), (G{1114, 1114, 1114, 1114, 2002}));
    EXPECT_EQ(G(w + 60, w + 66), (G{1037, 1039, 1041, 1043, 1044, 1045}));
    EXPECT_EQ(G(w + 66, w + 72), (G{1086, 1088, 1088, 1088, 1086, 1086}));
    EXPECT_EQ(w[78], 2002u);
    EXPECT_EQ(Group(set, 79), (G{0, 0, 0, 0}));  // not the captain
    EXPECT_EQ(Group(set, 83), (G{1058, 1099, 0, 11032}));
    // The emblem chunk is 27 + kitStyle1, here 1029, and there is no mesh for level 2.
    EXPECT_EQ(Group(set, 87), (G{1029, 1078, 0, 3109}));
    EXPECT_EQ(G(w + 91, w + 93), (G{1130, 2031}));
    EXPECT_EQ(Group(set, 93), (G{1066, 1107, 1128, 3108}));
}

TEST(HumanPartsTest, LicensedUniformsColdSeasonCaptainsAndSlots) {
    const HumanPartTables t = NamedTables();
    HumanPartPerson p;
    // With edited left unset this style has no effect: words 87 to 90 stay 0, although an edited
    // uniform would get an emblem.
    p.kitStyle1 = 1;
    p.partStyle2 = 1;
    p.coldSeason = 1;
    p.captain = 1;
    // The tables have slots 0 to 17, so 18 is the first number past them, and 40 below is well
    // past.
    p.slot = 18;
    HumanPartSet set = {};
    FillHumanPartSet(set, t, p);
    // Licensed: no emblem and no sponsor patch.
    EXPECT_EQ(Group(set, 87), (G{0, 0, 0, 0}));
    EXPECT_EQ(Group(set, 93), (G{0, 0, 0, 0}));
    // Cold season: no words 43-45; long sleeves, the captain's part A variant 0.
    EXPECT_EQ(G(Words(set) + 43, Words(set) + 46), (G{0, 0, 0}));
    EXPECT_EQ(Group(set, 35), (G{1068, 1090, 1117, 3004}));
    EXPECT_EQ(Group(set, 39), (G{1070, 1092, 1119, 3004}));
    EXPECT_EQ(Group(set, 79), (G{1027, 1076, 1110, 3000}));
    // Slot 18 takes slot 0's tables; the shirt of part style 2 = 1.
    EXPECT_EQ(Group(set, 15), (G{1067, 1089, 1116, 10000}));
    p.slot = 40;
    // The set is not cleared before the second fill. Words 79 to 82 still hold the captain's 1027,
    // 1076, 1110 and 3000, so finding zeros there shows that the fill overwrites parts the person
    // lacks.
    p.captain = 0;
    p.coldSeason = 0;
    p.kitStyle2 = 1;
    FillHumanPartSet(set, t, p);
    EXPECT_EQ(Group(set, 19), (G{1062, 1103, 1124, 10001}));
    // partStyle2 is still 1 and changes only level 0: 1072 in place of the usual 1053, with the
    // same 1094 and 1121 behind it.
    EXPECT_EQ(Group(set, 35), (G{1072, 1094, 1121, 3004}));
    EXPECT_EQ(Group(set, 79), (G{0, 0, 0, 0}));
}

TEST(HumanPartsTest, KeepersAndTheReferee) {
    const HumanPartTables t = NamedTables();
    HumanPartPerson p;
    p.keeper = 1;
    p.slot = 1;
    p.edited = 1;
    HumanPartSet set = {};
    FillHumanPartSet(set, t, p);
    const uint32_t* w = Words(set);
    // A goalkeeper's tables lie three places after an outfield player's: X[5], X[6] and X[7] in
    // place of X[2], X[3] and X[4], and slot tables k = 3 and 4 in place of 0 and 1.
    EXPECT_EQ(Group(set, 11), (G{1001, 0, 0, 3005}));
    EXPECT_EQ(Group(set, 15), (G{1048, 1089, 1116, 10013}));
    EXPECT_EQ(Group(set, 19), (G{1061, 1102, 1123, 10014}));
    EXPECT_EQ(Group(set, 27), (G{1064, 1105, 1126, 3006}));
    EXPECT_EQ(Group(set, 35), (G{1050, 1091, 1118, 3007}));
    // The three meshes are left out but the table word is still written.
    EXPECT_EQ(Group(set, 43), (G{0, 0, 0, 2000}));
    EXPECT_EQ(G(w + 47, w + 51), (G{1031, 1033, 1031, 1031}));
    EXPECT_EQ(G(w + 55, w + 60), (G{1111, 1111, 1111, 1111, 3001}));
    EXPECT_EQ(G(w + 60, w + 66), (G{1032, 1034, 1034, 1034, 1034, 1034}));
    EXPECT_EQ(G(w + 72, w + 79), (G{1112, 1112, 1112, 1112, 1112, 1112, 3001}));

    HumanPartPerson ref;
    // Side 2 means the referee, whose tables come from the referee array and not from side or
    // slot.
    ref.side = 2;
    ref.edited = 1;
    ref.kitStyle1 = 1;
    FillHumanPartSet(set, t, ref);
    EXPECT_EQ(Group(set, 11), (G{1001, 0, 0, 5000}));
    EXPECT_EQ(Group(set, 15), (G{1048, 1089, 1116, 5003}));
    EXPECT_EQ(Group(set, 19), (G{1061, 1102, 1123, 5004}));
    EXPECT_EQ(Group(set, 27), (G{1064, 1105, 1126, 5001}));
    EXPECT_EQ(Group(set, 35), (G{1053, 1094, 1121, 5002}));
    EXPECT_EQ(Group(set, 43), (G{1026, 1075, 1109, 2000}));
    // Edited and with a kit style, yet without an emblem: the referee never gets one here.
    EXPECT_EQ(Group(set, 87), (G{0, 0, 0, 0}));
}

TEST(HumanPartsTest, TheChunkTableTradesThreeMeshPairs) {
    host::resetPlatform();
    GetMemoryManager().Init();
    MemPushHeap(MemRootHeap(kHeapMode));
    // 142 model images: a "WUNT" in entries 0, 74 and 108, else a "WUME", each an empty model
    // object whose first word is its entry number.
    std::vector<stdfix::Bytes> entries;
    for (uint32_t e = 0; e < 142; ++e) {
        stdfix::ModelChunk c;
        // These are the three chunks that the first test expects in words 0 to 2 of a set, one for
        // each level.
        c.magic = e == 0 || e == 74 || e == 108 ? "WUNT" : "WUME";
        c.body = stdfix::Bytes(88, 0);
        stdfix::putU32(c.body, 0, e);
        stdfix::ModelImageDesc d;
        d.chunks.push_back(c);
        entries.push_back(stdfix::modelImage(d));
    }
    const stdfix::Bytes pack = stdfix::alignedPack(entries);
    // entryOf resolves the chunk words with guest::toHost, so the pack is copied into guest memory
    // and freed only after the last lookup.
    auto* image = static_cast<uint8_t*>(MemAllocAligned(pack.size(), 16));
    std::memcpy(image, pack.data(), pack.size());
    HumanPartTables t = {};
    ASSERT_TRUE(BuildHumanChunkTable(t, image, static_cast<uint32_t>(pack.size())));
    auto entryOf = [&t](int32_t i) -> int64_t {
        if (t.chunks[i] == 0) {
            // An empty chunk must differ from entry 0, whose own number is 0; the wider return
            // type leaves room for -1.
            return -1;
        }
        uint32_t v;
        std::memcpy(&v, guest::toHost(t.chunks[i]), 4);
        return v;
    };
    struct Case {
        int32_t index;
        int64_t entry;
    };
    // One pair is traded in each level: 61 with 62, 102 with 103 and 123 with 124. The other cases
    // are indexes that must keep their own entry.
    for (const Case& c :
         {Case{0, 0}, Case{1, 1}, Case{60, 60}, Case{61, 62}, Case{62, 61}, Case{73, 73},
          Case{74, 74}, Case{101, 101}, Case{102, 103}, Case{103, 102}, Case{108, 108},
          Case{123, 124}, Case{124, 123}, Case{128, 128}}) {
        EXPECT_EQ(entryOf(c.index), c.entry) << c.index;
    }
    // Entries 129 and 136-138 hold no object here.
    EXPECT_EQ(t.chunks[129], 0u);
    // One 32-bit offset for each of the 142 entries would already take 568 bytes, so a pack said
    // to be 64 bytes long has to be refused.
    EXPECT_FALSE(BuildHumanChunkTable(t, image, 64));
    MemFree(image);
    MemPopHeap();
    GetMemoryManager().Term();
}

}  // namespace
