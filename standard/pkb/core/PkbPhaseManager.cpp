/*
 * Runs the game phases in a fixed table of slots. Step first updates the active phases, then
 * carries out the filed requests: it closes the old phase, has the installed factory make the new
 * one and opens it with its children. A request only marks a slot, so a phase that asks to be
 * replaced stays alive until its Update has returned. Slots refer to one another by index, and a
 * parent of 0 means none.
 */
#include "standard/pkb/core/PkbPhaseManager.h"

namespace {

// Child phases open recursively; a chain deeper than the slots could hold is refused.
constexpr int32_t kMaxDepth = PkbPhaseManager::kSlots;

}  // namespace

PkbPhaseManager::~PkbPhaseManager() {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        // Closing a parent also closes its children; when the loop reaches such a child later it
        // finds no phase and just resets the entry again.
        CloseSlot(slot);
    }
}

namespace {

PkbPhaseFactory g_phaseFactory = nullptr;

}  // namespace

void PkbPhaseManager::SetPhaseFactory(PkbPhaseFactory factory) {
    g_phaseFactory = factory;
}

PkbPhase* PkbPhaseManager::CreatePhase(int32_t kind) {
    return g_phaseFactory != nullptr ? g_phaseFactory(kind) : nullptr;
}

void PkbPhaseManager::Install() {
    PkbComponentRegistry::SetFactory(kId, []() -> PkbComponent* { return new PkbPhaseManager(); });
}

int32_t PkbPhaseManager::AllocSlot(int32_t lowest) {
    // Slot 0 is never handed out, which leaves 0 free to mean failure.
    for (int32_t slot = lowest > 1 ? lowest : 1; slot < kSlots; ++slot) {
        if (slots_[slot].inUse == 0) {
            slots_[slot].inUse = 1;
            return slot;
        }
    }
    return 0;
}

void PkbPhaseManager::RequestChange(int32_t slot, int32_t kind, int32_t parameter) {
    if (!ValidSlot(slot)) {
        return;
    }
    int32_t root = slot;
    for (int32_t hops = 0; slots_[root].parent != 0 && hops < kSlots; ++hops) {
        root = slots_[root].parent;
    }
    // A child opened along with its parent passes its request up to the topmost ancestor: from
    // slot 3 with parent 2, whose parent is 0, it lands in slot 2. A phase that Step opened itself
    // is replaced in its own slot. The hop limit ends the climb even if the parent links formed a
    // ring.
    PkbPhaseSlot& target = slots_[(slots_[slot].openedByStep == 0 && root != slot) ? root : slot];
    if (kind == 0 || kind == target.kind || target.requestedKind != 0) {
        return;
    }
    target.requestedKind = kind;
    target.requestParameter = parameter;
    // Being active lets the change pass pick the slot up, even one that has held no phase yet,
    // while changePending keeps the update pass away from it until then.
    target.active = 1;
    target.changePending = 1;
}

bool PkbPhaseManager::Step() {
    for (PkbPhaseSlot& s : slots_) {
        if (s.active != 0 && s.changePending == 0 && s.logicEnabled != 0 && s.phase != nullptr) {
            s.phase->Update();
        }
    }
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        PkbPhaseSlot& s = slots_[slot];
        if (s.active == 0 || s.requestedKind == 0) {
            continue;
        }
        // ClosePhase rather than CloseSlot, since resetting the whole entry would lose the
        // requested kind and its parameter, which are still needed below.
        ClosePhase(slot);
        s.phase = CreatePhase(s.requestedKind);
        if (s.phase == nullptr) {
            // No such kind: the request is dropped and the slot left empty.
            s.requestedKind = 0;
            s.changePending = 0;
            continue;
        }
        Open(slot, 0, 0);
        // Open clears these flags, so they are set after it. A request filed for this slot during
        // Enter or the first Update survives in requestedKind and is carried out by the next Step.
        s.active = 1;
        s.logicEnabled = 1;
        s.passesEnabled = 1;
        s.openedByStep = 1;
        s.changePending = 0;
    }
    for (const PkbPhaseSlot& s : slots_) {
        if (s.active != 0 && s.phase != nullptr) {
            return true;
        }
    }
    return false;
}

