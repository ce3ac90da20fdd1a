/*
 * Executes one module as a resumable interpreter. Run first drives a called module's child handle
 * to its end and pushes the value it returns, then step decodes code words, has the registry build
 * each instruction and runs it, with arguments and results passing over the value stack. An
 * instruction that does not finish stays in current_ and is run again by the next Run. Create must
 * succeed before Run, because step uses the process without a null check.
 */
#include "tarn/script/vm/ScriptHandle.h"

#include <new>

#include "tarn/script/vm/ScriptChunk.h"
#include "tarn/script/vm/ScriptInstruction.h"
#include "tarn/script/vm/ScriptParamManager.h"
#include "tarn/script/vm/ScriptProcess.h"
#include "tarn/script/vm/ScriptSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

// Being noexcept, this makes a new expression yield null without running the constructor when
// allocation fails, so the null test in CallModule works.
void* ScriptHandle::operator new(size_t size) noexcept {
    return YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void ScriptHandle::operator delete(void* p) noexcept {
    if (p)
        YqFree(p);
}

ScriptHandle::ScriptHandle() : tag_(YqMakeTag("BASE")) {}

// Deleting the child takes down the whole chain of called modules below it. The current
// instruction is deleted here only when it is not cached, since the loop over the cache would
// otherwise free it twice.
ScriptHandle::~ScriptHandle() {
    delete child_;
    if (current_ && !(current_->Flags() & kScriptInstCached))
        delete current_;
    for (int i = 0; i < cacheCount_; ++i)
        delete cache_[i].instruction;
    delete[] temp_;
    YqWriteTag(&tag_, kYqTagDead);
}

// Temp flags are allocated before any check, so a failed handle may hold them too; the destructor
// frees them. If that allocation fails the count stays 0, and later temp accesses are logged as
// invalid.
int ScriptHandle::Create(int32_t binaryId, const char* moduleName, ScriptProcess* process) {
    ScriptParamManager* params = GetScriptParamManager();
    const int32_t count = params ? params->GetFlagCount(ScriptParamManager::kTemp) : 32;
    if (count > 0 && !temp_) {
        temp_ = new (std::nothrow) ScriptValue[count];
        tempCount_ = temp_ ? count : 0;
    }
    auto fail = [this] {
        state_ |= kFailed;
        return 0;
    };
    if (!process) {
        YqPrintError("script:ptr invalid");
        return fail();
    }
    process_ = process;
    if (!moduleName) {
        YqPrintError("script:module name invalid");
        return fail();
    }
    ScriptSystem* system = GetScriptSystem();
    if (!system || !system->GetBinaryData(binaryId)) {
        YqPrintError("script:bad script data.");
        return fail();
    }
    const int32_t module = system->GetBinaryManager()->FindModule(binaryId, moduleName);
    if (module < 0) {
        YqPrintError("script:module\"%s\" not found.", moduleName);
        return fail();
    }
    binaryId_ = binaryId;
    moduleIndex_ = module;
    // The length comes back in 16-bit words, the same unit as position_, and is the limit ReadWord
    // checks against.
    code_ = system->GetBinaryManager()->GetModuleCode(binaryId, module, &codeWords_);
    position_ = 0;
    state_ |= kConstructed;
    return 1;
}

// Temp flags live in this handle, result flags in the process, and kinds 0 to 6 otherwise go to
// the shared accessor. A bad kind or index is logged and reads as integer 0, so the script carries
// on.
ScriptValue ScriptHandle::GetFlag(int32_t kind, int32_t index) const {
    if (kind == ScriptParamManager::kTemp) {
        if (index < 0 || index >= tempCount_) {
            YqPrintError("Temp flag %d:invalid", index);
            return ScriptValue::Int(0);
        }
        return temp_[index];
    }
    if (kind == ScriptParamManager::kResult) {
        if (!process_ || index < 0 || index >= process_->resultCount) {
            YqPrintError("Result flag %d:invalid", index);
            return ScriptValue::Int(0);
        }
        return process_->result[index];
    }
    if (kind < 0 || kind > 6) {
        YqPrintError("script:illigal flag type");
        return ScriptValue::Int(0);
    }
    return GetScriptFlag(kind, index);
}

// Routes kinds as GetFlag does; a write with a bad temp or result index, or a bad kind, is logged
// and dropped.
void ScriptHandle::SetFlag(int32_t kind, int32_t index, const ScriptValue& value) {
    if (kind == ScriptParamManager::kTemp) {
        if (index < 0 || index >= tempCount_) {
            YqPrintError("Temp flag %d:invalid", index);
            return;
        }
        temp_[index] = value;
        return;
    }
    if (kind == ScriptParamManager::kResult) {
        if (!process_ || index < 0 || index >= process_->resultCount) {
            YqPrintError("Result flag %d:invalid", index);
            return;
        }
        process_->result[index] = value;
        return;
    }
    if (kind < 0 || kind > 6) {
        YqPrintError("script:illigal flag type");
        return;
    }
    SetScriptFlag(kind, index, value);
}

// The new handle shares this one's binary and process. The old child is replaced only after Create
// succeeds, so a failed call leaves child_ unchanged.
ScriptHandle* ScriptHandle::CallModule(const char* moduleName) {
    ScriptHandle* h = new ScriptHandle;
    if (!h) {
        YqPrintError("script:fail alloc");
        return nullptr;
    }
    if (!h->Create(binaryId_, moduleName, process_)) {
        delete h;
        return nullptr;
    }
    // A called module starts with its temp flags at integer 0 and sees nothing of the caller's.
    for (int32_t i = 0; i < h->tempCount_; ++i)
        h->temp_[i].SetInt(0);
    delete child_;
    child_ = h;
    return h;
}

// Keeps depth_ between 0 and 63, so the write is always in bounds. The 64th value lands in slot
// 63, then the overflow is logged and the depth restarts at 0.
void ScriptHandle::Push(const ScriptValue& value) {
    stack_[depth_] = value;
    if (++depth_ >= kStackSize) {
        YqPrintError("script: Stack Overflow");
        depth_ = 0;
    }
}

// On an empty stack the depth wraps to 63 and the value in slot 63 is returned, whatever it holds.
ScriptValue ScriptHandle::Pop() {
    if (depth_ <= 0) {
        YqPrintError("script: Stack Under Flow");
        depth_ = kStackSize - 1;
        return stack_[depth_];
    }
    return stack_[--depth_];
}

// Return positions have a stack of their own, so values a script pushes cannot disturb them; its
// limits work as in Push.
void ScriptHandle::PushCall(uint32_t position) {
    callStack_[callDepth_] = position;
    if (++callDepth_ >= kStackSize) {
        YqPrintError("script: Stack Overflow");
        callDepth_ = 0;
    }
}

uint32_t ScriptHandle::PopCall() {
    if (callDepth_ <= 0) {
        YqPrintError("script: Stack Under Flow");
        callDepth_ = kStackSize - 1;
        return callStack_[callDepth_];
    }
    return callStack_[--callDepth_];
}

bool ScriptHandle::ReadWord(uint16_t* word) {
    // Positions count words, not bytes: position 5 is read from byte offset 10. Running off the
    // end ends the handle.
    if (position_ >= codeWords_) {
        YqPrintError("script:code out of module");
        state_ |= kEnded;
        return false;
    }
    *word = ScriptReadU16(code_ + 2 * size_t(position_));
    ++position_;
    return true;
}

// Tests only that the label exists; unlike JumpToLabel it does not compare the position with the
// code length.
bool ScriptHandle::HasLabel(int32_t label) const {
    ScriptSystem* system = GetScriptSystem();
    return system &&
           system->GetBinaryManager()->GetLabelPosition(binaryId_, moduleIndex_, label) >= 0;
}

bool ScriptHandle::JumpToLabel(int32_t label) {
    ScriptSystem* system = GetScriptSystem();
    const int32_t pos =
        system ? system->GetBinaryManager()->GetLabelPosition(binaryId_, moduleIndex_, label) : -1;
    if (pos < 0)
        return false;
    // Returns true although no jump was made, so the caller can tell this case from a missing
    // label; the handle has ended.
    if (uint32_t(pos) >= codeWords_) {
        YqPrintError("script:label %d out of module", label);
        state_ |= kEnded;
        return true;
    }
    position_ = uint32_t(pos);
    return true;
}

ScriptInstruction* ScriptHandle::FindCachedInstruction(int32_t registrationId) const {
    for (int i = 0; i < cacheCount_; ++i)
        if (cache_[i].registrationId == registrationId)
            return cache_[i].instruction;
    return nullptr;
}

// On true the handle owns the instance until its destructor. On false the caller must leave it
// unmarked as cached, so that step deletes it after use.
bool ScriptHandle::CacheInstruction(int32_t registrationId, ScriptInstruction* instruction) {
    if (cacheCount_ >= kCacheSize)
        return false;
    cache_[cacheCount_++] = {registrationId, instruction};
    return true;
}

bool ScriptHandle::tracing() const {
    return process_ && process_->Tracing();
}

void ScriptHandle::step(int depth) {
    ScriptSystem* system = GetScriptSystem();
    if (!system)
        return;
    for (;;) {
        // A current instruction left from an earlier frame skips decoding: its arguments are
        // already popped.
        if (!current_) {
            // Asked before a word is read, so when it refuses, position_ still points at the next
            // instruction.
            if (!system->TakeInstruction())
                return;
            uint16_t word;
            if (!ReadWord(&word))
                return;
            uint16_t id = word;
            uint32_t operand = 0;
            // With the top bit set, the high four bits are the id and the low twelve the operand:
            // 0x9005 gives id 0x9000 and operand 5.
            if (word & 0x8000) {
                id = word & 0xF000;
                operand = word & 0x0FFF;
            }
            ScriptInstruction* inst = system->GetRegistry().Lookup(id, this, true);
            if (!inst) {
                YqPrintError("script:instruction'%d' invalid", id);
                continue;
            }
            // Must follow Lookup, whose SetUp clears the operand.
            inst->SetOperand(operand);
            current_ = inst;
            if (tracing())
                inst->TraceCall(depth, 0);
        }
        ScriptInstruction* inst = current_;
        const bool hadChild = child_ != nullptr;
        // While the process is suspended, rows with the skip flag finish with -1 without their
        // handler running.
        if ((process_->state & ScriptProcess::kSuspended) &&
            (inst->Flags() & kScriptRowSkipSuspended))
            inst->FinishInt(-1);
        else
            inst->Run();
        if (inst->Flags() & kScriptInstEnd)
            state_ |= kEnded;
        if (!inst->Finished())
            return;
        // An instruction that has just started a child pushes nothing, because Run pushes the
        // child's return value in its place.
        if (hadChild || !child_) {
            if (tracing())
                inst->TraceResult();
            if (!(inst->Flags() & kScriptRowNoPush))
                Push(inst->Result());
        }
        // Read before the instance can be deleted below.
        const bool yield = (inst->Flags() & kScriptInstYield) != 0;
        inst->OnFinish();
        if (!(inst->Flags() & kScriptInstCached))
            delete inst;
        current_ = nullptr;
        if (child_ || IsEnded() || yield)
            return;
    }
}

// One call may both finish a child and continue the caller: once the child has ended, its value is
// pushed and the caller steps on in the same frame.
void ScriptHandle::Run(int depth) {
    runDepth_ = depth;
    for (;;) {
        if (child_) {
            if (!child_->IsEnded())
                child_->Run(depth + 1);
            if (!child_->IsEnded())
                return;
            Push(child_->returnValue_);
            if (tracing()) {
                WjString line;
                line.Format(" = %s\n", child_->returnValue_.Format().Text());
                if (ScriptSystem* system = GetScriptSystem())
                    system->Print(line.Text());
            }
            delete child_;
            child_ = nullptr;
        }
        if (IsEnded())
            break;
        step(depth);
        if (!child_ || IsEnded())
            break;
        // A module called by this step starts in the same frame.
        if (GetScriptSystem() && !GetScriptSystem()->TakeInstruction())
            return;
    }
    // The top of the stack becomes the return value. Another Run on an ended handle would pop
    // again, so a caller should test IsEnded first, as is done for the child above.
    if (IsEnded())
        returnValue_ = Pop();
}
