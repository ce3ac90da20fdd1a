/*
 * Prepares an instruction for one call and prints its trace. SetUp resets the object from its
 * table row and moves the arguments from the handle's stack into fixed slots, where the handler
 * reads them through the Arg methods. Tracing is split in two, the call before the handler runs
 * and the result after it finishes, so together they make one line such as "+(1,2) = 3" after the
 * frame number and depth marks.
 */
#include "tarn/script/vm/ScriptInstruction.h"

#include "tarn/script/vm/ScriptHandle.h"
#include "tarn/script/vm/ScriptProcess.h"
#include "tarn/script/vm/ScriptSystem.h"

namespace {

void print(const char* text) {
    if (ScriptSystem* system = GetScriptSystem())
        system->Print(text);
}

}  // namespace

ScriptProcess* ScriptInstruction::Process() const {
    return handle_ ? handle_->GetProcess() : nullptr;
}

void ScriptInstruction::SetUp(const ScriptInstructionRow& row, ScriptHandle* handle, bool cached,
                              bool popArguments) {
    handler_ = row.handler;
    // A cached instance keeps the copy of the name it made for the same row text.
    if (!row.name || !row.name[0]) {
        name_.Release();
        nameSource_ = nullptr;
    } else if (row.name != nameSource_) {
        // The test above compares pointers, not text, so a reused instance copies the name only
        // when the row text changes.
        name_.Set(row.name);
        nameSource_ = row.name;
    }
    id_ = row.id;
    // Assigned, not merged, so the finished, yield and end bits of the previous call are cleared.
    flags_ = row.flags | (cached ? kScriptInstCached : 0u);
    result_.SetInt(0);
    handle_ = handle;
    operand_ = 0;
    argCount_ = 0;
    if (!popArguments)
        return;
    int32_t count = row.argCount;
    // With variable arguments the count lies on top of the stack and is popped first.
    if (row.flags & kScriptRowVarArgs)
        count = handle->Pop().GetInt();
    // A count from the stack is the script's: it is kept within the argument slots.
    if (count < 0)
        count = 0;
    if (count > kMaxArgs)
        count = kMaxArgs;
    argCount_ = count;
    // The last argument was pushed last, so slots fill from the end: after pushing 7 then 9 with
    // count 2, args_[1] is 9 and args_[0] is 7.
    for (int32_t i = count - 1; i >= 0; --i)
        args_[i] = handle->Pop();
}

// The default stands in only for an argument that was not passed, not for one that is 0.
int32_t ScriptInstruction::ArgInt(int i, int32_t def) const {
    return argCount_ <= i ? def : args_[i].GetInt();
}

float ScriptInstruction::ArgFloat(int i, float def) const {
    return argCount_ <= i ? def : args_[i].GetFloat();
}

const char* ScriptInstruction::ArgText(int i) const {
    return argCount_ <= i ? "" : args_[i].GetText();
}

void ScriptInstruction::traceHead(int depth, bool limited) {
    WjString s;
    const ScriptProcess* p = Process();
    s.Format("%d:", p ? p->frameCounter : 0);
    print(s.Text());
    if (limited && depth > 127) {
        print("!");
        return;
    }
    // Room for 128 marks and the terminator; deeper levels print 128.
    char marks[129];
    int n = depth < 0 ? 0 : depth > 128 ? 128 : depth;
    for (int i = 0; i < n; ++i)
        marks[i] = '#';
    marks[n] = 0;
    print(marks);
}

void ScriptInstruction::traceArgs(int first) {
    print(name_.Text());
    print("(");
    for (int i = first; i < argCount_; ++i) {
        if (i > first)
            print(",");
        print(args_[i].Format().Text());
    }
    print(")");
}

void ScriptInstruction::TraceCall(int depth, int first) {
    if (name_.Empty())
        return;
    traceHead(depth, false);
    traceArgs(first);
}

void ScriptInstruction::TraceResult() {
    if (name_.Empty())
        return;
    // No value goes on the stack for such a row, so only the line is closed.
    if (flags_ & kScriptRowNoPush) {
        print("\n");
        return;
    }
    WjString s;
    s.Format(" = %s\n", result_.Format().Text());
    print(s.Text());
}
