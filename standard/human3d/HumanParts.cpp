/*
 * Turns the model pack into a table of chunk addresses and then picks, for one person, which of
 * those chunks and which texture tables each body part uses. BuildHumanChunkTable has to run
 * first, since FillHumanPartSet only copies words out of the tables and loads nothing itself. The
 * small helpers map a variant or kind to a chunk number for each level of detail. A zero word
 * means that there is no chunk or table.
 */
#include "standard/human3d/HumanParts.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/human3d/ModelFile.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/TextureManager.h"
#include "standard/wq/wqTexture.h"

namespace {

using Level = uint32_t[3];

int32_t Clamp(int32_t v, int32_t low, int32_t high) {
    return v < low ? low : v > high ? high : v;
}

// The three chunks of one group.
void Chunks(uint32_t* out, const HumanPartTables& t, int32_t l0, int32_t l1, int32_t l2) {
    // A negative number marks a level without a chunk and writes 0, so (-1, 131, 132) leaves level
    // 0 empty.
    const int32_t at[3] = {l0, l1, l2};
    for (int32_t i = 0; i < 3; ++i) {
        out[i] = at[i] >= 0 ? t.chunks[at[i]] : 0;
    }
}

// Variants run from 0 to 3; anything else falls back to 49, 90 and 117. The style s2 matters at
// level 0 alone: variant 2 gives 52, or 71 when s2 is 1, then 93 and 120 either way.
int32_t ArmA(int32_t level, int32_t variant, int32_t s2) {
    static const int32_t l0[2][4] = {{49, 50, 52, 53}, {68, 69, 71, 72}};
    static const int32_t l1[4] = {90, 91, 93, 94};
    static const int32_t l2[4] = {117, 118, 120, 121};
    if (variant < 0 || variant > 3) {
        return level == 0 ? 49 : level == 1 ? 90 : 117;
    }
    return level == 0 ? l0[s2 == 1 ? 1 : 0][variant] : level == 1 ? l1[variant] : l2[variant];
}

int32_t ArmB(int32_t level, int32_t variant, int32_t s2) {
    if (variant < 0 || variant > 3) {
        return 49;
    }
    const bool low = variant <= 1;
    if (level == 0) {
        return low ? (s2 == 1 ? 70 : 51) : (s2 == 1 ? 73 : 54);
    }
    if (level == 1) {
        return low ? 92 : 95;
    }
    return low ? 119 : 122;
}

// kind indexes the arrays unchecked, so it must stay within 0 to 5; SubSix takes 0 to 7. Level 2
// has just two chunks, split after kind 1.
int32_t SubFour(int32_t level, int32_t kind) {
    static const int32_t l0[6] = {31, 33, 36, 38, 40, 42};
    static const int32_t l1[6] = {80, 82, 85, 87, 87, 87};
    return level == 0 ? l0[kind] : level == 1 ? l1[kind] : (kind <= 1 ? 111 : 114);
}

int32_t SubSix(int32_t level, int32_t kind) {
    static const int32_t l0[8] = {32, 34, 37, 39, 41, 43, 44, 45};
    static const int32_t l1[8] = {81, 83, 86, 88, 88, 88, 86, 86};
    return level == 0 ? l0[kind] : level == 1 ? l1[kind] : (kind <= 1 ? 112 : 115);
}

}  // namespace

WqTexture* TextureTableTexture(const TextureTable* table, uint32_t i) {
    if (table == nullptr || i >= table->count) {
        return nullptr;
    }
    return const_cast<WqTexture*>(&table->entries[0]) + i;
}

HumanChunkSource HumanChunkSourceOf(int32_t i) {
    if (i == 0 || i == 74 || i == 108) {
        return {static_cast<uint8_t>(i), HumanChunkKind::kSkeleton};
    }
    if (i >= 129) {
        static const uint8_t objects[4] = {129, 138, 137, 136};
        return {objects[(i - 129) & 3], HumanChunkKind::kObject};
    }
    // Three pairs of meshes trade places.
    switch (i) {
        case 61:
        case 102:
        case 123:
            return {static_cast<uint8_t>(i + 1), HumanChunkKind::kMesh};
        case 62:
        case 103:
        case 124:
            return {static_cast<uint8_t>(i - 1), HumanChunkKind::kMesh};
        default:
            return {static_cast<uint8_t>(i), HumanChunkKind::kMesh};
    }
}

