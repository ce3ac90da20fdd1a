/*
 * Finds the instruction set that handles an id and prepares an instance for the calling handle.
 * Register owns each set from then on and hashes its rows into per-entry buckets; FindRow and
 * Lookup scan the entries in registration order, so the earliest set that accepts the id and has a
 * row for it wins. Registration id 0 marks a removed entry.
 */
#include "tarn/script/vm/ScriptInstructionRegistry.h"

#include <cstring>
#include <new>

#include "tarn/script/vm/ScriptHandle.h"
#include "tarn/yq/YqLog.h"

// If this allocation fails the capacity is 0, and the first Register tries again through its
// growth path.
ScriptInstructionRegistry::ScriptInstructionRegistry() {
    entries_ = new (std::nothrow) Entry[8];
    capacity_ = entries_ ? 8 : 0;
}

ScriptInstructionRegistry::~ScriptInstructionRegistry() {
    for (int32_t i = 0; i < count_; ++i)
        delete entries_[i].set;
    delete[] entries_;
}

// Takes ownership of the set even on failure: it is deleted when the array cannot grow, and 0 is
// returned.
int32_t ScriptInstructionRegistry::Register(ScriptInstructionSet* set, uint16_t low, uint16_t high,
                                            int inside) {
    if (!set)
        return 0;
    ScriptInstructionRow* table = set->GetTable();
    if (count_ == capacity_) {
        Entry* grown = new (std::nothrow) Entry[capacity_ + 4];
        if (!grown) {
            YqPrintError("script:fail alloc");
            delete set;
            return 0;
        }
        for (int32_t i = 0; i < count_; ++i)
            grown[i] = entries_[i];
        delete[] entries_;
        entries_ = grown;
        capacity_ += 4;
    }
    Entry& e = entries_[count_];
    std::memset(e.buckets, 0, sizeof e.buckets);
    uint16_t firstId = kScriptRowEnd, lastId = kScriptRowEnd;
    for (ScriptInstructionRow* row = table; row && row->id != kScriptRowEnd; ++row) {
        if (row == table)
            firstId = row->id;
        lastId = row->id;
        const int b = bucketOf(row->id);
        // Rows are put at the head of their chain, so of two rows with one id the later is found
        // first.
        row->link = e.buckets[b];
        e.buckets[b] = row;
    }
    // kScriptRowEnd as a bound means the id of the table's first or last row.
    e.low = low == kScriptRowEnd ? firstId : low;
    e.high = high == kScriptRowEnd ? lastId : high;
    // Nonzero accepts ids within the range, zero those outside it: low 256, high 32766 and zero
    // accept 96 but not 300.
    e.inside = inside;
    e.registrationId = nextId_++;
    e.set = set;
    ++count_;
    return e.registrationId;
}

void ScriptInstructionRegistry::Unregister(int32_t registrationId) {
    // Removed entries hold 0, so without this test 0 would match one of them.
    if (registrationId == 0)
        return;
    for (int32_t i = 0; i < count_; ++i) {
        Entry& e = entries_[i];
        if (e.registrationId == registrationId) {
            e.registrationId = 0;
            delete e.set;
            // The slot stays in the array and is skipped by searches; the null keeps the
            // destructor from deleting the set twice.
            e.set = nullptr;
            return;
        }
    }
}

// Writes registrationId only when a row is found; the pointer may be null.
const ScriptInstructionRow* ScriptInstructionRegistry::FindRow(uint16_t id,
                                                               int32_t* registrationId) const {
    for (int32_t i = 0; i < count_; ++i) {
        const Entry& e = entries_[i];
        if (e.registrationId == 0)
            continue;
        const bool in = id >= e.low && id <= e.high;
        if (e.inside ? !in : in)
            continue;
        for (const ScriptInstructionRow* row = e.buckets[bucketOf(id)]; row; row = row->link) {
            if (row->id == id) {
                if (registrationId)
                    *registrationId = e.registrationId;
                return row;
            }
        }
    }
    return nullptr;
}

// Arguments are popped only once a row and an instance are at hand, so a failed lookup leaves the
// handle's stack untouched.
ScriptInstruction* ScriptInstructionRegistry::Lookup(uint16_t id, ScriptHandle* handle,
                                                     bool popArguments) {
    for (int32_t i = 0; i < count_; ++i) {
        Entry& e = entries_[i];
        if (e.registrationId == 0)
            continue;
        const bool in = id >= e.low && id <= e.high;
        if (e.inside ? !in : in)
            continue;
        const ScriptInstructionRow* row = e.buckets[bucketOf(id)];
        while (row && row->id != id)
            row = row->link;
        // An accepting range without the id is no failure; later sets are still tried.
        if (!row)
            continue;
        bool cached = true;
        ScriptInstruction* inst = handle->FindCachedInstruction(e.registrationId);
        if (!inst) {
            inst = e.set->CreateInstruction();
            if (!inst) {
                YqPrintError("script:fail alloc");
                return nullptr;
            }
            // False when the handle's cache is full; SetUp then leaves the cached bit clear and
            // step deletes the instance after use.
            cached = handle->CacheInstruction(e.registrationId, inst);
        }
        inst->SetUp(*row, handle, cached, popArguments);
        // Runs after SetUp, so an override sees the new arguments and its changes are not reset;
        // the operand is not yet set.
        inst->InitData();
        return inst;
    }
    YqPrintError("script:instruction'%d' not found", id);
    return nullptr;
}
