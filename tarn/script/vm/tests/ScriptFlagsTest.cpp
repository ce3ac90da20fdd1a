/*
 * Checks the flag manager: defaults, masked cells, save images and message marks. Most tests set
 * flags, take an image with save(), change the flags or the image, and read back what
 * loadThroughStream leaves. An image is a 32-byte "SPER" header, then the "SFLG" chunk with a
 * group table, "GCAR" groups and strings, then "SBAR" with the written bits of the metrics. Damage
 * is done by byte offset, so these tests depend on that exact layout.
 */
#include <cstring>
#include <vector>

#include "tarn/framework/BmSaveStream.h"
#include "tarn/script/vm/ScriptChunk.h"
#include "tarn/script/vm/tests/ScriptTestSupport.h"

namespace {

class ScriptFlags : public ScriptTestBase {
  protected:
    ScriptParamManager& pm() { return *rig->params; }

    // The manager's save image, passed through a save stream and read back.
    std::vector<uint8_t> save() {
        // GetSaveSize gives the room to provide and Save returns the bytes it used, so the image
        // is cut to the second number. A failed save gives an empty image.
        const int32_t size = pm().GetSaveSize();
        std::vector<uint8_t> out(static_cast<size_t>(size));
        const int32_t written = pm().Save(out.data(), uint32_t(out.size()));
        // Two 32-byte headers alone make 64 bytes, so a real image is longer.
        EXPECT_GT(written, 64);
        out.resize(size_t(written > 0 ? written : 0));
        return out;
    }
    int loadThroughStream(const std::vector<uint8_t>& image) {
        // The extra 256 bytes leave room for what the stream adds around the block.
        std::vector<uint8_t> buffer(image.size() + 256);
        BmSaveStream w;
        BmSaveStreamInit(&w, buffer.data(), uint32_t(buffer.size()));
        void* block = BmSaveStreamWrite(&w, uint32_t(image.size()), BmSaveTag("SSEV"));
        EXPECT_NE(block, nullptr);
        std::memcpy(block, image.data(), image.size());
        BmSaveStream r;
        BmSaveStreamInit(&r, buffer.data(), uint32_t(buffer.size()));
        void* data = BmSaveStreamRead(&r, 0, BmSaveTag("SSEV"));
        EXPECT_NE(data, nullptr);
        // The size passed to Load comes from the stream's block, not from image.size(), so the
        // test covers the way a block is found again in a save.
        return pm().Load(data, BmSaveStreamBlockSize(data));
    }
    // Byte offset of kind `kind`'s "GCAR" chunk inside a "SPER" image.
    static size_t gcarOffset(const std::vector<uint8_t>& image, int32_t kind) {
        const uint8_t* payload = image.data() + 64;  // SPER header, SFLG header
        const uint32_t n = ScriptReadU32(payload + 4);
        // Table entries are 16 bytes long and start at payload + 16: first the group's offset,
        // then its kind. The offset counts from the payload, so 64 is added to get a position in
        // the image. A result of 0 means the kind is not there, as no group can lie inside the
        // headers.
        for (uint32_t i = 0; i < n; ++i)
            if (int32_t(ScriptReadU32(payload + 16 + 16 * i + 4)) == kind)
                return 64 + ScriptReadU32(payload + 16 + 16 * i);
        return 0;
    }
};

TEST_F(ScriptFlags, MetricsReadTheirDefaultsUntilWritten) {
    // Kind 3 holds the defaults of the metrics in kind 2, index for index.
    pm().SetFlag(3, 3, ScriptValue::Int(11));
    EXPECT_EQ(pm().GetFlag(2, 3).GetInt(), 11);
    pm().SetFlag(2, 3, ScriptValue::Int(5));
    EXPECT_EQ(pm().GetFlag(2, 3).GetInt(), 5);
    // Metric 3 held 5 until here; after InitMetricsOne it reads its default 11 again.
    EXPECT_EQ(runMain("int 3\nInitMetricsOne\nint 3\nget.m\nend\n").GetInt(), 11);
    EXPECT_EQ(pm().GetFlagCount(0), 256);
    EXPECT_EQ(pm().GetFlagCount(4), 64);
    EXPECT_EQ(pm().GetFlagCount(5), 32);
    EXPECT_EQ(pm().GetFlagCount(6), 16);
    const std::string out = capture([&] {
        // With 256 flags the last index is 255, so 256 is the first one refused; it reads as 0 and
        // is logged.
        EXPECT_EQ(pm().GetFlag(0, 256).GetInt(), 0);
        EXPECT_EQ(pm().GetFlag(7, 0).GetInt(), 0);
        EXPECT_EQ(pm().GetFlagCount(9), 0);
    });
    EXPECT_EQ(count(out, "[ERR][Cipher] id 0, index 256 invalid"), 1);
    EXPECT_EQ(count(out, "script:illigal flag type"), 1);
    EXPECT_EQ(count(out, "script:flag type invalid"), 1);
}

TEST_F(ScriptFlags, ProtectedCellsHoldTheValueMasked) {
    const CipherStore& store = pm().GetStore();
    pm().SetFlag(1, 4, ScriptValue::Int(0x12345678));
    EXPECT_EQ(pm().GetFlag(1, 4).GetInt(), 0x12345678);
    EXPECT_NE(store.GetCell(1, 4).masked, 0x12345678u);
    pm().SetFlag(1, 5, ScriptValue::Float(-2.7f));
    EXPECT_EQ(pm().GetFlag(1, 5).Kind(), ScriptValue::kFloat);
    EXPECT_FLOAT_EQ(pm().GetFlag(1, 5).GetFloat(), -2.7f);
    // The conversion truncates toward zero, so -2.7 gives -2 and not -3.
    EXPECT_EQ(pm().GetFlag(1, 5).GetInt(), -2);
}

TEST_F(ScriptFlags, SaveAndLoadRestoreSavedKindsAndWrittenBits) {
    pm().SetFlag(0, 7, ScriptValue::Int(-3));
    // Indices 255, 15 and 63 are the last of their kinds, so a group saved one cell short would
    // show up here.
    pm().SetFlag(1, 255, ScriptValue::Float(1.5f));
    pm().SetFlag(2, 2, ScriptValue::String("metric", 9, 4));
    pm().SetFlag(2, 15, ScriptValue::Int(6));
    pm().SetFlag(4, 63, ScriptValue::String("work"));
    pm().SetFlag(3, 1, ScriptValue::Int(77));
    const std::vector<uint8_t> image = save();
    EXPECT_EQ(std::memcmp(image.data(), "SPER", 4), 0);
    EXPECT_EQ(std::memcmp(image.data() + 32, "SFLG", 4), 0);

    // Change everything, then load.
    for (int32_t kind : {0, 1, 2, 4})
        for (int32_t i = 0; i < pm().GetFlagCount(kind); ++i)
            pm().SetFlag(kind, i, ScriptValue::Int(1));
    pm().SetFlag(3, 1, ScriptValue::Int(88));
    ASSERT_EQ(loadThroughStream(image), 1);

    EXPECT_EQ(pm().GetFlag(0, 7).GetInt(), -3);
    // Flag 8 was never set before the save but was 1 just before the load, so 0 must come from the
    // image.
    EXPECT_EQ(pm().GetFlag(0, 8).GetInt(), 0);
    EXPECT_FLOAT_EQ(pm().GetFlag(1, 255).GetFloat(), 1.5f);
    const ScriptValue m = pm().GetFlag(2, 2);
    EXPECT_STREQ(m.GetText(), "metric");
    EXPECT_EQ(m.OriginBinary(), 9);
    EXPECT_EQ(m.OriginIndex(), 4);
    EXPECT_EQ(pm().GetFlag(2, 15).GetInt(), 6);
    EXPECT_STREQ(pm().GetFlag(4, 63).GetText(), "work");
    // Written bits came back: 2 and 15 were written, 3 was not and reads its default.
    EXPECT_TRUE(pm().IsMetricsWritten(2));
    EXPECT_TRUE(pm().IsMetricsWritten(15));
    // The loop above wrote metric 3 as well, so false shows that a load replaces the written bits
    // and does not merge them.
    EXPECT_FALSE(pm().IsMetricsWritten(3));
    EXPECT_EQ(pm().GetFlag(3, 1).GetInt(), 88);  // the defaults are not saved
}

TEST_F(ScriptFlags, TamperedGroupFailsItsCheckAndIsCleared) {
    pm().SetFlag(0, 1, ScriptValue::Int(5));
    pm().SetFlag(1, 1, ScriptValue::Int(6));
    std::vector<uint8_t> image = save();
    const size_t gcar = gcarOffset(image, 1);
    ASSERT_NE(gcar, 0u);
    // The cells start 48 bytes into the group, after a 32-byte header and 16 bytes of fields, and
    // take 8 bytes each, so cell 1 begins at 56.
    image[gcar + 48 + 8 * 1] ^= 0x40;  // the masked word of g 1
    std::string out = capture([&] { EXPECT_EQ(loadThroughStream(image), 0); });
    EXPECT_EQ(count(out, "[ERR][Cipher] save data changed by illigal access"), 1);
    EXPECT_EQ(count(out, "[ERR][Flag] save data invalid"), 1);
    EXPECT_EQ(pm().GetFlag(0, 1).GetInt(), 5);  // loaded before the failure
    // This was 6 before the load, so 0 shows that the failing group was cleared and did not keep
    // its old values.
    EXPECT_EQ(pm().GetFlag(1, 1).GetInt(), 0);

    // A check word of 0 loads without the check.
    ScriptWriteU32(image.data() + gcar + 44, 0);
    EXPECT_EQ(loadThroughStream(image), 1);
}

TEST_F(ScriptFlags, SaveOfAnEarlierRunLoadsUnderANewKey) {
    pm().SetFlag(1, 9, ScriptValue::Int(1234));
    const uint32_t before = pm().GetStore().GetCell(1, 9).masked;
    const std::vector<uint8_t> image = save();
    CipherStore::RedrawRunKey();
    // Sets the cells up again under the new key, with the counts the first test reads back. The
    // value 1234 can then come only from the image.
    pm().InitFlags(256, 256, 16, 64, 32, 16);
    ASSERT_EQ(loadThroughStream(image), 1);
    EXPECT_EQ(pm().GetFlag(1, 9).GetInt(), 1234);
    EXPECT_NE(pm().GetStore().GetCell(1, 9).masked, before);
}

TEST_F(ScriptFlags, StringTurnedIntegerDoesNotComeBackFromASave) {
    pm().SetFlag(0, 7, ScriptValue::String("old"));
    const std::vector<uint8_t> withString = save();
    pm().SetFlag(0, 7, ScriptValue::Int(2));
    // Overwriting a string with an integer drops its text entry too, so the next image has no text
    // for flag 0, 7.
    EXPECT_EQ(pm().GetStringEntryCount(), 0);
    const std::vector<uint8_t> withInteger = save();

    ASSERT_EQ(loadThroughStream(withString), 1);
    EXPECT_STREQ(pm().GetFlag(0, 7).GetText(), "old");
    // The manager holds the string again at this point. The load has to remove its entry, or the
    // text would return with the image saved below.
    ASSERT_EQ(loadThroughStream(withInteger), 1);
    EXPECT_EQ(pm().GetFlag(0, 7).Kind(), ScriptValue::kInt);
    EXPECT_EQ(pm().GetStringEntryCount(), 0);
    const std::vector<uint8_t> again = save();
    ASSERT_EQ(loadThroughStream(again), 1);
    EXPECT_EQ(pm().GetFlag(0, 7).Kind(), ScriptValue::kInt);
    EXPECT_EQ(pm().GetFlag(0, 7).GetInt(), 2);
}

TEST_F(ScriptFlags, DamagedSaveImagesAreRefused) {
    pm().SetFlag(0, 3, ScriptValue::String("text"));
    pm().SetFlag(2, 0, ScriptValue::Int(1));
    const std::vector<uint8_t> good = save();
    // The size word at 20 leaves out the 32-byte header, so it is added back. "SBAR" follows
    // straight after the "SFLG" chunk.
    const size_t sflgSize = 32 + ScriptReadU32(good.data() + 32 + 20);
    const size_t sbar = 32 + sflgSize;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        const char* message;
    };
    const size_t gcar = gcarOffset(good, 0);
    // Kinds run from 0 to 2, so 3 is the first invalid one. Group 0 has 256 cells, fewer than the
    // 300 claimed. 40 bits need 5 bytes, which the unchanged byte count does not match. The very
    // large offsets and sizes point far past the image.
    const Case cases[] = {
        {"cell kind 3", gcar + 48 + 8 * 5 + 4, 3, "[ERR][Cipher] save data invalid"},
        {"group count", gcar + 36, 300, "[ERR][Cipher] id 0 invalid"},
        {"group offset", 64 + 16, 0x7FFFFFF0, "[ERR][Flag] save data invalid"},
        {"string table", 64 + 8, 0xFFFFFF00, "[ERR][Flag] save data invalid"},
        {"bit count vs bytes", sbar + 32, 40, "illegal chunk"},
        {"byte count past chunk", sbar + 36, 1000, "illegal chunk"},
        {"SBAR tag", sbar, 0x58585858, "illegal chunk"},
        {"SFLG tag", 32, 0x58585858, "[ERR][Flag] save data invalid"},
        {"SPER size", 20, 0x7FFFFFFF, "illegal chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        // The kind of a cell is 16 bits wide, so a 32-bit write would change the two bytes behind
        // it as well. Only the first case has "kind" in its name.
        if (std::strstr(c.what, "kind"))
            ScriptWriteU16(bad.data() + c.at, uint16_t(c.value));
        else
            ScriptWriteU32(bad.data() + c.at, c.value);
        const std::string out = capture([&] { EXPECT_EQ(loadThroughStream(bad), 0); });
        EXPECT_GE(count(out, c.message), 1) << out;
    }
    // A string cell without its text reads as "".
    std::vector<uint8_t> noText = good;
    ScriptWriteU32(noText.data() + 64 + 12, 0);  // no string entries
    ASSERT_EQ(loadThroughStream(noText), 1);
    // The cell itself still says string; only the text it refers to is gone.
    EXPECT_EQ(pm().GetFlag(0, 3).Kind(), ScriptValue::kString);
    EXPECT_STREQ(pm().GetFlag(0, 3).GetText(), "");
    // A bit count of 0 clears the written bits without dropping them.
    std::vector<uint8_t> noBits = good;
    ScriptWriteU32(noBits.data() + sbar + 32, 0);
    // The byte count goes to 0 with the bit count, so that the two still agree.
    ScriptWriteU32(noBits.data() + sbar + 36, 0);
    ASSERT_EQ(loadThroughStream(noBits), 1);
    EXPECT_EQ(pm().GetWrittenBitCount(), 16);
    pm().SetFlag(2, 4, ScriptValue::Int(3));
    EXPECT_EQ(pm().GetFlag(2, 4).GetInt(), 3);
}

// A group chunk that is only a header, ending where the data ends, is refused before its fields
// are read: the image below is exactly as long as its chunks say.
TEST_F(ScriptFlags, GroupChunkWithoutItsFieldsIsRefused) {
    std::vector<uint8_t> image(128, 0);
    ScriptChunkWriteHeader(image.data(), "SPER", 96);
    ScriptChunkWriteHeader(image.data() + 32, "SFLG", 64);
    uint8_t* payload = image.data() + 64;
    ScriptWriteU32(payload, 16);       // group table
    ScriptWriteU32(payload + 4, 1);    // one group
    ScriptWriteU32(payload + 8, 32);   // string table
    ScriptWriteU32(payload + 12, 0);   // no strings
    ScriptWriteU32(payload + 16, 32);  // the group's chunk, at the end of the data
    // This header fills bytes 96 to 127, the last of the image, so the group's cell count at its
    // byte 36 would already lie past the end.
    ScriptChunkWriteHeader(payload + 32, "GCAR", 0);
    const std::string out = capture([&] { EXPECT_EQ(pm().Load(image.data(), 128), 0); });
    EXPECT_EQ(count(out, "[ERR][Flag] save data invalid"), 1) << out;
}

TEST_F(ScriptFlags, SaveIntoTooSmallABuffer) {
    std::vector<uint8_t> small(40);
    const std::string out = capture([&] {
        // 16 bytes cannot hold even the 32-byte "SPER" header; 40 can, but not the "SFLG" header
        // behind it.
        EXPECT_EQ(pm().Save(small.data(), 16), -1);
        EXPECT_EQ(pm().Save(small.data(), 40), -1);
    });
    EXPECT_EQ(count(out, "work not enough"), 2);
    EXPECT_EQ(count(out, "Fatal Error!!"), 1);
}

TEST_F(ScriptFlags, MessageMarksFollowTheBinaryStamp) {
    // Filled with 0xEE so that a 0 found later must have been written by the manager.
    std::vector<uint8_t> work(640, 0xEE);
    pm().SetMessageMarkWork(work.data(), uint32_t(work.size()));
    std::string out = capture([&] {
        rig->load("stamp 1\nmarks 20\nmodule main\nend\n", 1, "event_with_a_long_name_01");
    });
    EXPECT_EQ(count(out, "Message Mark Add."), 1);
    // The name has 25 characters, but its field ends at 24 where the stamp begins, so 23 are kept
    // with a closing 0.
    EXPECT_STREQ(reinterpret_cast<const char*>(work.data()), "event_with_a_long_name_");
    EXPECT_EQ(ScriptReadU32(work.data() + 28), 20u);
    EXPECT_EQ(ScriptReadU32(work.data() + 32), 44u);  // 40 + 3 bytes of bits, to 4
    out = capture([&] {
        rig->load("stamp 1\nmarks 20\nmodule main\nend\n", 2, "event_with_a_long_name_01");
    });
    // The same name and stamp find the existing record, although the binary id is 2 this time.
    EXPECT_EQ(count(out, "Message Mark Add."), 0);
    out = capture(
        [&] { rig->load("stamp 2\nmarks 8\nmodule main\nend\n", 3, "event_with_a_long_name_01"); });
    // A new stamp means the script has changed, so its old marks are dropped and a fresh record is
    // made.
    EXPECT_EQ(count(out, "Script Changed! Message Mark Erased."), 1);
    EXPECT_EQ(count(out, "Message Mark Add."), 1);
    EXPECT_EQ(ScriptReadU32(work.data() + 24), 2u);
    // 8 marks need 1 byte, so the record takes 41 bytes, rounded up to 44. The next record would
    // start at 44 with its size word at 76, and a size of 0 there ends the list.
    EXPECT_EQ(ScriptReadU32(work.data() + 32 + 44), 0u);  // one record, then the end

    // The marks chunk saves and loads; records of a bad size are refused.
    const int32_t size = pm().GetMessageMarkSaveSize();
    std::vector<uint8_t> chunk(static_cast<size_t>(size));
    ASSERT_EQ(pm().SaveMessageMarks(chunk.data(), uint32_t(chunk.size())), size);
    EXPECT_EQ(pm().LoadMessageMarks(chunk.data(), uint32_t(chunk.size())), 1);
    // The first size runs far past the chunk, 12 is less than the 40 fixed bytes of a record, and
    // 41 is not a multiple of 4.
    for (uint32_t bad : {0x7FFFFFF0u, 12u, 41u}) {
        std::vector<uint8_t> broken = chunk;
        // Skips the 32-byte chunk header, then goes to the size word at 32 in the first record.
        ScriptWriteU32(broken.data() + 32 + 32, bad);
        out = capture(
            [&] { EXPECT_EQ(pm().LoadMessageMarks(broken.data(), uint32_t(broken.size())), 0); });
        EXPECT_EQ(count(out, "illegal chunk"), 1) << bad;
    }
    std::vector<uint8_t> large(704, 0);
    // 672 bytes of records and the 32-byte header make 704. The chunk itself is whole, but its
    // records do not fit into the 640 bytes of work.
    ScriptChunkWriteHeader(large.data(), "SMMK", 672);
    out = capture([&] { EXPECT_EQ(pm().LoadMessageMarks(large.data(), 704), 0); });
    EXPECT_EQ(count(out, "work Too Large"), 1);
}

}  // namespace
