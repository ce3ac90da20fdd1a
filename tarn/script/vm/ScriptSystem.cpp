/*
 * Keeps script processes in a doubly linked list, runs the scheduled ones on each Update, and
 * passes binary and instruction-set calls on to its binary manager and registry. CreateProcess
 * appends a process and gives it a main handle; Update runs processes through RunProcess, then
 * deletes the finished ones. Parent pointers lie over the list, so suspending, resuming or
 * deleting a process reaches its descendants too. The first system constructed is the one
 * GetScriptSystem returns, until its destructor clears the pointer.
 */
#include "tarn/script/vm/ScriptSystem.h"

#include <cstring>

#include "tarn/script/vm/ScriptBuiltinSet.h"
#include "tarn/script/vm/ScriptHandle.h"
#include "tarn/script/vm/ScriptParamManager.h"
#include "tarn/script/vm/ScriptProcess.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

ScriptSystem* g_system = nullptr;

void clearWorkFlags() {
    ScriptParamManager* params = GetScriptParamManager();
    if (!params)
        return;
    const int32_t n = params->GetFlagCount(ScriptParamManager::kWork);
    for (int32_t i = 0; i < n; ++i)
        params->SetFlag(ScriptParamManager::kWork, i, ScriptValue::Int(0));
}

}  // namespace

ScriptSystem* GetScriptSystem() {
    return g_system;
}

ScriptSystem::ScriptSystem(Task* parent) : Task(parent) {
    SetTag(YqMakeTag("SCSY"));
    // A second system made while the first lives keeps its own processes, but GetScriptSystem goes
    // on returning the first.
    if (!g_system)
        g_system = this;
    // Done in the constructor, before another set can be registered, so the built-in set holds
    // registration 1.
    registry_.Register(new ScriptBuiltinSet, 256, 32766, 0);
    binaries_ = new ScriptBinaryManager(this);
    ClearFlags(kSkipPhase1);
    clearWorkFlags();
}

ScriptSystem::~ScriptSystem() {
    // Each call removes at least first_ itself, so the loop ends with an empty list. It comes
    // before the Kill below, so processes go while the binary manager is still there.
    while (first_)
        deleteWithDescendants(first_);
    if (binaries_)
        binaries_->Kill();
    clearWorkFlags();
    if (g_system == this)
        g_system = nullptr;
}

int32_t ScriptSystem::LoadBinary(const void* chunk, int32_t id, const char* name) {
    if (!binaries_)
        return 0;
    const int32_t result = binaries_->LoadBinary(chunk, id, name);
    if (result)
        if (ScriptParamManager* params = GetScriptParamManager())
            params->AddMessageMark(result);
    return result;
}

void ScriptSystem::UnloadBinary(int32_t id) {
    if (binaries_)
        binaries_->UnloadBinary(id);
}

const uint8_t* ScriptSystem::GetBinaryData(int32_t id) const {
    return binaries_ ? binaries_->GetBinaryData(id) : nullptr;
}

const char* ScriptSystem::GetBinaryName(int32_t id) const {
    return binaries_ ? binaries_->GetBinaryName(id) : "";
}

uint32_t ScriptSystem::GetBinaryStamp(int32_t id) const {
    return binaries_ ? binaries_->GetBinaryStamp(id) : 0;
}

// The "" here covers a missing manager only. An index past the strings of a loaded binary still
// gives null, so callers have to expect both.
const char* ScriptSystem::GetBinaryString(int32_t binaryId, int32_t index) const {
    return binaries_ ? binaries_->GetBinaryString(binaryId, index) : "";
}

int32_t ScriptSystem::RegisterInstructionSet(ScriptInstructionSet* set) {
    return registry_.Register(set, 0x7FFF, 0x7FFF, 1);
}

void ScriptSystem::UnregisterInstructionSet(int32_t registrationId) {
    registry_.Unregister(registrationId);
}

ScriptProcess* ScriptSystem::FindProcess(int32_t id) const {
    for (ScriptProcess* p = first_; p; p = p->next)
        if (p->id == id)
            return p;
    return nullptr;
}

// Returns the new id, or 0 when no process was made. A handle that cannot be created still leaves
// a linked process with a real id, marked kFailed and without kConstructed, which RunProcess does
// not execute. A parentId that matches no process is treated like 0.
int32_t ScriptSystem::CreateProcess(int32_t binaryId, const char* moduleName, int autoDelete,
                                    int32_t parentId) {
    if (!moduleName) {
        YqPrintError("script:module name invalid");
        return 0;
    }
    ScriptProcess* parent = parentId ? FindProcess(parentId) : nullptr;
    ScriptParamManager* params = GetScriptParamManager();
    ScriptProcess* p =
        new ScriptProcess(params ? params->GetFlagCount(ScriptParamManager::kResult) : 16);
    if (!p) {
        YqPrintError("script:fail alloc");
        return 0;
    }
    // The first id from the next one that no living process has; ids count as unsigned words
    // and skip 0, so after -1 the count goes on at 1.
    uint32_t id = uint32_t(nextId_) ? uint32_t(nextId_) : 1u;
    while (FindProcess(int32_t(id)))
        id = id + 1 ? id + 1 : 1u;
    // Starting the next search behind this id keeps the id of a deleted process from being given
    // out again until the count has gone all the way round.
    nextId_ = int32_t(id + 1 ? id + 1 : 1u);
    p->id = int32_t(id);
    p->mainHandle = new ScriptHandle;
    if (!p->mainHandle || !p->mainHandle->Create(binaryId, moduleName, p)) {
        if (!p->mainHandle)
            YqPrintError("script:fail alloc");
        YqPrintError("script:fail create handle");
        delete p->mainHandle;
        p->mainHandle = nullptr;
        p->Set(ScriptProcess::kFailed);
    } else {
        p->Set(ScriptProcess::kConstructed);
    }
    if (parent) {
        // A child made while its parent is suspended starts suspended, since SuspendProcess marks
        // just the processes that exist when it is called.
        p->state |= parent->state & (ScriptProcess::kScheduled | ScriptProcess::kSuspended);
    } else {
        p->Set(ScriptProcess::kScheduled);
    }
    if (autoDelete)
        p->Set(ScriptProcess::kAutoDelete);
    p->parent = parent;
    // Appended last, so a parent comes before its children in the list. Until here FindProcess
    // does not see the process, not even while Create runs.
    p->prev = last_;
    if (last_)
        last_->next = p;
    else
        first_ = p;
    last_ = p;
    return int32_t(id);
}