bool BuildHumanChunkTable(HumanPartTables& t, void* modelPack, uint32_t size) {
    std::memset(t.chunks, 0, sizeof(t.chunks));
    t.motion = 0;
    auto* pack = static_cast<uint8_t*>(modelPack);
    // Entry 138, the source of chunk 130, is the highest one read, hence at least 139 entries. The
    // tables are already zeroed, so a refusal leaves no stale addresses.
    if (pack == nullptr || !DataPack::Check(pack, size) || DataPack::GetCount(pack) < 139) {
        return false;
    }
    auto entry = [pack](uint32_t e, uint32_t* n) {
        *n = static_cast<uint32_t>(DataPack::GetEntrySize(pack, static_cast<uint16_t>(e)));
        return const_cast<uint8_t*>(DataPack::GetEntry(pack, e));
    };
    for (int32_t i = 0; i < HumanPartTables::kChunks; ++i) {
        const HumanChunkSource s = HumanChunkSourceOf(i);
        uint32_t n = 0;
        uint8_t* image = entry(s.entry, &n);
        const void* found = nullptr;
        switch (s.kind) {
            case HumanChunkKind::kSkeleton:
                ModelFile::FindWuntRecord(&found, image, n);
                break;
            case HumanChunkKind::kMesh:
                ModelFile::FindWumeRecord(&found, image, n);
                break;
            case HumanChunkKind::kObject:
                ModelFile::FindObject(&found, image, n);
                break;
        }
        // A record that isn't found leaves its word 0 and the build still goes on to return true,
        // so success doesn't prove that every chunk is present.
        t.chunks[i] = found != nullptr ? guest::toGuest(found) : 0;
    }
    uint32_t n = 0;
    uint8_t* image = entry(135, &n);
    const void* motion = nullptr;
    ModelFile::FindMotion(&motion, image, n);
    t.motion = motion != nullptr ? guest::toGuest(motion) : 0;
    return true;
}

