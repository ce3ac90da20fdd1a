/*
 * Checks how script binaries are laid out, loaded and refused, and how instruction sets are
 * chosen. The tests assemble small scripts, read or change words of the resulting chunk by byte
 * offset, and load it through the system of the fixture's rig. Refusals are checked by both the 0
 * result and the captured log. Offsets in the chunk's tables count from the end of the 32-byte
 * header, which is why 32 is added throughout.
 */
#include <cstring>
#include <vector>

#include "tarn/script/vm/tests/ScriptTestSupport.h"

namespace {

class ScriptBinary : public ScriptTestBase {};

// beta is written before alpha so that the test can tell sorted order from source order. alpha
// jumps back to its own start without end, so the tests here run beta only.
constexpr const char* kScript = R"(
stamp 3
module beta
  str "hello"
  end
module alpha
  x:
  int 1
  label x
  jump
)";

TEST_F(ScriptBinary, AssembledLayoutReadsBack) {
    const std::vector<uint8_t> chunk = mscrasm::assembleOrEmpty(kScript);
    ASSERT_GE(chunk.size(), 64u);
    EXPECT_EQ(std::memcmp(chunk.data(), "MSCR", 4), 0);
    EXPECT_EQ(ScriptReadU32(chunk.data() + 8), 32u);
    EXPECT_EQ(ScriptReadU32(chunk.data() + 12), 0x10000000u);
    // The word at 20 counts the data behind the header, not the whole chunk.
    EXPECT_EQ(ScriptReadU32(chunk.data() + 20), chunk.size() - 32);
    EXPECT_EQ(ScriptReadU32(chunk.data() + 32), 0x77822EF1u);

    const int32_t bin = rig->system->LoadBinary(chunk.data(), 4, "b");
    ASSERT_EQ(bin, 4);
    ScriptBinaryManager* m = rig->system->GetBinaryManager();
    EXPECT_EQ(m->FindModule(4, "alpha"), 0);  // the table is sorted by name
    EXPECT_EQ(m->FindModule(4, "beta"), 1);
    // Label x stands before alpha's first instruction, hence position 0.
    EXPECT_EQ(m->GetLabelPosition(4, 0, 0), 0);
    EXPECT_EQ(m->GetLabelPosition(4, 0, 1), -1);  // a label index equal to the count
    EXPECT_EQ(rig->system->GetBinaryStamp(4), 3u);
    EXPECT_STREQ(rig->system->GetBinaryString(4, 1), "hello");
    // The script has three strings, so 3 is the first index past the end and gives null; an
    // unknown binary gives "" instead.
    EXPECT_EQ(rig->system->GetBinaryString(4, 3), nullptr);
    EXPECT_STREQ(rig->system->GetBinaryString(99, 0), "");
    ScriptProcess* p = rig->start(bin, "beta");
    rig->system->RunProcess(p);
    EXPECT_STREQ(p->returnValue.GetText(), "hello");
    EXPECT_EQ(p->returnValue.OriginBinary(), 4);
}

