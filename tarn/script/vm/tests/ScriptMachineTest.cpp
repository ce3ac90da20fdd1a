#include <cmath>
#include <cstring>

#include "tarn/script/vm/tests/ScriptTestSupport.h"

namespace {

class ScriptMachine : public ScriptTestBase {};

TEST_F(ScriptMachine, ReturnsWhatTheEndInstructionTakes) {
    // 5, 3, +, end: the first frame ends the process with 8.
    const ScriptValue v = runMain("word 0x8005 0x8003 0x0066 0x0002\n");
    EXPECT_EQ(v.Kind(), ScriptValue::kInt);
    EXPECT_EQ(v.GetInt(), 8);
    EXPECT_EQ(runMain("int 5\nend\n").GetInt(), 5);
    EXPECT_EQ(runMain("int 100000\nend\n").GetInt(), 100000);  // a 32-bit immediate
}

TEST_F(ScriptMachine, PhaseOneWalkRunsTheScheduledProcesses) {
    ScriptProcess* p = rig->start(rig->load("module main\nSynch\nint 6\nend\n"));
    rig->tasks->RunPhase1();
    EXPECT_FALSE(p->Has(ScriptProcess::kEnded));
    rig->tasks->RunPhase1();
    EXPECT_TRUE(p->Has(ScriptProcess::kEnded));
    EXPECT_EQ(p->returnValue.GetInt(), 6);
    EXPECT_EQ(p->frameCounter, 2);
}

TEST_F(ScriptMachine, ValueStackOverflowAndUnderflow) {
    const int32_t bin = rig->load("module main\nend\n");
    ScriptHandle h;
    ScriptProcess* p = rig->start(bin);
    ASSERT_EQ(h.Create(bin, "main", p), 1);
    std::string out = capture([&] {
        for (int i = 0; i < 63; ++i)
            h.Push(ScriptValue::Int(i));
    });
    EXPECT_EQ(count(out, "script: Stack Overflow"), 0);
    EXPECT_EQ(h.GetDepth(), 63);
    out = capture([&] { h.Push(ScriptValue::Int(63)); });
    EXPECT_EQ(count(out, "script: Stack Overflow"), 1);
    EXPECT_EQ(h.GetDepth(), 0);

    ScriptHandle empty;
    ASSERT_EQ(empty.Create(bin, "main", p), 1);
    out = capture([&] { empty.Pop(); });
    EXPECT_EQ(count(out, "script: Stack Under Flow"), 1);
    EXPECT_EQ(empty.GetDepth(), 63);
}

TEST_F(ScriptMachine, AutomaticBinaryIdsAndLowerCaseNames) {
    const std::string text = "module main\nend\n";
    const int32_t a = rig->load(text);
    const int32_t b = rig->load(text);
    EXPECT_EQ(uint32_t(a), 0x80000001u);
    EXPECT_EQ(uint32_t(b), 0x80000002u);
    rig->system->UnloadBinary(a);
    EXPECT_EQ(uint32_t(rig->load(text)), 0x80000003u);

    const int32_t named = rig->load("module Main\nend\nmodule main\nint 2\nend\n", 7, "Main");
    EXPECT_EQ(named, 7);
    EXPECT_STREQ(rig->system->GetBinaryName(7), "main");
    // Module names are compared byte by byte: "Main" and "main" are two modules.
    ScriptBinaryManager* m = rig->system->GetBinaryManager();
    EXPECT_EQ(m->FindModule(7, "Main"), 0);
    EXPECT_EQ(m->FindModule(7, "main"), 1);
    EXPECT_EQ(m->FindModule(7, "MAIN"), -1);

    const std::string out = capture([&] { EXPECT_EQ(rig->load(text, -3), 0); });
    EXPECT_EQ(count(out, "script:user binary Id -3. out of range"), 1);
}

TEST_F(ScriptMachine, ThreadStartedInTheWalkRunsInItAndIsDeletedAfter) {
    const int32_t bin = rig->load(R"(
module main
  str "child"
  int 9
  int 2        # the module name and one value
  Thread
  int 0
  set.w
  drop
  Synch
  int 1
  end
module child
  int 0
  get.t
  int 1
  set.g
  drop
  GetArgNum
  end
)");
    ScriptProcess* main = rig->start(bin);
    ASSERT_NE(main, nullptr);
    main->Set(ScriptProcess::kNoTrace);
    rig->system->Update();
    // The thread was appended during the walk, ran in it (g 1 = its TEMP 0), and was deleted
    // after the walk; the parent is waiting in its Synch.
    const int32_t child = GetScriptFlag(4, 0).GetInt();
    EXPECT_GT(child, main->id);
    EXPECT_EQ(GetScriptFlag(1, 1).GetInt(), 9);
    EXPECT_EQ(rig->system->FindProcess(child), nullptr);
    EXPECT_FALSE(main->Has(ScriptProcess::kEnded));
    rig->system->Update();
    EXPECT_TRUE(main->Has(ScriptProcess::kEnded));
    EXPECT_EQ(rig->system->FindProcess(main->id), main);  // no auto delete for the game's own
}

// A call of `module`, `Thread` or `Process` with an argument count of 0 has no module name: it is
// refused (result -1 for `module`, 0 for the others) instead of taking the name that the same
// instruction's earlier call left, and logged once.
TEST_F(ScriptMachine, ModuleAndThreadCallsWithoutAnArgumentAreRefused) {
    struct Case {
        const char* instruction;
        int32_t refused;
    };
    int32_t id = 20;
    for (const Case& c : {Case{"module", -1}, Case{"Thread", 0}, Case{"Process", 0}}) {
        SCOPED_TRACE(c.instruction);
        SetScriptFlag(1, 1, ScriptValue::Int(0));
        const std::string text = std::string(R"(
module main
  str "child"
  int 1
  )") + c.instruction + R"(
  drop
  int 0
  )" + c.instruction + R"(
  int 0
  set.w
  drop
  int 0
  )" + c.instruction + R"(
  drop
  Synch
  end
module child
  int 1
  get.g
  int 1
  +
  int 1
  set.g
  drop
  end
)";
        const int32_t bin = rig->load(text, id++);
        ScriptProcess* main = rig->start(bin);
        ASSERT_NE(main, nullptr);
        main->Set(ScriptProcess::kNoTrace);
        const std::string out = capture([&] {
            for (int frame = 0; frame < 3; ++frame)
                rig->system->Update();
        });
        EXPECT_EQ(GetScriptFlag(4, 0).GetInt(), c.refused);
        EXPECT_EQ(GetScriptFlag(1, 1).GetInt(), 1);  // only the named call ran the child
        EXPECT_EQ(
            count(out, std::string("script:") + c.instruction + " without a module name: refused"),
            1)
            << out;
    }
}

TEST_F(ScriptMachine, ModuleCallReturnsInTheSameFrameAndWaitsRunAgain) {
    const int32_t bin = rig->load(R"(
module main
  str "add"
  int 4
  int 6
  int 3
  module
  int 1
  +
  end
module add
  int 0
  get.t
  int 1
  get.t
  +
  GetArgNum
  +
  end
)");
    ScriptProcess* p = rig->start(bin);
    rig->system->RunProcess(p);
    ASSERT_TRUE(p->Has(ScriptProcess::kEnded));
    EXPECT_EQ(p->returnValue.GetInt(), 4 + 6 + 2 + 1);
}

TEST_F(ScriptMachine, CodeLeavingItsModuleEndsTheHandle) {
    // No end instruction: the handle stops at the end of its code instead of running on.
    std::string out = capture([&] {
        const int32_t bin = rig->load("module a\nint 1\nint 2\nmodule b\nint 3\nend\n");
        ScriptProcess* p = rig->start(bin, "a");
        rig->system->RunProcess(p);
        EXPECT_TRUE(p->Has(ScriptProcess::kEnded));
        EXPECT_EQ(p->returnValue.GetInt(), 2);
    });
    EXPECT_EQ(count(out, "script:code out of module"), 1);

    // A label whose position lies past the module's code.
    std::vector<uint8_t> chunk =
        mscrasm::assembleOrEmpty("module main\nlabel far\njump\nint 7\nend\nfar:\nint 1\nend\n");
    ASSERT_FALSE(chunk.empty());
    // Label table of the only module: data + module table offset + the entry's label offset.
    const uint8_t* data = chunk.data() + 32;
    const uint32_t moduleTable = ScriptReadU32(data + 16);
    const uint32_t labels = moduleTable + ScriptReadU32(data + moduleTable + 4);
    ScriptWriteU32(chunk.data() + 32 + labels, 5000);
    out = capture([&] {
        const int32_t bin = rig->system->LoadBinary(chunk.data(), 0, "far");
        ScriptProcess* p = rig->start(bin);
        rig->system->RunProcess(p);
        EXPECT_TRUE(p->Has(ScriptProcess::kEnded));
    });
    EXPECT_EQ(count(out, "script:label 0 out of module"), 1);
}

TEST_F(ScriptMachine, UnknownInstructionsAreSkippedWordByWord) {
    const std::string out =
        capture([&] { EXPECT_EQ(runMain("word 0x1234\nint 4\nend\n").GetInt(), 4); });
    EXPECT_EQ(count(out, "script:instruction'4660' not found"), 1);
    EXPECT_EQ(count(out, "script:instruction'4660' invalid"), 1);
}

TEST_F(ScriptMachine, TraceLinesOfCallsAndOperators) {
    const int32_t bin = rig->load("module main\nint 2\nint 3\n+\nint 1\nset.s\ndrop\nint 0\nend\n");
    ScriptProcess* p = rig->start(bin, "main", true);
    rig->system->RunProcess(p);
    EXPECT_EQ(scriptTrace(), "1:(2+3) = 5\n1:s(1) = 5\n");

    // A module call is traced by the module's name; the called module one level deeper.
    scriptTrace().clear();
    const int32_t calls = rig->load(
        "module main\nstr \"sub\"\nint 4\nint 2\nmodule\nend\nmodule sub\nint 0\nget.t\nend\n");
    p = rig->start(calls, "main", true);
    rig->system->RunProcess(p);
    EXPECT_EQ(scriptTrace(), "1:sub(4)1:#t(0) = 4\n = 4\n");
    // Text with a bell character is reported before it is printed.
    const std::string out = capture([&] { rig->system->Print("ring\a"); });
    EXPECT_EQ(count(out, "[\\a:0x07] is included in the message."), 1);
}

TEST_F(ScriptMachine, ValuesFormatAndConvert) {
    EXPECT_STREQ(ScriptValue::Float(1.5f).Format().Text(), "1.500000");
    EXPECT_STREQ(ScriptValue::Int(-12).Format().Text(), "-12");
    EXPECT_STREQ(ScriptValue::String("abc").Format().Text(), "\"abc\"");
    EXPECT_STREQ(ScriptValue::String("").Format().Text(), "\"\"");
    EXPECT_EQ(ScriptValue::Float(-2.7f).GetInt(), -2);
    EXPECT_EQ(ScriptValue::Float(3e9f).GetInt(), INT32_MAX);
    EXPECT_EQ(ScriptValue::String("5").GetInt(), 0);
    EXPECT_EQ(ScriptValue::String("5").GetFloat(), 0.0f);
    // Copies share the text.
    ScriptValue a = ScriptValue::String("shared", 3, 4);
    ScriptValue b;
    b.Assign(a);
    EXPECT_EQ(a.GetString().Buffer(), b.GetString().Buffer());
    EXPECT_EQ(b.OriginBinary(), 3);
    EXPECT_EQ(b.OriginIndex(), 4);
}

TEST_F(ScriptMachine, EndedThreadWaitsForItsOwnThreads) {
    // main starts t1 (which starts t2 and ends), then waits for t1; t2 runs three frames.
    const int32_t bin = rig->load(R"(
module main
  str "t1"
  int 1
  Thread
  int 0
  set.w
  WaitThread
  int 5
  end
module t1
  str "t2"
  int 7
  int 8
  int 9
  int 4
  Thread
  end
module t2
  int 0
  get.t
  int 1
  get.t
  +
  int 2
  get.t
  +
  GetArgNum
  +
  int 1
  set.w
  Synch
  Synch
  end
)");
    ScriptProcess* main = rig->start(bin);
    rig->system->Update();
    const int32_t t1 = GetScriptFlag(4, 0).GetInt();
    ASSERT_NE(rig->system->FindProcess(t1), nullptr);
    EXPECT_TRUE(rig->system->FindProcess(t1)->Has(ScriptProcess::kEnded));
    EXPECT_EQ(GetScriptFlag(4, 1).GetInt(), 24);  // 7 + 8 + 9 and no arguments counted
    rig->system->Update();
    EXPECT_NE(rig->system->FindProcess(t1), nullptr);  // its thread still runs
    EXPECT_FALSE(main->Has(ScriptProcess::kEnded));
    rig->system->Update();
    EXPECT_EQ(rig->system->FindProcess(t1), nullptr);
    rig->system->Update();
    EXPECT_TRUE(main->Has(ScriptProcess::kEnded));
    EXPECT_EQ(main->returnValue.GetInt(), 5);
}

TEST_F(ScriptMachine, CallStackOverflowContinuesAtTheLabel) {
    // 64 nested calls: the 64th reports an overflow and the call depth starts again at 0.
    const int32_t bin = rig->load(R"(
module main
  deeper:
  int 1
  get.w
  int 1
  +
  int 1
  set.w
  int 65
  <
  label done
  if
  label deeper
  call
done:
  int 1
  get.w
  end
)");
    ScriptProcess* p = rig->start(bin);
    const std::string out = capture([&] { rig->system->RunProcess(p); });
    EXPECT_EQ(count(out, "script: Stack Overflow"), 1);
    EXPECT_EQ(p->returnValue.GetInt(), 65);
    EXPECT_EQ(rig->system->GetInnermostHandle(p)->GetCallDepth(), 0);
}

struct OperatorCase {
    const char* a;
    const char* b;  // empty for a one-argument instruction
    const char* op;
    int32_t kind;
    float value;  // the integer or float expected
};

TEST_F(ScriptMachine, OperatorsAndMaths) {
    const OperatorCase cases[] = {
        {"int 7", "int 0", "/", ScriptValue::kInt, 0},
        {"float 7.5", "float 0.0", "/", ScriptValue::kInt, 0},
        {"int 7", "int 2", "/", ScriptValue::kInt, 3},
        {"int -7", "int 2", "/", ScriptValue::kInt, -3},
        {"float 7.0", "int 2", "/", ScriptValue::kFloat, 3.5f},
        {"int 7", "float 2.0", "%", ScriptValue::kInt, 0},
        {"int -7", "int 3", "%", ScriptValue::kInt, -1},
        {"int 0", "str \"\"", "==", ScriptValue::kInt, 1},
        {"int 1", "str \"\"", "==", ScriptValue::kInt, 1},
        {"str \"a\"", "str \"b\"", "!=", ScriptValue::kInt, 1},
        {"str \"x\"", "int -1", ">", ScriptValue::kInt, 1},
        {"int 2", "float 2.5", "<", ScriptValue::kInt, 1},
        {"int 3", "str \"z\"", "+", ScriptValue::kInt, 3},
        {"float 3.7", "int 1", "And", ScriptValue::kInt, 1},
        {"float 3.7", "float 1.0", "And", ScriptValue::kInt, 0},
        {"int 6", "int 3", "Xor", ScriptValue::kInt, 5},
        {"float 0.5", "int 2", "&", ScriptValue::kInt, 1},
        {"int -4", "", "Sqrt", ScriptValue::kFloat, -2.0f},
        {"int 90", "", "Sin", ScriptValue::kFloat, 1.0f},
        {"int 0", "", "Cos", ScriptValue::kFloat, 1.0f},
        {"float -0.5", "", "Abs", ScriptValue::kFloat, 0.5f},
        {"int 5", "", "Not", ScriptValue::kInt, -6},
        {"int 3", "float 3.0", ">?", ScriptValue::kInt, 3},
        {"int 3", "float 3.0", "<?", ScriptValue::kInt, 3},
        {"int 2", "float 3.5", ">?", ScriptValue::kFloat, 3.5f},
    };
    for (const OperatorCase& c : cases) {
        std::string body = std::string(c.a) + "\n";
        if (c.b[0])
            body += std::string(c.b) + "\n";
        body += std::string(c.op) + "\nend\n";
        const ScriptValue v = runMain(body);
        SCOPED_TRACE(body);
        EXPECT_EQ(v.Kind(), c.kind);
        if (c.kind == ScriptValue::kInt)
            EXPECT_EQ(v.GetInt(), int32_t(c.value));
        else
            EXPECT_NEAR(v.GetFloat(), c.value, 1e-5f);
    }
}

TEST_F(ScriptMachine, ControlFlowLabelsAndCalls) {
    // if with a string condition jumps; switch with 0.5 does not; call and return.
    const char* body = R"(
  str "s"
  label a
  if
  int 100
  end
a:
  float 0.5
  label b
  switch
  label sub
  call
  int 1
  get.g
  end
b:
  int 200
  end
sub:
  int 42
  int 1
  set.g
  drop
  return
)";
    EXPECT_EQ(runMain(body).GetInt(), 42);

