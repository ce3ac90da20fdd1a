/*
 * Runs script commands as nodes: the factory picks a class by command code, and a node evaluates
 * its operands from its own copy of the command. Nodes share state through the owning AIThinkTask,
 * which holds the variables, arguments, score, force parameters, command index and the open 'If'
 * nodes. Step calls Execute until it returns nonzero, so one node can span many calls. The 'If'
 * node depends on this: it stays open while its true branch runs and then moves the owner's
 * command index.
 */
#include "tarn/slg/ai/AIScriptNode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "tarn/script/vm/ScriptParamManager.h"
#include "tarn/script/vm/ScriptValue.h"
#include "tarn/slg/ai/AIScript.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/AIThinkTask.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

int32_t rdI32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

void* AIScriptNode::operator new(size_t size) noexcept {
    // As this operator is noexcept, a null return makes the new expression yield null without
    // running the constructor.
    return YqAllocAlign(static_cast<uint32_t>(size), 16);
}

void AIScriptNode::operator delete(void* p) noexcept {
    if (p)
        YqFree(p);
}

// The node copies the record and so does not need the image afterwards. The buffer is zeroed and
// at least 16 bytes long, so a command without operands, 8 bytes in size, still has one zeroed
// operand slot behind it. Bit 0 of the command's flags becomes kNoWait.
AIScriptNode::AIScriptNode(AIThinkTask* o, const uint8_t* c) : tag(YqMakeTag("ASCE")), owner(o) {
    const uint32_t size = std::max(16u, AIScriptCommandSize(c));
    command = new uint8_t[size]();
    std::memcpy(command, c, AIScriptCommandSize(c));
    if (c[4] & 1)
        flags |= kNoWait;
}

AIScriptNode::~AIScriptNode() {
    delete[] command;
    YqWriteTag(&tag, kYqTagDead);
}

int32_t AIScriptNode::Code() const {
    return rdI32(command);
}

uint32_t AIScriptNode::OperandCount() const {
    uint16_t n;
    std::memcpy(&n, command + 6, 2);
    return n;
}

// Operand i has its kind at byte 8 + 8 * i and its value 4 bytes later, so operand 1 lies at bytes
// 16 and 20.
int32_t AIScriptNode::OperandKind(uint32_t i) const {
    return i < OperandCount() ? rdI32(command + 8 + 8 * i) : kAIOperandAbsent;
}

int32_t AIScriptNode::RawOperand(uint32_t i) const {
    return i < OperandCount() ? rdI32(command + 12 + 8 * i) : 0;
}

// Evaluates the operand anew on each call, so a variable or query gives its value at that moment.
// Callers that need one consistent value must keep the result.
int32_t AIScriptNode::GetOperand(uint32_t i) const {
    if (i >= OperandCount())
        return 0;
    const int32_t kind = rdI32(command + 8 + 8 * i);
    const int32_t value = rdI32(command + 12 + 8 * i);
    switch (kind) {
        case kAIOperandAbsent:
            return 0;
        case kAIOperandQuery: {
            AISystem* ai = AISystem::GetInstance();
            // A query is asked for the owner's unit only while the task is scoring; otherwise -1
            // is passed as the unit.
            const int scoring = (owner->GetFlags32() & AIThinkTask::kScoring) != 0;
            return ai ? ai->GetParam(value, scoring ? owner->GetOwnerId() : -1) : 0;
        }
        case kAIOperandArgument:
            // Checked when the script was bound.
            return value >= 1 && value <= kAIScriptArguments ? owner->arguments[value - 1] : 0;
        case kAIOperandVariable:
            return value >= 0 && value < kAIScriptVariables ? owner->variables()[value] : 0;
        // Kinds not listed above are immediates, and their value word is the result.
        default:
            return value;
    }
}

// Moves stepState from 0 or 1 to 2 while running and to 3 when Execute finishes. The finish is
// reported once: later calls return 0 unless kComplete is set. stepCount counts only the calls
// that left the node unfinished.
int AIScriptNode::Step() {
    if (flags & kComplete)
        return 1;
    if (stepState == 0 || stepState == 1)
        stepState = 2;
    else if (stepState > 2)
        return 0;
    if (Execute()) {
        stepState = 3;
        return 1;
    }
    ++stepCount;
    return 0;
}