void ScriptSystem::unlink(ScriptProcess* p) {
    if (p->prev)
        p->prev->next = p->next;
    else
        first_ = p->next;
    if (p->next)
        p->next->prev = p->prev;
    else
        last_ = p->prev;
    p->prev = p->next = nullptr;
}

// Works depth first: with A the parent of B and B the parent of C, deleting A frees C, then B,
// then A, so no process is left pointing to a deleted parent.
void ScriptSystem::deleteWithDescendants(ScriptProcess* p) {
    for (ScriptProcess* c = first_; c;) {
        if (c->parent == p) {
            deleteWithDescendants(c);
            c = first_;  // the list changed: walk it again
        } else {
            c = c->next;
        }
    }
    unlink(p);
    delete p;
}

void ScriptSystem::DeleteProcess(int32_t id) {
    if (ScriptProcess* p = FindProcess(id))
        deleteWithDescendants(p);
}

// With a budget of 3 the first three calls return true and the fourth false, leaving spent_ at 3.
bool ScriptSystem::TakeInstruction() {
    if (budget_ == 0)
        return true;
    if (spent_ >= budget_)
        return false;
    ++spent_;
    return true;
}

void ScriptSystem::RunProcess(ScriptProcess* p) {
    if (!p || !(p->state & ScriptProcess::kRunnable))
        return;
    // The count starts afresh for each process run, so one that uses up its budget takes nothing
    // from the next.
    spent_ = 0;
    ++p->frameCounter;
    if (!(p->state & ScriptProcess::kConstructed) || (p->state & ScriptProcess::kEnded))
        return;
    if (p->mainHandle && !p->mainHandle->IsEnded())
        p->mainHandle->Run(0);
    // Checked in the same call that ran the handle, so a script that finishes now has its return
    // value set at once.
    if (!p->mainHandle || p->mainHandle->IsEnded()) {
        p->Set(ScriptProcess::kEnded);
        if (p->mainHandle)
            p->returnValue = p->mainHandle->GetReturnValue();
    }
}

bool ScriptSystem::descends(const ScriptProcess* p, const ScriptProcess* ancestor) {
    for (const ScriptProcess* q = p->parent; q; q = q->parent)
        if (q == ancestor)
            return true;
    return false;
}

void ScriptSystem::SuspendProcess(ScriptProcess* process) {
    if (!process)
        return;
    process->Set(ScriptProcess::kSuspended);
    // Starting behind the process is enough, because CreateProcess puts descendants later in the
    // list.
    for (ScriptProcess* p = process->next; p; p = p->next)
        if (descends(p, process))
            p->Set(ScriptProcess::kSuspended);
}

void ScriptSystem::ResumeProcess(ScriptProcess* process) {
    if (!process)
        return;
    // The bit is cleared whoever set it, so a child suspended by a call of its own is resumed with
    // its ancestor.
    process->Clear(ScriptProcess::kSuspended);
    for (ScriptProcess* p = process->next; p; p = p->next)
        if (descends(p, process))
            p->Clear(ScriptProcess::kSuspended);
}

ScriptHandle* ScriptSystem::GetInnermostHandle(ScriptProcess* process) const {
    ScriptHandle* h = process ? process->mainHandle : nullptr;
    while (h && h->GetChild())
        h = h->GetChild();
    return h;
}

void ScriptSystem::Print(const char* text) {
    if (!text)
        return;
    if (std::strchr(text, 0x07))
        YqPrintError("[\\a:0x07] is included in the message.");
    // A hook replaces the log output. Without one the text goes through "%s", so a percent sign in
    // a message is not taken for a format.
    if (printHook_)
        printHook_(text);
    else
        YqPrintf("%s", text);
}

// An ended parent is kept while a child still runs or lacks kAutoDelete, checked down the whole
// tree, because deleteWithDescendants would take that child with it.
bool ScriptSystem::deletable(const ScriptProcess* p) const {
    if (!(p->state & ScriptProcess::kEnded) || !(p->state & ScriptProcess::kAutoDelete))
        return false;
    for (const ScriptProcess* c = first_; c; c = c->next)
        if (c->parent == p && !deletable(c))
            return false;
    return true;
}

void ScriptSystem::Update() {
    // p->next is read after RunProcess, so a scheduled process created by a running script is
    // reached in this same pass.
    for (ScriptProcess* p = first_; p; p = p->next)
        if (p->state & ScriptProcess::kScheduled)
            RunProcess(p);
    // The search starts again from first_ after each deletion, since one deletion can take several
    // nodes out of the list.
    for (;;) {
        ScriptProcess* found = nullptr;
        for (ScriptProcess* p = first_; p && !found; p = p->next)
            if (deletable(p))
                found = p;
        if (!found)
            break;
        deleteWithDescendants(found);
    }
}