void PkbPhaseManager::Open(int32_t slot, int32_t parent, int32_t depth) {
    PkbPhaseSlot& s = slots_[slot];
    s.phase->Bind(parent, slot, GetRegistry(), s.requestParameter);
    s.parent = parent;
    s.previousKind = s.kind;
    s.kind = s.requestedKind;
    // Cleared before Enter runs; otherwise a request made by the new phase itself would be turned
    // away as the second one.
    s.requestedKind = 0;
    s.active = 0;
    s.changePending = 0;
    s.logicEnabled = 0;
    s.passesEnabled = 0;
    s.openedByStep = 0;
    const int32_t* childKinds = s.phase->GetChildKinds();
    // Children are opened first, so each has had its own Enter and first Update before the
    // parent's Enter. They are left inactive, and Step's update pass skips them.
    if (childKinds != nullptr && depth < kMaxDepth) {
        int32_t next = 0;
        for (int32_t i = 0; i < 5; ++i) {
            if (childKinds[i] == 0) {
                continue;
            }
            const int32_t child = AllocSlot(slot);
            if (child == 0) {
                break;
            }
            PkbPhaseSlot& c = slots_[child];
            c.requestedKind = childKinds[i];
            c.requestParameter = 0;
            c.phase = CreatePhase(childKinds[i]);
            if (c.phase == nullptr) {
                c = PkbPhaseSlot();
                continue;
            }
            Open(child, slot, depth + 1);
            s.children[next++] = child;
        }
    }
    PkbPhase* phase = s.phase;
    phase->Enter();
    phase->Update();
}

void PkbPhaseManager::ClosePhase(int32_t slot) {
    PkbPhaseSlot& s = slots_[slot];
    if (s.phase != nullptr) {
        PkbPhase* phase = s.phase;
        // Leave runs while the phase is still bound and in its slot, so it can reach the manager
        // and other components. The children are closed only after their parent is gone.
        phase->Leave();
        phase->Unbind();
        s.phase = nullptr;
        delete phase;
    }
    for (int32_t& child : s.children) {
        if (child != 0 && child != slot) {
            const int32_t c = child;
            // The link is cut before the child closes, so a nested close of this slot cannot
            // follow it a second time.
            child = 0;
            CloseSlot(c);
        }
    }
}

void PkbPhaseManager::CloseSlot(int32_t slot) {
    if (!ValidSlot(slot)) {
        return;
    }
    ClosePhase(slot);
    slots_[slot] = PkbPhaseSlot();
}

void PkbPhaseManager::FinishPhase(int32_t parent, int32_t slot) {
    if (!ValidSlot(slot)) {
        return;
    }
    PkbPhaseSlot& s = slots_[slot];
    // A phase without a parent is deleted here, so code inside it must not touch its members once
    // Finish returns.
    if (parent == 0) {
        ClosePhase(slot);
    } else if (ValidSlot(parent)) {
        PkbPhaseSlot& p = slots_[parent];
        p.active = 1;
        p.logicEnabled = 1;
        p.passesEnabled = 1;
        p.changePending = 0;
        s.requestParameter = 0;
    }
    // Only the flags are cleared. The kind stays in the entry, and a phase opened here later gets
    // it as its previous kind.
    s.active = 0;
    s.changePending = 0;
    s.logicEnabled = 0;
    s.passesEnabled = 0;
}

void PkbPhaseManager::RunFramePass(int32_t pass) {
    for (PkbPhaseSlot& s : slots_) {
        // A pending change is not tested, so a phase waiting to be replaced still receives its
        // frame passes.
        if (s.active == 0 || s.passesEnabled == 0 || s.phase == nullptr) {
            continue;
        }
        switch (pass) {
            case 1:
                s.phase->OnFrameUpdate();
                break;
            case 2:
                s.phase->OnPassSlot6();
                break;
            case 3:
                s.phase->OnPassOther();
                break;
            case 4:
                s.phase->OnPassSlot2();
                break;
            case 5:
                s.phase->OnPassSlot3();
                break;
            default:
                return;
        }
    }
}

int32_t PkbPhaseManager::GetPreviousKind(int32_t slot) const {
    return ValidSlot(slot) ? slots_[slot].previousKind : 0;
}

int32_t PkbPhaseManager::GetRequestedKind(int32_t slot) const {
    return ValidSlot(slot) ? slots_[slot].requestedKind : 0;
}

const PkbPhaseSlot* PkbPhaseManager::GetSlot(int32_t slot) const {
    return ValidSlot(slot) ? &slots_[slot] : nullptr;
}
