/*
 * Carries out the built-in script instructions. A handler takes its operands from args_, from the
 * inline operand_ or from the words that follow in the code, leaves its value in result_ and calls
 * Finish or FinishInt. Returning without finishing makes the instruction run again, which is how
 * opWaitThread waits. Jumps, calls and flags go through handle_, which holds the code position,
 * while the thread instructions find processes through the script system. Arithmetic and
 * comparisons share one rule: if either operand is a float both are read as floats, otherwise as
 * integers.
 */
#include "tarn/script/vm/ScriptBuiltinInstruction.h"

#include <cmath>
#include <cstring>

#include "tarn/script/vm/ScriptHandle.h"
#include "tarn/script/vm/ScriptParamManager.h"
#include "tarn/script/vm/ScriptProcess.h"
#include "tarn/script/vm/ScriptSystem.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqLog.h"

namespace {

// Flag kind of a read or write id.
int32_t flagKindOf(uint16_t id) {
    // The two runs of seven ids use the same order, so one table serves both: 0x0017 and 0x001F
    // are each third in their run and give kind 4. The order is not ascending, so the kind cannot
    // be had by subtraction alone.
    static constexpr int32_t kinds[] = {0, 1, 4, 5, 6, 2, 3};
    if (id >= 0x0015 && id <= 0x001B)
        return kinds[id - 0x0015];
    if (id >= 0x001D && id <= 0x0023)
        return kinds[id - 0x001D];
    switch (id) {
        case 0xA000:
            return 0;
        case 0xB000:
            return 1;
        case 0xC000:
            return 4;
        case 0xD000:
            return 5;
        // Any id not listed above ends up as kind 6, so a new flag instruction needs its own case.
        default:
            return 6;
    }
}

// `module`, `Thread` and `Process` called without their module name would read an earlier
// call's leftover argument; such a call is refused, with one line per instruction.
bool g_refusedWithoutName[3] = {false, false, false};

// True means the caller must finish with its failure value and not touch args_[0]. The log line
// comes once per run for each of the three instructions, so a script looping over such a call does
// not flood the log.
bool refuseWithoutName(int32_t argCount, uint16_t id) {
    if (argCount >= 1)
        return false;
    const int k = id == 0x0045 ? 0 : id == 0x004A ? 1 : 2;
    if (!g_refusedWithoutName[k]) {
        g_refusedWithoutName[k] = true;
        static constexpr const char* kNames[3] = {"module", "Thread", "Process"};
        YqPrintError("script:%s without a module name: refused", kNames[k]);
    }
    return true;
}

bool isFloat(const ScriptValue& v) {
    return v.Kind() == ScriptValue::kFloat;
}

bool isString(const ScriptValue& v) {
    return v.Kind() == ScriptValue::kString;
}

// -1, 0 or 1 by the numeric rule: floats when either is a float, else integers.
int compareNumbers(const ScriptValue& a, const ScriptValue& b) {
    if (isFloat(a) || isFloat(b)) {
        const float x = a.GetFloat(), y = b.GetFloat();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const int32_t x = a.GetInt(), y = b.GetInt();
    return x < y ? -1 : x > y ? 1 : 0;
}

// Unlike compareNumbers, this looks for strings first: one string operand is enough to make it a
// comparison of texts, byte by byte.
bool equalValues(const ScriptValue& a, const ScriptValue& b) {
    if (isString(a) || isString(b))
        return std::strcmp(a.GetText(), b.GetText()) == 0;
    if (isFloat(a) || isFloat(b))
        return a.GetFloat() == b.GetFloat();
    return a.GetInt() == b.GetInt();
}

// Turns degrees into whole units of 1/65536 of a circle, dropping the fraction, and then into
// radians. 90 degrees gives 16384 units and about 1.5708. Angles below about 0.0055 degrees come
// out as 0.
float angleRadians(float degrees) {
    const float units = degrees * 65536.0f / 360.0f;
    int32_t whole = 0;
    // Casting a float outside the int32_t range is undefined, so infinities, NaN and huge angles
    // keep whole at 0. The bound is the largest float below 2^31.
    if (std::isfinite(units) && std::fabs(units) < 2147483520.0f)
        whole = static_cast<int32_t>(units);
    return static_cast<float>(whole) * 9.58738e-5f;
}

}  // namespace

// ---- Trace ----

void ScriptBuiltinInstruction::TraceCall(int depth, int first) {
    // A module call is traced under the name of the module it calls, taken from argument 0, so the
    // argument list is printed from argument 1.
    if (id_ == 0x0045) {
        SetName(WjString(args_[0].GetText()));
        if (name_.Empty())
            return;
        traceHead(depth, false);
        traceArgs(1);
        return;
    }
    if (name_.Empty())
        return;
    ScriptSystem* system = GetScriptSystem();
    if (!system)
        return;
    // For an assignment the trace shows the target as name(index). The index is argument 1,
    // matching opWriteFlag, where argument 0 is the value.
    if (flags_ & kScriptRowAssign) {
        traceHead(depth, true);
        WjString s;
        s.Format("%s(%d)", name_.Text(), args_[1].GetInt());
        system->Print(s.Text());
        return;
    }
    if (flags_ & kScriptRowInfix) {
        traceHead(depth, true);
        system->Print("(");
        system->Print(args_[0].Format().Text());
        system->Print(name_.Text());
        system->Print(args_[1].Format().Text());
        system->Print(")");
        return;
    }
    ScriptInstruction::TraceCall(depth, first);
}

// ---- Constants, stack and end ----

bool ScriptBuiltinInstruction::readImmediate(uint32_t* value) {
    uint16_t lo = 0, hi = 0;
    if (!handle_->ReadWord(&lo) || !handle_->ReadWord(&hi))
        return false;
    *value = uint32_t(lo) | uint32_t(hi) << 16;
    return true;
}

void ScriptBuiltinInstruction::opNop() {
    Finish();
}

void ScriptBuiltinInstruction::opDrop() {
    Finish();
}

void ScriptBuiltinInstruction::opEnd() {
    result_ = args_[0];
    EndHandle();
    Finish();
}

void ScriptBuiltinInstruction::opImmInt() {
    uint32_t v = 0;
    readImmediate(&v);
    FinishInt(static_cast<int32_t>(v));
}

// The string is named by binary id and index together, because an index means something only
// within its own binary.
void ScriptBuiltinInstruction::opImmString() {
    uint32_t v = 0;
    readImmediate(&v);
    result_.SetBinaryString(handle_->GetBinaryId(), static_cast<int32_t>(v));
    Finish();
}

// The word holds the float's bit pattern, so it is copied and not converted: 0x3F800000 becomes
// 1.0.
void ScriptBuiltinInstruction::opImmFloat() {
    uint32_t v = 0;
    readImmediate(&v);
    float f;
    std::memcpy(&f, &v, 4);
    result_.SetFloat(f);
    Finish();
}

void ScriptBuiltinInstruction::opImmMetrics() {
    uint32_t v = 0;
    readImmediate(&v);
    result_ = handle_->GetFlag(ScriptParamManager::kMetrics, static_cast<int32_t>(v));
    Finish();
}

void ScriptBuiltinInstruction::opImmMetricsDefault() {
    uint32_t v = 0;
    readImmediate(&v);
    result_ = handle_->GetFlag(ScriptParamManager::kMetricsDefault, static_cast<int32_t>(v));
    Finish();
}

// The value comes with the instruction itself in operand_, so no further code words are read,
// unlike in opImmInt.
void ScriptBuiltinInstruction::opInlineInt() {
    FinishInt(static_cast<int32_t>(operand_));
}

void ScriptBuiltinInstruction::opInlineString() {
    result_.SetBinaryString(handle_->GetBinaryId(), static_cast<int32_t>(operand_));
    Finish();
}

void ScriptBuiltinInstruction::opInlineFlag() {
    result_ = handle_->GetFlag(flagKindOf(id_), static_cast<int32_t>(operand_));
    Finish();
}

// ---- Flags ----

void ScriptBuiltinInstruction::opReadFlag() {
    result_ = handle_->GetFlag(flagKindOf(id_), args_[0].GetInt());
    Finish();
}

// Argument 0 is the value and argument 1 the flag index. The value is also the result, so an
// assignment can serve as an operand of another instruction.
void ScriptBuiltinInstruction::opWriteFlag() {
    handle_->SetFlag(flagKindOf(id_), args_[1].GetInt(), args_[0]);
    result_ = args_[0];
    Finish();
}

// ---- Control flow ----

void ScriptBuiltinInstruction::jumpTo(int32_t label) {
    if (!handle_->JumpToLabel(label))
        YqPrintError("script:label not found");
}

// Jumps when the condition is non-zero, the reverse of opIf.
void ScriptBuiltinInstruction::opSwitch() {
    if (args_[0].GetInt() != 0)
        jumpTo(args_[1].GetInt());
    Finish();
}

void ScriptBuiltinInstruction::opJump() {
    jumpTo(args_[0].GetInt());
    Finish();
}

// Jumps when the condition is zero, so the label marks where to go on when the guarded part is
// skipped.
void ScriptBuiltinInstruction::opIf() {
    if (args_[0].GetInt() == 0)
        jumpTo(args_[1].GetInt());
    Finish();
}

void ScriptBuiltinInstruction::opCall() {
    const int32_t label = args_[0].GetInt();
    // The label is tested before anything is pushed; otherwise a missing one would leave a return
    // position on the stack with no jump made, and a later opReturn would take the wrong one.
    if (handle_->HasLabel(label)) {
        // The position must be saved before the jump changes it, as opReturn goes back to exactly
        // this place.
        handle_->PushCall(handle_->GetPosition());
        handle_->JumpToLabel(label);
    }
    Finish();
}

void ScriptBuiltinInstruction::opReturn() {
    handle_->SetPosition(handle_->PopCall());
    Finish();
}

// Argument 0 is the module name and the rest become the called module's temporary flags, counted
// from 0. A call with a name, 5 and 7 sets flag 0 to 5, flag 1 to 7 and the argument count to 2.
// The result is 0, or -1 if the call was not made.
void ScriptBuiltinInstruction::opModule() {
    if (refuseWithoutName(argCount_, id_)) {
        FinishInt(-1);
        return;
    }
    ScriptHandle* child = handle_->CallModule(args_[0].GetText());
    if (!child) {
        FinishInt(-1);
        return;
    }
    for (int32_t i = 1; i < argCount_; ++i)
        child->SetFlag(ScriptParamManager::kTemp, i - 1, args_[i]);
    child->SetArgCount(argCount_ > 0 ? argCount_ - 1 : 0);
    FinishInt(0);
}

// Yields and also finishes, so the script goes on after this instruction and does not repeat it.
void ScriptBuiltinInstruction::opSynch() {
    Yield();
    Finish();
}

void ScriptBuiltinInstruction::opLabel() {
    result_ = args_[0];
    Finish();
}

// ---- Threads ----

void ScriptBuiltinInstruction::opThread() {
    if (refuseWithoutName(argCount_, id_)) {
        FinishInt(0);
        return;
    }
    ScriptSystem* system = GetScriptSystem();
    ScriptProcess* own = Process();
    const int32_t id = system && own ? system->CreateProcess(handle_->GetBinaryId(),
                                                             args_[0].GetText(), 1, own->id)
                                     : 0;
    if (ScriptProcess* p = id ? system->FindProcess(id) : nullptr) {
        // The arguments go into the new process's temporary flags before it is marked runnable, so
        // that its code finds them from the first instruction. They are shifted down by one, as in
        // opModule.
        if (ScriptHandle* inner = system->GetInnermostHandle(p))
            for (int32_t i = 1; i < argCount_; ++i)
                inner->SetFlag(ScriptParamManager::kTemp, i - 1, args_[i]);
        p->Set(ScriptProcess::kRunnable);
    }
    FinishInt(id);
}

// Only sets a mark, which the other process can read with opCheckStopReqThread and act on. An id
// with no process is ignored.
void ScriptBuiltinInstruction::opStopReqThread() {
    if (ScriptSystem* system = GetScriptSystem())
        if (ScriptProcess* p = system->FindProcess(args_[0].GetInt()))
            p->Set(ScriptProcess::kStopRequested);
    Finish();
}

void ScriptBuiltinInstruction::opCheckStopReqThread() {
    ScriptProcess* own = Process();
    FinishInt(own && (own->state & ScriptProcess::kStopRequested) ? 1 : 0);
}

void ScriptBuiltinInstruction::opCheckExistThread() {
    ScriptSystem* system = GetScriptSystem();
    FinishInt(system && system->FindProcess(args_[0].GetInt()) ? 1 : 0);
}

// Marks the process as ended and gives its id, or 0 if there was none. The process is still read
// for its id after being marked.
void ScriptBuiltinInstruction::opDeleteThread() {
    ScriptSystem* system = GetScriptSystem();
    ScriptProcess* p = system ? system->FindProcess(args_[0].GetInt()) : nullptr;
    if (p)
        p->Set(ScriptProcess::kEnded);
    FinishInt(p ? p->id : 0);
}

// Polls: while the process can still be found the instruction stays unfinished. An unknown id, or
// one already gone, finishes at once with 0.
void ScriptBuiltinInstruction::opWaitThread() {
    ScriptSystem* system = GetScriptSystem();
    if (system && system->FindProcess(args_[0].GetInt()))
        return;  // runs again next frame
    FinishInt(0);
}

// ---- Operators ----

void ScriptBuiltinInstruction::opEq() {
    FinishInt(equalValues(args_[0], args_[1]) ? 1 : 0);
}

void ScriptBuiltinInstruction::opNe() {
    FinishInt(equalValues(args_[0], args_[1]) ? 0 : 1);
}

void ScriptBuiltinInstruction::opGt() {
    FinishInt(compareNumbers(args_[0], args_[1]) > 0 ? 1 : 0);
}

void ScriptBuiltinInstruction::opLt() {
    FinishInt(compareNumbers(args_[0], args_[1]) < 0 ? 1 : 0);
}

void ScriptBuiltinInstruction::opGe() {
    FinishInt(compareNumbers(args_[0], args_[1]) >= 0 ? 1 : 0);
}

void ScriptBuiltinInstruction::opLe() {
    FinishInt(compareNumbers(args_[0], args_[1]) <= 0 ? 1 : 0);
}

// Integers are added as unsigned, because signed overflow is undefined. The sum wraps: 2147483647
// + 1 gives -2147483648. opSub and opMul do the same.
void ScriptBuiltinInstruction::opAdd() {
    if (isFloat(args_[0]) || isFloat(args_[1]))
        result_.SetFloat(args_[0].GetFloat() + args_[1].GetFloat());
    else
        result_.SetInt(int32_t(uint32_t(args_[0].GetInt()) + uint32_t(args_[1].GetInt())));
    Finish();
}

void ScriptBuiltinInstruction::opSub() {
    if (isFloat(args_[0]) || isFloat(args_[1]))
        result_.SetFloat(args_[0].GetFloat() - args_[1].GetFloat());
    else
        result_.SetInt(int32_t(uint32_t(args_[0].GetInt()) - uint32_t(args_[1].GetInt())));
    Finish();
}

// Integer products keep the low 32 bits, so 65536 * 65536 gives 0.
void ScriptBuiltinInstruction::opMul() {
    if (isFloat(args_[0]) || isFloat(args_[1]))
        result_.SetFloat(args_[0].GetFloat() * args_[1].GetFloat());
    else
        result_.SetInt(int32_t(uint32_t(args_[0].GetInt()) * uint32_t(args_[1].GetInt())));
    Finish();
}

void ScriptBuiltinInstruction::opDiv() {
    // Reading the divisor as a float catches zero of either number kind in one test. The result is
    // then integer 0, even for a float dividend.
    if (args_[1].GetFloat() == 0.0f) {
        FinishInt(0);
        return;
    }
    if (isFloat(args_[0]) || isFloat(args_[1])) {
        result_.SetFloat(args_[0].GetFloat() / args_[1].GetFloat());
    } else {
        const int32_t a = args_[0].GetInt(), b = args_[1].GetInt();
        // INT32_MIN / -1 does not fit in 32 bits and would trap on some processors, so it gives
        // INT32_MIN. Other quotients are cut toward zero: -7 / 2 is -3.
        result_.SetInt(a == INT32_MIN && b == -1 ? INT32_MIN : a / b);
    }
    Finish();
}

// Defined for two integers only; any other kind, or a zero divisor, gives 0. The result takes the
// sign of the dividend, so -7 % 3 is -1.
void ScriptBuiltinInstruction::opMod() {
    if (args_[0].Kind() == ScriptValue::kInt && args_[1].Kind() == ScriptValue::kInt &&
        args_[1].GetInt() != 0) {
        const int32_t a = args_[0].GetInt(), b = args_[1].GetInt();
        // Any integer leaves 0 when divided by -1, and answering that directly avoids the overflow
        // of INT32_MIN % -1.
        FinishInt(b == -1 ? 0 : a % b);
        return;
    }
    FinishInt(0);
}

// Both operands are already in args_, so the right-hand side is not skipped when the left is
// false. Testing as floats makes 0.5 count as true.
void ScriptBuiltinInstruction::opLogicalAnd() {
    FinishInt(args_[0].GetFloat() != 0.0f && args_[1].GetFloat() != 0.0f ? 1 : 0);
}

void ScriptBuiltinInstruction::opLogicalOr() {
    FinishInt(args_[0].GetFloat() != 0.0f || args_[1].GetFloat() != 0.0f ? 1 : 0);
}

// The chosen operand is copied whole and keeps its kind: the larger of integer 2 and float 1.5 is
// integer 2. On a tie argument 0 is taken, as in opMin.
void ScriptBuiltinInstruction::opMax() {
    result_ = compareNumbers(args_[0], args_[1]) < 0 ? args_[1] : args_[0];
    Finish();
}

void ScriptBuiltinInstruction::opMin() {
    result_ = compareNumbers(args_[0], args_[1]) <= 0 ? args_[0] : args_[1];
    Finish();
}

// ---- Maths and bits ----

void ScriptBuiltinInstruction::opRandom() {
    const float r = SvRandFloat(static_cast<float>(args_[0].GetInt()));
    result_.SetInt(static_cast<int32_t>(r));
    Finish();
}

void ScriptBuiltinInstruction::opAbs() {
    const ScriptValue& a = args_[0];
    // Negating as unsigned avoids signed overflow; INT32_MIN has no positive partner and stays as
    // it is.
    if (a.Kind() == ScriptValue::kInt)
        result_.SetInt(int32_t(a.GetInt() < 0 ? 0u - uint32_t(a.GetInt()) : uint32_t(a.GetInt())));
    else if (a.Kind() == ScriptValue::kFloat)
        result_.SetFloat(std::fabs(a.GetFloat()));
    Finish();
}

// Flips the bits and is not a logical not: 0 gives -1 and 5 gives -6. A value that is not an
// integer gives 0.
void ScriptBuiltinInstruction::opNot() {
    FinishInt(args_[0].Kind() == ScriptValue::kInt ? ~args_[0].GetInt() : 0);
}

// One integer operand is enough, the other being read through GetInt; with none the result is 0.
// For 12 and 10 this gives 8, opOr 14 and opXor 6.
void ScriptBuiltinInstruction::opAnd() {
    const bool any = args_[0].Kind() == ScriptValue::kInt || args_[1].Kind() == ScriptValue::kInt;
    FinishInt(any ? args_[0].GetInt() & args_[1].GetInt() : 0);
}

void ScriptBuiltinInstruction::opOr() {
    const bool any = args_[0].Kind() == ScriptValue::kInt || args_[1].Kind() == ScriptValue::kInt;
    FinishInt(any ? args_[0].GetInt() | args_[1].GetInt() : 0);
}

void ScriptBuiltinInstruction::opXor() {
    const bool any = args_[0].Kind() == ScriptValue::kInt || args_[1].Kind() == ScriptValue::kInt;
    FinishInt(any ? args_[0].GetInt() ^ args_[1].GetInt() : 0);
}

void ScriptBuiltinInstruction::opSin() {
    result_.SetFloat(std::sin(angleRadians(args_[0].GetFloat())));
    Finish();
}

void ScriptBuiltinInstruction::opCos() {
    result_.SetFloat(std::cos(angleRadians(args_[0].GetFloat())));
    Finish();
}

// Keeps the sign instead of giving NaN for negative input: -9 gives -3.
void ScriptBuiltinInstruction::opSqrt() {
    const float x = args_[0].GetFloat();
    result_.SetFloat(x < 0.0f ? -std::sqrt(-x) : std::sqrt(x));
    Finish();
}

// ---- Trace, metrics and arguments ----

void ScriptBuiltinInstruction::opTraceOn() {
    if (ScriptProcess* p = Process())
        p->traceQuiet = p->traceQuiet > 0 ? p->traceQuiet - 1 : 0;
    Finish();
}

void ScriptBuiltinInstruction::opTraceOff() {
    if (ScriptProcess* p = Process())
        ++p->traceQuiet;
    Finish();
}

void ScriptBuiltinInstruction::opInitMetrics() {
    if (ScriptParamManager* params = GetScriptParamManager())
        params->ClearMetricsWritten();
    Finish();
}

// For a module started by opModule this is the count set there, which leaves out the module name.
void ScriptBuiltinInstruction::opGetArgNum() {
    FinishInt(handle_->GetArgCount());
}

void ScriptBuiltinInstruction::opInitMetricsOne() {
    if (ScriptParamManager* params = GetScriptParamManager())
        params->ClearMetricsWritten(args_[0].GetInt());
    Finish();
}