namespace {

// Compares two operands and steers the owner's command index. With else index 5 and end index 8, a
// false result jumps to 5 and closes the node; a true result keeps it open until the index reaches
// 5, then jumps to 8 so the else commands are skipped.
class AINodeIf : public AIScriptNode {
  public:
    AINodeIf(AIThinkTask* o, const uint8_t* c) : AIScriptNode(o, c) {
        flags |= kNoWait;
        owner->PushIf(this);
    }
    int Execute() override {
        // With nested 'If' nodes only the innermost open one may act; the outer ones wait until it
        // has popped itself.
        if (owner->TopIf() != this)
            return 0;
        const uint32_t last = owner->TableCount();
        // Negative targets and those past the table become the table count, which lies just past
        // the last command. In a table of 10 commands, -1 and 12 both give 10.
        auto target = [last](int32_t v) {
            return v < 0 || static_cast<uint32_t>(v) > last ? last : static_cast<uint32_t>(v);
        };
        const int32_t elseIndex = GetOperand(3), endIndex = GetOperand(4);
        if (subState == 0) {
            const int32_t l = GetOperand(0), r = GetOperand(1);
            int result = 0;
            switch (GetOperand(2)) {
                case 0:
                    result = l == r;
                    break;
                case 1:
                    result = l != r;
                    break;
                case 2:
                    result = l <= r;
                    break;
                case 3:
                    result = l >= r;
                    break;
                // An unknown comparison number leaves the result 0 and takes the false path.
                default:
                    break;
            }
            YqPrintWarning("[SLG][AI] <unit = %d> 'If' left = %d, right = %d. result is %s.\n",
                           static_cast<int>(owner->GetOwnerId()), static_cast<int>(l),
                           static_cast<int>(r), result ? "TRUE" : "FALSE");
            if (!result) {
                owner->commandIndex = target(elseIndex == -1 ? endIndex : elseIndex);
                return done();
            }
            // Without an else branch there is nothing to skip after the true commands, so the node
            // can close at once.
            if (elseIndex == -1)
                return done();
            // The comparison is made once; later steps only watch the command index, even if the
            // compared variables change meanwhile.
            subState = 1;
        }
        if (owner->commandIndex >= static_cast<uint32_t>(elseIndex)) {
            owner->commandIndex = target(endIndex);
            return done();
        }
        return 0;
    }