TEST_F(ScriptBinary, OffsetsAndCountsAreCheckedAgainstTheChunk) {
    const std::vector<uint8_t> good = mscrasm::assembleOrEmpty(kScript);
    const uint32_t moduleTable = ScriptReadU32(good.data() + 32 + 16);
    const uint32_t stringTable = ScriptReadU32(good.data() + 32 + 8);
    struct Case {
        const char* what;
        size_t at;  // byte offset in the chunk
        uint32_t value;
    };
    // Each case changes one word of a good chunk. Some counts are chosen to wrap in 32 bits:
    // 0x40000000 string entries of 4 bytes, or 0x10000000 module entries of four words, both come
    // to 2^32, which a 32-bit product would turn into 0.
    const Case cases[] = {
        {"version key", 32, 2005020402u},
        {"data size", 20, 12},
        {"string table offset", 32 + 8, 0xFFFFFFF0u},
        {"string count", 32 + 12, 0x40000000u},
        {"string offset", 32 + stringTable, 0x10000},
        {"module table offset", 32 + 16, uint32_t(good.size())},
        {"module count", 32 + 20, 0x10000000u},
        {"module name index", 32 + moduleTable, 77},
        {"label table offset", 32 + moduleTable + 4, 0x7FFFFFFFu},
        {"label count", 32 + moduleTable + 8, 0x3FFFFFFFu},
        {"code offset", 32 + moduleTable + 12, 0x7FFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        ScriptWriteU32(bad.data() + c.at, c.value);
        std::string out =
            capture([&] { EXPECT_EQ(rig->system->LoadBinary(bad.data(), 0, "x"), 0); });
        EXPECT_TRUE(count(out, "script:bad script data.") == 1 ||
                    count(out, "script:versionKey wrong.") == 1)
            << out;
    }
    // A string without its terminating 0 inside the data.
    std::vector<uint8_t> unterminated = good;
    unterminated.resize(good.size() - 8);
    // Entry 2, at byte 8 of the string table, is the last string, and its offset counts from the
    // table itself. Setting the data size to lastString + 2 ends the data two characters into that
    // string, before its 0.
    const uint32_t lastString = stringTable + ScriptReadU32(good.data() + 32 + stringTable + 8);
    ScriptWriteU32(unterminated.data() + 20, lastString + 2);
    std::string out =
        capture([&] { EXPECT_EQ(rig->system->LoadBinary(unterminated.data(), 0, "x"), 0); });
    EXPECT_EQ(count(out, "script:bad script data."), 1);
}

TEST_F(ScriptBinary, InstructionSetsServeTheirRanges) {
    // A native set with rows 0x0040 (shadowed by the built-in jump) and 0x6000 (twice: the
    // later row wins).
    struct Inst : ScriptInstruction {
        void a() { FinishInt(1); }
        void b() { FinishInt(2); }
    };
    // Static because the local struct below may not use an automatic variable, and because the set
    // hands out a pointer to the rows.
    static ScriptInstructionRow rows[] = {
        {0x0040, 0, 0, ScriptHandlerOf<Inst>(&Inst::a), "x", nullptr},
        {0x6000, 0, 0, ScriptHandlerOf<Inst>(&Inst::a), "y", nullptr},
        {0x6000, 0, 0, ScriptHandlerOf<Inst>(&Inst::b), "y", nullptr},
        {kScriptRowEnd, 0, 0, nullptr, nullptr, nullptr},
    };
    struct Set : ScriptInstructionSet {
        ScriptInstructionRow* GetTable() override { return rows; }
        ScriptInstruction* CreateInstruction() override { return new Inst; }
    };
    const int32_t id = rig->system->RegisterInstructionSet(new Set);
    EXPECT_EQ(id, 2);  // the built-in set is registration 1
    EXPECT_EQ(runMain("word 0x6000\nend\n").GetInt(), 2);
    // 0x0040 is the built-in jump: with a missing label it jumps nowhere and pushes nothing.
    EXPECT_EQ(runMain("int 4\nint 9\nword 0x0040\nend\n").GetInt(), 4);

    // A handle that uses more than eight sets still runs the ninth, without caching it.
    rig->system->UnregisterInstructionSet(id);
    const std::string gone =
        capture([&] { EXPECT_EQ(runMain("word 0x6000\nint 5\nend\n").GetInt(), 5); });
    // 24576 is 0x6000 in decimal. The unknown instruction is logged and skipped, and the script
    // goes on to return 5.
    EXPECT_EQ(count(gone, "script:instruction'24576' not found"), 1);
    std::string body;
    struct Counter : ScriptInstruction {
        void c() { FinishInt(1); }
    };
    for (int i = 0; i < 9; ++i) {
        // One static table shared by all nine turns, since each registered set keeps a pointer to
        // its own two rows.
        static ScriptInstructionRow table[9][2];
        table[i][0] = {
            uint16_t(0x5000 + i), 0, 0, ScriptHandlerOf<Counter>(&Counter::c), nullptr, nullptr};
        table[i][1] = {kScriptRowEnd, 0, 0, nullptr, nullptr, nullptr};
        struct OneRow : ScriptInstructionSet {
            explicit OneRow(ScriptInstructionRow* t) : t_(t) {}
            ScriptInstructionRow* GetTable() override { return t_; }
            ScriptInstruction* CreateInstruction() override { return new Counter; }
            ScriptInstructionRow* t_;
        };
        rig->system->RegisterInstructionSet(new OneRow(table[i]));
        body += "word " + std::to_string(0x5000 + i) + "\n";
        if (i)
            body += "+\n";
    }
    // Nine instructions each push 1 and eight additions make 9; running 0x5008 once more, the
    // ninth set again, brings the sum to 10.
    EXPECT_EQ(runMain(body + "word 0x5008\n+\nend\n").GetInt(), 10);
}

}  // namespace
