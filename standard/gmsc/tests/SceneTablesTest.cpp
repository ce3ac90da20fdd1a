/*
 * Checks the scene controller's lookup tables, actor casting, preset choice and texture holder
 * release. The table tests compare single entries and show what an index outside a table reads.
 * Casting is tested as a sequence: one used array is cleared and then handed to successive
 * gmsc_cast_actor calls, so a result depends on the calls before it. The preset tests reset and
 * seed the random streams first, which makes a draw repeatable and lets them predict the chosen
 * row or show that nothing was drawn.
 */
#include "standard/gmsc/gmsc_tables.h"

#include <cstring>

#include "standard/core/AppGlobals.h"
#include "standard/core/RandomStreams.h"
#include "standard/gmsc/gmsc_placement.h"
#include "standard/gmsc/tests/GmscTestSupport.h"
#include "standard/sys/TextureManager.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

// A row outside the table falls back to row 0 and a member index outside its range falls back to
// byte 8, while a stored -1 comes back as 0. A result of 0 can therefore be a stored value, a
// stored -1 or a fallback.
TEST(SceneTables, KindRowsAreClampedAndNoneReadsZero) {
    EXPECT_EQ(gmsc_scene_row_col1(30), 0);
    EXPECT_EQ(gmsc_scene_row_col1(-1), 0);
    EXPECT_EQ(gmsc_scene_row_member(4, 6), 30);
    EXPECT_EQ(gmsc_scene_row_member(4, 5), 0);   // -1 reads 0
    EXPECT_EQ(gmsc_scene_row_member(4, 11), 0);  // byte 8
    EXPECT_EQ(gmsc_scene_row_member(11, 10), 36);
    EXPECT_EQ(gmsc_scene_row_member(11, -5), 4);  // byte 8
    EXPECT_EQ(gmsc_scene_row_member(27, 4), 39);
    EXPECT_EQ(gmsc_scene_row_col1(3), 11);
    EXPECT_EQ(gmsc_scene_row_col5(16), 0);  // -1 reads 0
    EXPECT_EQ(gmsc_scene_row_col3(26), 7);
    EXPECT_EQ(gmsc_scene_row_col4(19), 4);
    EXPECT_EQ(gmsc_scene_row_col2(14), 2);
    EXPECT_TRUE(gmsc_scene_row_flag6(14));
    EXPECT_FALSE(gmsc_scene_row_flag7(14));
    EXPECT_TRUE(gmsc_scene_row_flag7(99));  // row 0
    // Row 8 sets bytes 19-23, 31 and 34-37.
    const int8_t* row = gmsc_scene_kind_row(8);
    EXPECT_EQ(row[0], 8);
    // The three runs hold 5 + 1 + 4 = 10 bytes, so the sum catches an extra or missing flag, and
    // the two single reads check where the lone byte 31 sits.
    int set = 0;
    for (int b = 19; b <= 37; ++b) {
        set += row[b];
    }
    EXPECT_EQ(set, 10);
    EXPECT_EQ(row[31], 1);
    EXPECT_EQ(row[30], 0);
    EXPECT_EQ(gmsc_scene_kind_row(25)[19], 1);
    EXPECT_EQ(gmsc_scene_kind_row(25)[20], 0);
}