  private:
    int done() {
        owner->PopIf(this);
        return 1;
    }
};

// Hands the call's operands to the owner, where operands of the argument kind read them: argument
// number 1 is arguments[0]. Entries beyond the operand count keep their earlier values.
class AINodeSubModule : public AIScriptNode {
  public:
    AINodeSubModule(AIThinkTask* o, const uint8_t* c) : AIScriptNode(o, c) {
        YqPrintWarning("[SLG][AI] <unit = %d> 'SubModule' call start.\n",
                       static_cast<int>(owner->GetOwnerId()));
    }
    int Execute() override {
        const uint32_t n = std::min<uint32_t>(OperandCount(), kAIScriptArguments);
        for (uint32_t i = 0; i < n; ++i)
            owner->arguments[i] = GetOperand(i);
        return 1;
    }
};

// Only logs the end of the call; the inherited Execute finishes it in its first step.
class AINodeSubModuleEnd : public AIScriptNode {
  public:
    AINodeSubModuleEnd(AIThinkTask* o, const uint8_t* c) : AIScriptNode(o, c) {
        YqPrintWarning("[SLG][AI] <unit = %d> 'SubModule' call end.\n",
                       static_cast<int>(owner->GetOwnerId()));
    }
};

// The calculation nodes, the flag nodes, the score nodes and the force nodes: one step.
class AINodeCalc : public AIScriptNode {
  public:
    AINodeCalc(AIThinkTask* o, const uint8_t* c) : AIScriptNode(o, c) { flags |= kNoWait; }
    int Execute() override {
        const int32_t a = GetOperand(0), b = GetOperand(1);
        int32_t* dest = nullptr;
        // Operand 0 serves twice: a is its evaluated value, d its raw variable number. For an add
        // with operand 0 as variable 3 and operand 1 as immediate 5, a is variables[3] and the sum
        // goes back into variables[3]. Codes without a destination ignore dest.
        const int32_t d = RawOperand(0);
        if (d >= 0 && d < kAIScriptVariables)
            dest = &owner->variables()[d];
        AIForceParams& f = owner->forceParams;
        switch (Code()) {
            case kAICodeCalcRandom:
                store(dest, static_cast<int32_t>(std::floor(SvRandFloat(static_cast<float>(b)))));
                break;
            case kAICodeCalcSet:
                store(dest, b);
                break;
            case kAICodeCalcAdd:
                // Adding as unsigned makes an overflow wrap, which is undefined for signed
                // integers: INT32_MAX + 1 gives INT32_MIN. Subtraction and multiplication do the
                // same.
                store(dest,
                      static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)));
                break;
            case kAICodeCalcSub:
                store(dest,
                      static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)));
                break;
            case kAICodeCalcMul:
                store(dest,
                      static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)));
                break;
            case kAICodeCalcDiv:
            case kAICodeCalcMod:
                // On a zero divisor the destination keeps its old value and the node still
                // finishes.
                if (b == 0) {
                    YqPrintWarning("[SLG][AI] error: At 'CalcDiv', Divided by Zero.\n");
                    break;
                }
                // The quotient is rounded down, while the remainder takes the sign of a: -7 and 2
                // give -4 and -1. Both pass through float, which holds every integer exactly only
                // up to 16777216.
                store(dest, toInt(Code() == kAICodeCalcDiv
                                      ? std::floor(static_cast<float>(a) / static_cast<float>(b))
                                      : std::fmod(static_cast<float>(a), static_cast<float>(b))));
                break;
            case kAICodeGetFlag: {
                ScriptValue v;
                ScriptGetFlag(&v, 1, b);
                // A flag that holds neither an integer nor a float reads as 0.
                store(dest, v.Kind() == ScriptValue::kInt || v.Kind() == ScriptValue::kFloat
                                ? v.GetInt()
                                : 0);
                break;
            }
            case kAICodeSetFlag:
                SetScriptFlag(1, a, ScriptValue::Int(b));
                break;
            case kAICodeScoreAdd:
                owner->score += a;
                break;
            case kAICodeScoreSub:
                owner->score -= a;
                break;
            case kAICodeSetForceMode:
                f.mode = a;
                break;
            case kAICodeSetForceActionCount:
                f.actionCount = a;
                break;
            case kAICodeApplyForceActionCount:
                f.applyActionCount = 1;
                break;
            case kAICodeSetForceScoreThreshold:
                f.scoreThreshold = a;
                break;
            default:
                break;
        }
        return 1;
    }

  private:
    static void store(int32_t* dest, int32_t v) {
        if (dest)
            *dest = v;
    }
    // A float result as an integer, saturated where it leaves the range.
    static int32_t toInt(float v) {
        // The negated test also catches NaN, for which every ordered comparison is false; v != v
        // then separates it and gives 0. Exactly -2147483648 also comes here and keeps its value
        // as INT32_MIN.
        if (!(v > -2147483648.0f))
            return v != v ? 0 : INT32_MIN;
        // The bound is 2^31 because float cannot hold INT32_MAX exactly; any value below it fits
        // the cast.
        if (v >= 2147483648.0f)
            return INT32_MAX;
        return static_cast<int32_t>(v);
    }
};

// Shared by three command codes, which Code() still tells apart. It changes no owner state and
// finishes in its first step.
class AINodeNoAction : public AIScriptNode {
  public:
    AINodeNoAction(AIThinkTask* o, const uint8_t* c) : AIScriptNode(o, c) {}
    int32_t extra = 0;
};

}  // namespace

// Creating a node can already act on the owner: an 'If' node pushes itself in its constructor.
// Create one only when its command is about to run.
AIScriptNode* AIScriptCreateNode(AIThinkTask* owner, const uint8_t* command) {
    const int32_t code = rdI32(command);
    switch (code) {
        case kAICodeIf:
            return new AINodeIf(owner, command);
        case kAICodeSubModule:
            return new AINodeSubModule(owner, command);
        case kAICodeSubModuleEnd:
            return new AINodeSubModuleEnd(owner, command);
        case kAICodeCalcRandom:
        case kAICodeCalcSet:
        case kAICodeCalcAdd:
        case kAICodeCalcSub:
        case kAICodeCalcMul:
        case kAICodeCalcDiv:
        case kAICodeCalcMod:
        case kAICodeGetFlag:
        case kAICodeSetFlag:
        case kAICodeScoreAdd:
        case kAICodeScoreSub:
        case kAICodeSetForceMode:
        case kAICodeSetForceActionCount:
        case kAICodeApplyForceActionCount:
        case kAICodeSetForceScoreThreshold:
            return new AINodeCalc(owner, command);
        case kAICodeNoAction:
        case kAICodeForceNoAction1:
        case kAICodeForceNoAction2:
            return new AINodeNoAction(owner, command);
        default:
            return AIScriptCreateActionNode(owner, command);
    }
}