void FillHumanPartSet(HumanPartSet& set, const HumanPartTables& t, const HumanPartPerson& p) {
    const bool referee = p.side == 2;
    const bool keeper = !referee && p.keeper != 0;
    // The referee borrows side 0 merely to have valid rows to point at; the choices below never
    // store a word from those rows for him.
    const int32_t side = referee ? 0 : Clamp(p.side, 0, 1);
    const int32_t slot = p.slot >= 0 && p.slot < HumanPartTables::kSlots ? p.slot : 0;
    // The clamps keep the common table lookups in range: 9 + shade ends at 17, and 17 + skin at
    // 30, short of the ground's word 31.
    const int32_t shade = Clamp(p.shade, 0, 8);
    const int32_t skin = Clamp(p.skin, 0, 13);
    const uint32_t* x = t.side[side];
    const uint32_t* s = t.slot[side][slot];
    const int32_t s2 = p.partStyle2;
    // Table of a group: outfield, keeper, referee.
    auto pick = [&](uint32_t outfield, uint32_t goalkeeper, uint32_t ref) {
        return referee ? ref : keeper ? goalkeeper : outfield;
    };

    Chunks(set.skeleton, t, 0, 74, 108);
    Chunks(set.headChunk, t, -1, 131, 132);
    for (uint32_t& w : set.headTable) {
        w = t.common[9 + shade];
    }
    auto group = [&](int32_t g, int32_t l0, int32_t l1, int32_t l2, uint32_t table) {
        Chunks(set.slots[g], t, l0, l1, l2);
        set.slots[g][3] = table;
    };
    // Styles 1 to 24 map to chunks 2 to 25, other values to chunk 1. The coarser levels have no
    // chunk in this slot.
    const int32_t body = p.bodyStyle >= 1 && p.bodyStyle <= 24 ? 1 + p.bodyStyle : 1;
    group(0, body, -1, -1, pick(x[2], x[5], t.referee[0]));
    group(1, s2 == 1 ? 67 : 48, 89, 116, pick(s[0], s[3], t.referee[3]));
    // Chunks 61 and 62 trade sources in HumanChunkSourceOf, so style 0 takes the mesh of pack
    // entry 62 and style 1 that of entry 61.
    if (p.kitStyle2 == 0) {
        group(2, 61, 102, 123, pick(s[1], s[4], t.referee[4]));
    } else if (p.kitStyle2 == 2) {
        group(2, 63, 104, 125, pick(s[1], s[4], t.referee[4]));
    } else {
        group(2, 62, 103, 124, pick(s[1], s[4], t.referee[4]));
    }
    group(3, 35, 84, 113, t.common[shade]);
    group(4, 64, 105, 126, pick(x[3], x[6], t.referee[1]));
    group(5, 65, 106, 127, t.common[17 + skin]);
    // Arms: long sleeves in the cold season and for keepers; the captain's band arm.
    const int32_t h = p.coldSeason != 0 || keeper ? 1 : 3;
    const int32_t a = p.captain != 0 ? h - 1 : h;
    const uint32_t armTable = pick(x[4], x[7], t.referee[2]);
    group(6, ArmA(0, a, s2), ArmA(1, a, s2), ArmA(2, a, s2), armTable);
    if (h >= 0 && h <= 3) {
        group(7, ArmB(0, h, s2), ArmB(1, h, s2), ArmB(2, h, s2), armTable);
    } else {
        group(7, 49, 49, 49, armTable);
    }
    if (!keeper && p.coldSeason == 0) {
        group(8, 26, 75, 109, t.common[shade]);
    } else {
        group(8, -1, -1, -1, t.common[shade]);
    }
    // Row 0 serves outfield players and the referee, row 1 keepers. Keeper kinds 0, 1, 0, 0 give
    // the level 0 chunks 31, 33, 31, 31.
    static const int32_t four[2][4] = {{2, 3, 4, 5}, {0, 1, 0, 0}};
    static const int32_t six[2][6] = {{2, 3, 4, 5, 6, 7}, {0, 1, 1, 1, 1, 1}};
    for (int32_t level = 0; level < 3; ++level) {
        for (int32_t k = 0; k < 4; ++k) {
            set.slot9[level][k] = t.chunks[SubFour(level, four[keeper ? 1 : 0][k])];
        }
        for (int32_t k = 0; k < 6; ++k) {
            set.slot10[level][k] = t.chunks[SubSix(level, six[keeper ? 1 : 0][k])];
        }
    }
    set.slot9Table = set.slot10Table = keeper ? x[1] : t.common[shade];

    // Captain band, number patch, emblem patch.
    std::memset(set.slots11, 0, sizeof(set.slots11));
    if (p.captain != 0) {
        Chunks(set.slots11[0], t, 27, 76, 110);
        set.slots11[0][3] = referee ? 0 : x[0];
    }
    if (p.partStyle1 != 0 && !referee) {
        // Style 3 gives chunks 57 and 98; a nonzero style outside 1 to 6 counts as 1. Level 2 has
        // no patch.
        const int32_t style = p.partStyle1 >= 1 && p.partStyle1 <= 6 ? p.partStyle1 : 1;
        Chunks(set.slots11[1], t, 54 + style, 95 + style, -1);
        set.slots11[1][3] = keeper ? s[5] : s[2];
    }
    const bool edited = !referee && p.edited != 0;
    if (edited && p.emblemFlag != 0 && p.kitStyle1 != 0) {
        if (p.kitStyle1 == 2) {
            Chunks(set.slots11[2], t, 29, 78, -1);
        } else if (p.kitStyle1 == 3) {
            Chunks(set.slots11[2], t, 30, 79, -1);
        } else {
            Chunks(set.slots11[2], t, 28, 77, -1);
        }
        set.slots11[2][3] = x[9];
    }
    set.groundChunk = t.chunks[130];
    set.groundTable = t.common[31];
    std::memset(set.slot14, 0, sizeof(set.slot14));
    // This slot depends on edited alone, not on the emblem flag or the kit style.
    if (edited) {
        Chunks(set.slot14, t, 66, 107, 128);
        set.slot14[3] = x[8];
    }
}