    // A missing label: no jump, and a message for jump but not for call.
    const std::string out =
        capture([&] { EXPECT_EQ(runMain("int 9\njump\nint 9\ncall\nint 3\nend\n").GetInt(), 3); });
    EXPECT_EQ(count(out, "script:label not found"), 1);
}

TEST_F(ScriptMachine, WaitThreadAndSuspendedRows) {
    // WaitThread on an id that does not exist finishes in the same frame.
    EXPECT_EQ(runMain("int 999\nWaitThread\nend\n").GetInt(), 0);
    // A process made with parent 0 is scheduled; its thread inherits the bits.
    const int32_t bin = rig->load("module main\nSynch\nint 0\nend\n");
    const int32_t id = rig->system->CreateProcess(bin, "main", 0, 0);
    ScriptProcess* p = rig->system->FindProcess(id);
    EXPECT_TRUE(p->Has(ScriptProcess::kScheduled));
    p->Clear(ScriptProcess::kScheduled);
    const int32_t child = rig->system->CreateProcess(bin, "main", 1, id);
    EXPECT_FALSE(rig->system->FindProcess(child)->Has(ScriptProcess::kScheduled));
    rig->system->SuspendProcess(p);
    EXPECT_TRUE(rig->system->FindProcess(child)->Has(ScriptProcess::kSuspended));
    rig->system->ResumeProcess(p);
    EXPECT_FALSE(rig->system->FindProcess(child)->Has(ScriptProcess::kSuspended));
    // A failed creation keeps its id and its place.
    const std::string out = capture([&] {
        const int32_t bad = rig->system->CreateProcess(bin, "nothere", 0, 0);
        EXPECT_NE(bad, 0);
        EXPECT_TRUE(rig->system->FindProcess(bad)->Has(ScriptProcess::kFailed));
    });
    EXPECT_EQ(count(out, "script:module\"nothere\" not found."), 1);
    EXPECT_EQ(count(out, "script:fail create handle"), 1);
}

}  // namespace
