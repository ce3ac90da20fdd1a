/*
 * Checks how a message table gives up its texts and how a formatter turns a record into the text
 * on show. The tests build table bytes with the fixtures, wrap them in a MessageTable and read
 * them by id, by record or through MessageFormatter, which takes its placeholder texts from the
 * argument slots. A damaged table must read as the missing text "!" or as the whole text, never as
 * characters from beyond the data. The slots are shared state, so the tests that read them reset
 * them first.
 */
#include <gtest/gtest.h>

#include <string>

#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageFormatter.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/MessageTexts.h"
#include "tools/stdfixtures/TextFixtures.h"

using stdfix::MessageArgDesc;
using stdfix::MessageDesc;
using stdfix::MessageTagDesc;
using stdfix::u16;

namespace {

// A null pointer and an empty string both come out empty, so a check against u"" accepts either.
std::u16string Text(const char16_t* t) {
    return t != nullptr ? std::u16string(t) : std::u16string();
}

// The table gets a pointer and a size, so the tests keep the bytes in a local that lives as long
// as the table does.
MessageTable TableOf(const stdfix::Bytes& bytes) {
    return MessageTable(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The expanded text without its filler cells.
std::u16string Expanded(const MessageFormatter& f) {
    // A u'{' written in the source text is dropped as well; TotalLength() is the check that counts
    // every cell.
    std::u16string s;
    for (int32_t i = 0; i < f.TotalLength(); ++i) {
        if (f.Text()[i] != u'{') {
            s.push_back(f.Text()[i]);
        }
    }
    return s;
}

MessageFormatterCallbacks SlotCallbacks() {
    MessageFormatterCallbacks c;
    c.placeholder = &MessagePlaceholder;
    return c;
}

}  // namespace

TEST(MessageTable, MissingIdsAndEmptyTablesGiveTheExclamationMark) {
    const stdfix::Bytes table =
        stdfix::messageTable({{10, u"ten", {}, {}}, {20, u"twenty", {}, {}}});
    const stdfix::Bytes empty = stdfix::messageTable({});
    // A hit reports bytes with the terminator counted, so "ten" gives (3 + 1) x 2 = 8 and "twenty"
    // gives 14, while a miss reports 1. The missing ids lie below, above and between the two
    // entries, and one is negative.
    const struct {
        const stdfix::Bytes* bytes;
        int32_t id;
        const char16_t* text;
        int32_t length;
    } cases[] = {{&table, 9, u"!", 1},  {&table, 21, u"!", 1},   {&table, -5, u"!", 1},
                 {&table, 15, u"!", 1}, {&table, 10, u"ten", 8}, {&table, 20, u"twenty", 14},
                 {&empty, 0, u"!", 1},  {&empty, 10, u"!", 1}};
    for (const auto& c : cases) {
        const MessageTable t = TableOf(*c.bytes);
        int32_t length = -1;
        EXPECT_EQ(Text(MessageTable::GetText(&t, c.id, &length)), c.text) << c.id;
        EXPECT_EQ(length, c.length) << c.id;
    }
    int32_t length = -1;
    EXPECT_EQ(Text(MessageTable::GetText(nullptr, 10, &length)), u"!");
    // A null table gives the same text as a miss but a length of 0, not 1.
    EXPECT_EQ(length, 0);
    EXPECT_EQ(Text(MessageTableGetTextOrBlank(MessageTable(), 10)), u"\x8149");
}

TEST(MessageTable, TooManyTagsAreRefusedButTheTextStays) {
    MessageDesc m{7, u"tagged", {}, {}};
    // 254 tags are one over the limit; the copy cut to 253 must still read.
    for (int i = 0; i < 254; ++i) {
        m.tags.push_back({1, 0, {}});
    }
    MessageDesc ok = m;
    ok.id = 8;
    ok.tags.resize(253);
    const stdfix::Bytes bytes = stdfix::messageTable({m, ok});
    const MessageTable t = TableOf(bytes);
    MessageRecord work;
    work.Clear();
    EXPECT_FALSE(MessageTable::ReadRecord(&work, &t, 7, false));
    EXPECT_EQ(Text(MessageTable::GetText(&t, 7, nullptr)), u"tagged");
    work.Clear();
    EXPECT_TRUE(MessageTable::ReadRecord(&work, &t, 8, false));
    EXPECT_EQ(work.tagCount, 253);
    // Tag data longer than 4 bytes is refused as well.
    const stdfix::Bytes longTag = stdfix::messageTable({{1, u"x", {{11, 0, {1, 2, 3, 4, 5}}}, {}}});
    const MessageTable lt = TableOf(longTag);
    work.Clear();
    EXPECT_FALSE(MessageTable::ReadRecord(&work, &lt, 1, false));
    EXPECT_EQ(Text(work.text), u"x");
}

TEST(MessageTable, RecordsThatLeaveTheTableReadAsMissing) {
    const stdfix::Bytes good = stdfix::messageTable({{1, u"abc", {{0, 2, {}}}, {{61, 2, 1}}}});
    MessageRecord work;
    // Cut the table short at each byte of the record: never a text from outside it.
    for (size_t cut = 12; cut < good.size(); ++cut) {
        // The record starts at byte 12, after the head and one index entry. The read must fail at
        // every cut, but a late cut may leave the text complete, so both "!" and the whole "abc"
        // are accepted and nothing between them.
        stdfix::Bytes part(good.begin(), good.begin() + static_cast<long>(cut));
        const MessageTable t = TableOf(part);
        work.Clear();
        const bool read = MessageTable::ReadRecord(&work, &t, 1, false);
        EXPECT_FALSE(read) << cut;
        const std::u16string text = Text(work.text);
        EXPECT_TRUE(text == u"!" || text == u"abc") << cut;
    }
    // An offset beyond the table, a negative one, and an index longer than the table.
    stdfix::Bytes far = good;
    // Bytes 8 to 11 hold the record's offset in the table.
    stdfix::putU32(far, 8, 0x7ffffff0u);
    stdfix::Bytes negative = good;
    // As a signed number this is -16, a place before the table.
    stdfix::putU32(negative, 8, 0xfffffff0u);
    stdfix::Bytes count = good;
    // The entry count is the 16-bit value at byte 2; 500 entries would run far past a table made
    // for one.
    stdfix::putU16(count, 2, 500);
    for (const stdfix::Bytes* b : {&far, &negative, &count}) {
        const MessageTable t = TableOf(*b);
        int32_t length = 0;
        EXPECT_EQ(Text(MessageTable::GetText(&t, 1, &length)), u"!");
        EXPECT_EQ(length, 1);
    }
    // A text without its terminator inside L reads as missing.
    stdfix::Bytes unterminated = good;
    stdfix::putU16(unterminated, 12, 4);  // L covers "ab" only
    const MessageTable ut = TableOf(unterminated);
    EXPECT_EQ(Text(MessageTable::GetText(&ut, 1, nullptr)), u"!");
}

TEST(MessageTable, TagsAndPlaceholdersOutsideTheTextAreDropped) {
    // Positions are byte offsets and "abcd" takes 8 bytes. The tag at 4 stays, 40 is past the end
    // and 3 falls inside a character. The placeholder at 6 covers three characters but only "d" is
    // left there, and the one at 60 starts outside, so one tag and one placeholder remain and the
    // read still succeeds.
    const stdfix::Bytes bytes = stdfix::messageTable({{1,
                                                       u"abcd",
                                                       {{0, 4, {}}, {0, 40, {}}, {1, 3, {}}},
                                                       {{61, 2, 1}, {62, 6, 3}, {63, 60, 0}}}});
    const MessageTable t = TableOf(bytes);
    MessageRecord work;
    work.Clear();
    ASSERT_TRUE(MessageTable::ReadRecord(&work, &t, 1, false));
    ASSERT_EQ(work.tagCount, 1);
    EXPECT_EQ(work.tags[0].value, 4);
    ASSERT_EQ(work.argCount, 1);
    EXPECT_EQ(work.args[0].kind, 61);
}

TEST(MessageFormatter, PlaceholdersExpandFromTheirSlots) {
    MessageArgSlots::Reset();
    MessageArgA(u"Bob", 0);
    // "Hi XX, Y!" with kind 61 over "XX" and kind 99 (no source) over "Y".
    const stdfix::Bytes bytes = stdfix::messageTable(
        {{5, u"Hi XX, Y!", {}, {{61, 6, 2}, {99, 14, 1}}}, {6, u"Hi XX", {}, {{62, 6, 2}}}});
    const MessageTable t = TableOf(bytes);
    MessageFormatter f;
    f.Init(t, SlotCallbacks());
    EXPECT_TRUE(f.Format(5));
    EXPECT_EQ(Expanded(f), u"Hi Bob, !");
    // Nine source characters lose "XX" and "Y" and gain "Bob": 9 - 2 - 1 + 3 = 9.
    EXPECT_EQ(f.TotalLength(), 9);
    // Group 4 has no setter: its slot keeps the space of the reset.
    EXPECT_TRUE(f.Format(6));
    EXPECT_EQ(Expanded(f), u"Hi  ");
}

TEST(MessageFormatter, TheSameIdDoesNotResetTheTypewriter) {
    const stdfix::Bytes bytes = stdfix::messageTable({{1, u"abc", {}, {}}, {2, u"de", {}, {}}});
    const MessageTable t = TableOf(bytes);
    MessageFormatter f;
    f.Init(t, SlotCallbacks());
    ASSERT_TRUE(f.Format(1));
    MessageStep step;
    // Each step shows one more glyph, so the second one reports glyph 2.
    ASSERT_EQ(f.Step(nullptr, &step, false), 1);
    EXPECT_EQ(step.state, 2);
    ASSERT_EQ(f.Step(nullptr, &step, false), 1);
    EXPECT_EQ(step.glyphIndex, 2);
    // Formatting the id already on show returns false and keeps the position, so the next step
    // goes on to glyph 3, the last of "abc", and not back to 1.
    EXPECT_FALSE(f.Format(1));
    f.Step(nullptr, &step, false);
    EXPECT_EQ(step.glyphIndex, 3);
    EXPECT_EQ(step.state, 3);
    EXPECT_TRUE(f.Format(2));
    // A new id puts the state back to 0, and its first step reports glyph 1.
    EXPECT_EQ(f.State(), 0);
    f.Step(nullptr, &step, false);
    EXPECT_EQ(step.glyphIndex, 1);
}

TEST(MessageFormatter, LinesEndAtLineTags) {
    const stdfix::Bytes bytes =
        stdfix::messageTable({{1, u"ab{cd", {{0, 4, {}}}, {}}});  // a break before "{cd"
    const MessageTable t = TableOf(bytes);
    MessageFormatter f;
    f.Init(t, SlotCallbacks());
    f.Format(1);
    // The tag's byte offset 4 is the third cell, so the lines are "ab" and "{cd".
    ASSERT_EQ(f.LineCount(), 2);
    EXPECT_EQ(f.Line(0).visible, 2);
    EXPECT_EQ(f.Line(1).visible, 2);  // the filler is not counted
}

TEST(MessageFormatter, ACopyThatWouldPassTheCellsIsSkippedWhole) {
    MessageArgSlots::Reset();
    const std::u16string slot(31, u'S');
    MessageArgA(slot.c_str(), 0);
    // 690 source characters with a placeholder at 680: the 31-character slot text does not
    // fit in the 699 usable cells and is left out whole.
    std::u16string source(690, u'a');
    const stdfix::Bytes bytes = stdfix::messageTable(
        {{1, source, {}, {{61, 2 * 680, 0}}}, {2, std::u16string(10, u'b'), {}, {{61, 0, 0}}}});
    const MessageTable t = TableOf(bytes);
    MessageFormatter f;
    f.Init(t, SlotCallbacks());
    f.Format(1);
    // 680 + 31 = 711 cells would pass 699, so no slot character is copied, and the ten source
    // characters after the placeholder still follow: 680 + 10 = 690.
    EXPECT_EQ(f.TotalLength(), 690);
    EXPECT_EQ(Expanded(f).find(u'S'), std::u16string::npos);
    EXPECT_EQ(f.Text()[690], 0);
    f.Format(2);
    // Here the slot text fits, 10 + 31 = 41, so the earlier skip does not carry over to the next
    // message.
    EXPECT_EQ(f.TotalLength(), 41);
}

TEST(MessageArgSlots, SlotsHoldThirtyOneCharacters) {
    MessageArgSlots::Reset();
    for (int32_t s = 0; s < MessageArgSlots::kGroups * MessageArgSlots::kSlotsPerGroup; ++s) {
        EXPECT_EQ(Text(MessageArgSlots::Get(s)), u" ") << s;
    }
    const std::u16string fits(31, u'x');
    const std::u16string tooLong(32, u'y');
    MessageArgB(fits.c_str(), 1);
    // Slots lie three to a group, and this setter writes group 1: 1 x 3 + 1 = 4.
    EXPECT_EQ(Text(MessageArgSlots::Get(4)), fits);
    MessageArgB(tooLong.c_str(), 1);
    // A text of 32 characters is refused whole, and the slot keeps what it held.
    EXPECT_EQ(Text(MessageArgSlots::Get(4)), fits);
    EXPECT_EQ(MessageArgK(tooLong.c_str(), 0), 32);
    // Group 4 has no setter, so the later letters sit one group further on: this one is group 11,
    // and 11 x 3 + 0 = 33.
    EXPECT_EQ(Text(MessageArgSlots::Get(33)), u" ");
    MessageArgN(u"", 1);
    // An empty text is stored as such and differs from the space a reset leaves.
    EXPECT_EQ(Text(MessageArgSlots::Get(43)), u"");
    // Placeholder kinds read the flat slots of their groups.
    MessageArgN(u"n0", 0);
    MessageArgC(u"c2", 2);
    for (int32_t kind : {30, 32, 80, 84, 200}) {
        EXPECT_EQ(Text(MessagePlaceholder(kind)), u"n0") << kind;
    }
    EXPECT_EQ(Text(MessagePlaceholder(22)), u"c2");
    EXPECT_EQ(Text(MessagePlaceholder(13)), u"");
}