TEST(SceneTables, VariantIndexAndFlagTables) {
    struct Case {
        int32_t type, a, b, want;
    };
    // Type 9 has no variants and gives 0, whereas -1 for a is a usable input: type 4 with a = -1
    // and b = 1 gives 30.
    const Case cases[] = {{2, 4, 1, 19}, {5, 0, 2, 20}, {0, 3, 2, 3},  {9, 9, 9, 0},
                          {1, 0, 0, 10}, {6, 4, 0, 29}, {4, -1, 1, 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(gmsc_scene_variant_index(c.type, c.a, c.b), c.want) << c.type << c.a << c.b;
    }
    EXPECT_EQ(gmsc_scene_flag_6x(7, 2), 1);
    EXPECT_EQ(gmsc_scene_flag_6x(7, 3), 0);
    EXPECT_EQ(gmsc_scene_flag_6x(5, 0), 0);
    EXPECT_EQ(gmsc_scene_flag_6x(34, 4), 1);
    EXPECT_EQ(gmsc_scene_flag_12x(20, 1), 1);
    EXPECT_EQ(gmsc_scene_flag_12x(26, 2), 1);
    EXPECT_EQ(gmsc_scene_flag_12x(37, 10), 1);
    EXPECT_EQ(gmsc_scene_flag_12x(16, 1), 0);
    // Row 39 with flag 10 is still inside this table and simply holds 0; row 40 and flag 11 below
    // are the first values past its edges.
    EXPECT_EQ(gmsc_scene_flag_12x(39, 10), 0);
    // Rows and flags outside the tables read 0.
    EXPECT_EQ(gmsc_scene_flag_6x(35, 0), 0);
    EXPECT_EQ(gmsc_scene_flag_6x(-1, 4), 0);
    EXPECT_EQ(gmsc_scene_flag_6x(4, 5), 0);
    EXPECT_EQ(gmsc_scene_flag_12x(40, 1), 0);
    EXPECT_EQ(gmsc_scene_flag_12x(22, 11), 0);
    EXPECT_EQ(gmsc_situation_flag(20, 6), 1);
    EXPECT_EQ(gmsc_situation_flag(31, 3), 1);
    EXPECT_EQ(gmsc_situation_flag(31, 1), 1);
    EXPECT_EQ(gmsc_situation_flag(31, 2), 0);
    EXPECT_EQ(gmsc_situation_flag(21, 4), 1);
    EXPECT_EQ(gmsc_situation_flag(1, 1), 0);
    EXPECT_EQ(gmsc_situation_flag(36, 1), 0);
    EXPECT_EQ(gmsc_situation_flag(255, 1), 0);
    // 256 + 26 = 282 keeps only its low byte, 26, so the flag of situation 26 is read instead of
    // the 0 given for a value past the table.
    EXPECT_EQ(gmsc_situation_flag(256 + 26, 2), 1);  // taken as an unsigned byte
}

TEST(SceneTables, EventScenes) {
    EXPECT_EQ(gmsc_event_scene(1), 7);
    EXPECT_EQ(gmsc_event_scene(7), 15);
    EXPECT_EQ(gmsc_event_scene(13), 13);
    // An unknown event gives -1 here, while the flag and word lookups below answer 0 for 40 and
    // -1.
    EXPECT_EQ(gmsc_event_scene(99), -1);
    EXPECT_EQ(gmsc_event_scene_flag(3), 1);
    EXPECT_EQ(gmsc_event_scene_flag(4), 1);
    EXPECT_EQ(gmsc_event_scene_flag(5), 0);
    EXPECT_EQ(gmsc_event_scene_flag(40), 0);
    EXPECT_EQ(gmsc_event_scene_word(3), 2);
    EXPECT_EQ(gmsc_event_scene_word(15), 2);
    EXPECT_EQ(gmsc_event_scene_word(18), 0);
    EXPECT_EQ(gmsc_event_scene_word(-1), 0);
}

PkbSceneEvent EventOf(int32_t side, int32_t first, int32_t second) {
    PkbSceneEvent e{};
    e.side = side;
    // The side is masked to 0 or 1 only for indexing, so an event with a bad side can be built
    // without writing outside the arrays; e.side keeps the value given.
    e.first[side & 1] = first;
    e.second[side & 1] = second;
    std::memset(e.eligible, 1, sizeof(e.eligible));
    return e;
}

TEST(SceneTables, CastingTheActors) {
    uint8_t used[kGmscUsedBytes];
    gmsc_clear_used(used);
    PkbSceneEvent event = EventOf(1, 4, 7);
    // With member 0 barred, side 1 has ten members to give: 4 and 7 go to actors 0 and 1, the
    // other eight to actors 2 to 9, and actor 10 finds nobody.
    event.eligible[1][0] = 0;
    GmscActor a{};
    ASSERT_EQ(gmsc_cast_actor(&a, 0, &event, used), 1);
    EXPECT_EQ(a.side, 1);
    EXPECT_EQ(a.member, 4);
    ASSERT_EQ(gmsc_cast_actor(&a, 1, &event, used), 1);
    EXPECT_EQ(a.member, 7);
    const int32_t rest[] = {1, 2, 3, 5, 6, 8, 9, 10};  // member 0 is not eligible
    for (int32_t i = 2; i <= 9; ++i) {
        ASSERT_EQ(gmsc_cast_actor(&a, i, &event, used), 1) << i;
        EXPECT_EQ(a.member, rest[i - 2]);
    }
    EXPECT_EQ(gmsc_cast_actor(&a, 10, &event, used), 0);
    EXPECT_EQ(a.side, -1);
    EXPECT_EQ(a.member, -1);
    // Actor 11 belongs to no side: it succeeds with side -1 and member 0. A failed cast also has
    // side -1 but member -1, so the member or the return value tells them apart.
    ASSERT_EQ(gmsc_cast_actor(&a, 11, &event, used), 1);
    EXPECT_EQ(a.side, -1);
    EXPECT_EQ(a.member, 0);
    EXPECT_EQ(gmsc_cast_actor(&a, 11, &event, used), 0);  // the extra actor once

    // The event's first member already used: the lowest free eligible one.
    gmsc_clear_used(used);
    event = EventOf(0, 3, 3);
    used[3] = 1;
    used[0] = 1;
    // Members 0 and 3 are taken, so actor 0 gets 1 instead of 3. That cast marks 1 as used, which
    // is why actor 1, also asking for 3, gets 2.
    ASSERT_EQ(gmsc_cast_actor(&a, 0, &event, used), 1);
    EXPECT_EQ(a.member, 1);
    ASSERT_EQ(gmsc_cast_actor(&a, 1, &event, used), 1);
    EXPECT_EQ(a.member, 2);

    // Every member of the side used.
    gmsc_clear_used(used);
    // The used array holds eleven bytes per side, so side 1 starts at byte 11 and its member m is
    // marked at 11 + m.
    std::memset(used + 11, 1, 11);
    event = EventOf(1, 2, 3);
    for (int32_t i = 0; i <= 10; ++i) {
        EXPECT_EQ(gmsc_cast_actor(&a, i, &event, used), 0);
        EXPECT_EQ(a.side, -1);
        EXPECT_EQ(a.member, -1);
    }
    EXPECT_EQ(gmsc_cast_actor(&a, 11, &event, used), 1);
    EXPECT_EQ(a.side, -1);
    EXPECT_EQ(a.member, 0);

    // Bad arguments.
    event.side = 2;
    // The marks are cleared so that the refusals below cannot come from a side with no free
    // member.
    gmsc_clear_used(used);
    EXPECT_EQ(gmsc_cast_actor(&a, 0, &event, used), 0);
    EXPECT_EQ(gmsc_cast_actor(nullptr, 0, &event, used), 0);
    EXPECT_EQ(gmsc_cast_actor(&a, 12, &event, used), 0);
    EXPECT_EQ(gmsc_cast_actor(&a, 0, &event, nullptr), 0);
}

class PresetChoice : public GmscTest {};

// Builds a preset table: a 4-byte row count, then the rows, zero except for two flags placed 4 and
// 3 bytes before each row's end. With 12-byte rows, row 1 has its flags at 4 + 12 + 12 - 4 = 24
// and at 25.
std::vector<uint8_t> Presets(int32_t rowBytes, const std::vector<std::pair<int, int>>& flags) {
    std::vector<uint8_t> t(4 + flags.size() * static_cast<size_t>(rowBytes), 0);
    const int32_t n = static_cast<int32_t>(flags.size());
    std::memcpy(t.data(), &n, 4);
    for (size_t r = 0; r < flags.size(); ++r) {
        t[4 + r * static_cast<size_t>(rowBytes) + static_cast<size_t>(rowBytes) - 4] =
            static_cast<uint8_t>(flags[r].first);
        t[4 + r * static_cast<size_t>(rowBytes) + static_cast<size_t>(rowBytes) - 3] =
            static_cast<uint8_t>(flags[r].second);
    }
    return t;
}

TEST_F(PresetChoice, DrawsAmongTheEligibleRows) {
    GmscPlacement middle{};
    // Word 7 selects which flag makes a row eligible: 4 looks at the first flag, 7 at the second,
    // and 1, used in the next test, matches neither.
    middle.words[7] = 4;
    GmscPlacement outer{};
    outer.words[7] = 7;
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    for (int32_t rowBytes : {12, 16}) {
        const auto table = Presets(rowBytes, {{0, 1}, {1, 0}, {0, 1}, {1, 0}});
        for (int i = 0; i < 20; ++i) {
            const int32_t m = gmsc_pick_preset(table.data(), rowBytes, &middle);
            EXPECT_TRUE(m == 1 || m == 3) << m;
            const int32_t o = gmsc_pick_preset(table.data(), rowBytes, &outer);
            EXPECT_TRUE(o == 0 || o == 2) << o;
        }
    }
    // The draw is stream 6 modulo the number of eligible rows.
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    const auto table = Presets(12, {{1, 0}, {1, 0}, {0, 0}, {1, 0}});
    const int32_t picked = gmsc_pick_preset(table.data(), 12, &middle);
    // Seeding again replays the value the pick consumed. A draw of 5 would give 5 % 3 = 2 and so
    // row 3, since the remainder counts eligible rows only and skips row 2.
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    const int32_t rows[] = {0, 1, 3};
    EXPECT_EQ(picked, rows[RandomStreams::Next(6) % 3]);
}

TEST_F(PresetChoice, NoEligibleRowDrawsNothing) {
    GmscPlacement situation{};
    situation.words[7] = 1;
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    const auto table = Presets(12, {{1, 0}, {1, 0}});
    EXPECT_EQ(gmsc_pick_preset(table.data(), 12, &situation), -1);
    // If the failed pick had drawn, this would be the stream's second value and would not match
    // the first value read after seeding again.
    const uint32_t next = RandomStreams::Next(6);
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    EXPECT_EQ(RandomStreams::Next(6), next);
    EXPECT_EQ(gmsc_pick_preset(table.data(), 13, &situation), -1);
}

}  // namespace

