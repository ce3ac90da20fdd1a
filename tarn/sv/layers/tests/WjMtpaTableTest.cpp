/*
 * Tables are built from a list of ids with texts, attached to a WjMtpaTable and queried by id and
 * column. Attaching checks the chunk and prepares it in place, marking it in the header flags, so
 * later tables on the same buffer see the prepared data. The tests cover colliding ids, masked
 * texts, damaged offsets and foreign chunks. An unattached table still answers queries, with null,
 * -1, 0 or the caller's fallback.
 */
#include "tarn/sv/layers/WjMtpaTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tools/tarnfixtures/MtpaBuilder.h"

namespace {

using tarnfix::Bytes;
using tarnfix::GuestBuffer;
using tarnfix::MtpaDesc;

// Four records share four slots, so the table is full. Ids 5, 1 and 9 all leave remainder 1 and
// push 2 out of its own slot, so finding an id takes probing past others.
MtpaDesc twoColumns() {
    MtpaDesc d;
    d.kinds = {1, 1};
    // 1, 5 and 9 collide mod 4; 2 takes the slot after them.
    d.records = {
        {5, {"five", "FIVE"}}, {1, {"one", "ONE"}}, {9, {"nine", "NINE"}}, {2, {"two", "TWO"}}};
    return d;
}

// Constructing a std::string from a null pointer is not allowed, so a missing text is turned into
// a marker that can be compared and printed.
std::string text(const char* s) {
    return s ? s : "<null>";
}

TEST(WjMtpaTable, CollidingIdsAreAllFoundInEveryColumn) {
    for (bool masked : {false, true}) {
        MtpaDesc d = twoColumns();
        d.masked = masked;
        // With storage order and slot order different, a lookup succeeds only by following the
        // slot's record offset.
        d.recordOrder = {3, 2, 1, 0};  // records stored in the other order
        GuestBuffer buf(tarnfix::build(tarnfix::mtpaChunk(d)));
        WjMtpaTable table(buf.as<SvChunkHeader>());
        ASSERT_TRUE(table.IsAttached());
        EXPECT_EQ(table.GetVersion(), 15u);
        EXPECT_EQ(table.IsMasked(), masked);
        EXPECT_EQ(table.GetColumnCount(), 2);
        EXPECT_EQ(table.GetColumnKind(0), 1);
        EXPECT_EQ(table.GetColumnKind(2), -1);
        EXPECT_EQ(table.GetColumnKind(-1), -1);
        const struct {
            int32_t id;
            const char* first;
            const char* second;
        } cases[] = {
            {5, "five", "FIVE"}, {1, "one", "ONE"}, {9, "nine", "NINE"}, {2, "two", "TWO"}};
        for (const auto& c : cases) {
            EXPECT_EQ(text(table.GetString(c.id, 0)), c.first) << c.id << " masked " << masked;
            EXPECT_EQ(text(table.GetString(c.id, 1)), c.second) << c.id;
            EXPECT_EQ(table.GetString(c.id, 2), nullptr);  // k = C - 1
            ASSERT_NE(table.GetRecord(c.id), nullptr);
            // The first word of a record is its id; the text columns come after it, and GetString
            // counts them from 0.
            EXPECT_EQ(int32_t(table.GetRecord(c.id)[0]), c.id);
        }
        // 13 also leaves remainder 1, so the search runs into the colliding ids. No free slot ends
        // it in a full table, so it has to stop after one round.
        EXPECT_EQ(table.GetRecord(13), nullptr);
        EXPECT_STREQ(table.GetText(13, 0, "fallback"), "fallback");
        // Prepared exactly once: a second table on the same chunk reads the same texts.
        EXPECT_EQ(buf.as<SvChunkHeader>()->flags, 0x100u);
        // The flag tells this second table that the texts are already unmasked; preparing them
        // again could garble them.
        WjMtpaTable again(buf.as<SvChunkHeader>());
        EXPECT_EQ(text(again.GetString(9, 1)), "NINE");
    }
}

TEST(WjMtpaTable, AnIdOfMinusOneIsNeverFoundAndHidesNothing) {
    MtpaDesc d;
    d.records = {{-1, {"minus"}}, {3, {"three"}}, {7, {"seven"}}};  // -1 % 3 == 7 % 3 == 0 (u32)
    GuestBuffer buf(tarnfix::build(tarnfix::mtpaChunk(d)));
    WjMtpaTable table(buf.as<SvChunkHeader>());
    // As an unsigned word -1 is 4294967295, which leaves remainder 0 with three records, just as 3
    // does. A search for 3 may meet this record first and must go on past it.
    EXPECT_EQ(table.GetString(-1, 0), nullptr);
    EXPECT_EQ(text(table.GetString(3, 0)), "three");
    EXPECT_EQ(text(table.GetString(7, 0)), "seven");
}

TEST(WjMtpaTable, BrokenOrForeignTablesStayUnattached) {
    struct Case {
        const char* name;
        uint32_t word;  // own-data word to overwrite (byte offset)
        uint32_t value;
        uint32_t flags;  // ORed into the header flags
    };
    // The second case repeats the first with 0x100 set, the flag a prepared chunk carries: the
    // mark must not let a table skip the bounds check.
    const Case cases[] = {
        {"records past the data", 4, 0x40000000u, 0},
        {"records past the data, marked prepared", 4, 0x40000000u, 0x100},
        {"no columns", 8, 0, 0},
        {"record offset past the area", 16 + 4 * 3, 10, 0},
    };
    for (const Case& c : cases) {
        MtpaDesc d = twoColumns();
        GuestBuffer buf(tarnfix::build(tarnfix::mtpaChunk(d)));
        // The word offsets count from the start of the own data, so the header size is added.
        std::memcpy(buf.data() + tarnfix::kHeaderSize + c.word, &c.value, 4);
        buf.as<SvChunkHeader>()->flags |= c.flags;
        WjMtpaTable table(buf.as<SvChunkHeader>());
        EXPECT_FALSE(table.IsAttached()) << c.name;
        EXPECT_EQ(table.GetVersion(), 0u) << c.name;
        EXPECT_STREQ(table.GetText(5, 0, "fb"), "fb") << c.name;
    }
    // The data is well formed here, so the tag alone must keep the table from attaching.
    GuestBuffer other(tarnfix::build(tarnfix::Chunk{"MTPB", tarnfix::mtpaData(twoColumns()), {}}));
    WjMtpaTable foreign(other.as<SvChunkHeader>());
    EXPECT_FALSE(foreign.IsAttached());
    WjMtpaTable none(nullptr);
    EXPECT_EQ(none.GetString(5, 0), nullptr);
    EXPECT_EQ(none.GetColumnKind(0), -1);
}

TEST(WjMtpaTable, NoRecordsAndBadTextOffsetsGiveNull) {
    MtpaDesc empty;
    GuestBuffer e(tarnfix::build(tarnfix::mtpaChunk(empty)));
    WjMtpaTable none(e.as<SvChunkHeader>());
    // A table without records is valid and attaches. Lookups must return before taking a remainder
    // by a slot count of 0.
    EXPECT_TRUE(none.IsAttached());
    EXPECT_EQ(none.GetRecord(0), nullptr);
    EXPECT_EQ(none.GetString(0, 0), nullptr);

    MtpaDesc d;
    d.records = {{1, {"abc"}}, {2, {"defg"}}};
    const uint32_t strings = tarnfix::mtpaStringAreaOffset(d);
    Bytes own = tarnfix::mtpaData(d);
    // This comes to 36: record 0 starts at byte 32 with its id, and its text offset is the next
    // word.
    const uint32_t record1Text = 16 + 4 * 2 + 4 * 2 + 4;      // record 0, column 1
    tarnfix::putU32(own, record1Text, uint32_t(own.size()));  // past the string area
    // Record 1's text runs to the end of the data without its 0.
    ASSERT_EQ(own.size() - strings, 8u + 12u);
    // These four bytes must include the zero that ends "defg". The size check above confirms the
    // string area has the layout this relies on.
    std::memset(own.data() + own.size() - 4, 'x', 4);
    GuestBuffer buf(tarnfix::build(tarnfix::Chunk{"MTPA", own, {}}));
    WjMtpaTable table(buf.as<SvChunkHeader>());
    ASSERT_TRUE(table.IsAttached());
    EXPECT_EQ(table.GetString(1, 0), nullptr);
    EXPECT_EQ(table.GetString(2, 0), nullptr);
}

TEST(WjMtpaTable, UnmaskingStopsAtTheOwnData) {
    MtpaDesc d = twoColumns();
    d.masked = true;
    tarnfix::Chunk after{"NEXT", Bytes(16, 0x77), {}};
    GuestBuffer buf(tarnfix::build({tarnfix::mtpaChunk(d), after}));
    const size_t nextAt = tarnfix::kHeaderSize + tarnfix::mtpaData(d).size();
    // The copy is taken before a table touches the buffer, and covers the next chunk's header as
    // well as its data.
    const Bytes before(buf.data() + nextAt, buf.data() + buf.size());
    WjMtpaTable table(buf.as<SvChunkHeader>());
    // Reading a text first shows that unmasking took place; otherwise an unchanged neighbour would
    // prove nothing.
    EXPECT_EQ(text(table.GetString(2, 1)), "TWO");
    EXPECT_EQ(Bytes(buf.data() + nextAt, buf.data() + buf.size()), before);
}

}  // namespace