namespace {

using TextureHolder = GmscTest;

TEST_F(TextureHolder, DestroyUnregistersAndFreesWhenAsked) {
    gTextureManager = new TextureManager;
    const stdfix::Bytes image = stdfix::textureImage(8, 8, 3, 0x8000);
    void* data = Guest(image);
    // Measured once the manager and the image exist, so the holder is the only allocation that the
    // comparisons below have to account for.
    const uint32_t freeBefore = MemRootHeap(kHeapInstance)->FreeTotal();
    for (int32_t flags : {1, 0}) {
        // The holder is built in memory from MemAlloc because destroying it with flag 1 gives that
        // memory back to the heap. With flag 0 it is only unregistered, and the caller still has
        // to free it.
        auto* holder = new (MemAlloc(sizeof(GmscTextureHolder))) GmscTextureHolder;
        const int32_t id = gTextureManager->Register(
            &holder->texture, data, static_cast<uint32_t>(image.size()), 4, 1, 0, 0);
        ASSERT_GE(id, 0);
        ASSERT_EQ(gTextureManager->Find(id), &holder->texture);
        gmsc_texture_holder_destroy(holder, flags);
        EXPECT_EQ(gTextureManager->Find(id), nullptr);
        if (flags == 0) {
            EXPECT_LT(MemRootHeap(kHeapInstance)->FreeTotal(), freeBefore);  // the holder stays
            MemFree(holder);
        }
        EXPECT_EQ(MemRootHeap(kHeapInstance)->FreeTotal(), freeBefore);
    }
    // A null holder is accepted and ignored, even when freeing is asked for.
    gmsc_texture_holder_destroy(nullptr, 1);
    delete gTextureManager;
    gTextureManager = nullptr;
}

}  // namespace
