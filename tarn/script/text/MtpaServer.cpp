/*
 * Loads the text packs and answers text ids from them. EnableType() asks the resource server for a
 * pack and rewinds the load state; Phase1Begin() then waits for the files and builds a table over
 * each one. GetText() finds the pack type by the id's range and looks in that type's table, and
 * FormatText() runs the result through MtpaFormat(). The static lookups reach the packs through
 * g_instance, so they give no text before the server exists or while a pack is still loading.
 */
#include "tarn/script/text/MtpaServer.h"

#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/layers/WjMtpaTable.h"
#include "tarn/sv/layers/WjString.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr const char* kDirectory = "./data/resource/mtpa";

MtpaServer* g_instance = nullptr;

KdProcessEntry g_entry("MtpaServer", &MtpaServer::Create);

// The first try's buffer; longer results go through heap buffers from twice its size.
constexpr size_t kFirstBuffer = 512;

// Clears the instance pointer at the program's end, whatever became of the process.
struct InstanceGuard {
    ~InstanceGuard() { g_instance = nullptr; }
} g_guard;

bool validType(int32_t type) {
    return type >= 0 && type < kMtpaTypeCount;
}

}  // namespace

// A row's place is its type number and also its index in slots_, so the two must stay in step. A
// numbered row puts the number into its file name: 12 gives "mtpa_ev00012.mtp". The ranges do not
// overlap, so the order of rows does not affect a search.
const MtpaPackType kMtpaPackTypes[kMtpaTypeCount] = {
    {kDirectory, "mtpa_ev%05d.mtp", 1, 0, 1, 100000000, 700999999},
    {kDirectory, "mtpa_academy.mtp", 0, 0, 0, 701000000, 701999999},
    {kDirectory, "mtpa_advertise.mtp", 0, 0, 0, 702000000, 702999999},
    {kDirectory, "mtpa_slg.mtp", 0, 0, 0, 703000000, 703999999},
    {kDirectory, "mtpa_game.mtp", 0, 1, 0, 704000000, 704999999},
    {kDirectory, "mtpa_slg_ev.mtp", 0, 0, 1, 800000000, 899999999},
    {kDirectory, "mtpa_ev%05d.mtp", 1, 0, 1, 900000000, 999999999},
    {kDirectory, "mtpa_trial.mtp", 0, 1, 0, 705000000, 705999999},
};

namespace {

// Says only that the server exists; a given pack may still be loading.
bool textAvailable() {
    return MtpaServer::GetInstance() != nullptr;
}

// The interface's formatted texts: its values taken over as the formatter's, at most eight.
void formatText(WjString* out, uint32_t id, const IfTextArg* args, size_t count) {
    constexpr size_t kMost = 8;
    // MtpaArg has no default constructor, hence the eight zeros. Arguments past the eighth are
    // dropped, and a conversion that asks for one prints nothing.
    MtpaArg values[kMost] = {0, 0, 0, 0, 0, 0, 0, 0};
    const size_t n = count < kMost ? count : kMost;
    for (size_t i = 0; i < n; ++i)
        values[i] = args[i].kind == IfTextArg::kText ? MtpaArg(args[i].s) : MtpaArg(args[i].i);
    MtpaServer::FormatText(out, id, values, n);
}

const IfTextSource kTextSource = {&textAvailable, &MtpaServer::GetText, &formatText};

}  // namespace

void MtpaServerLink() {
    (void)&g_entry;
    // Lets the interface code fetch texts through these function pointers; the table is static, so
    // its address stays valid.
    IfSetTextSource(&kTextSource);
}

Task* MtpaServer::Create(Task* parent, const char*, int32_t first, int32_t second) {
    return new MtpaServer(parent, first, second);
}

MtpaServer* MtpaServer::GetInstance() {
    return g_instance;
}

MtpaServer::MtpaServer(Task* parent, int32_t, int32_t) : Task(parent) {
    SetTag(YqMakeTag("MTSV"));
    g_instance = this;
    // Must come before the loop: EnableType() sets the state to 0, and a later 3 would make
    // Phase1Begin() skip the loading.
    loadState_ = 3;
    bool resident = false;
    for (int32_t t = 0; t < kMtpaTypeCount; ++t) {
        slots_[t] = MtpaSlot{};
        if (kMtpaPackTypes[t].resident) {
            EnableType(t, 0);
            resident = true;
        }
    }
    // With no resident pack there is nothing to wait for; otherwise Phase1Begin() sets the ready
    // status.
    if (!resident)
        SetStatus(GetStatus() | kStatusReady);
}

// Calls ReleaseSlot() directly, because DisableType() refuses the resident packs.
MtpaServer::~MtpaServer() {
    for (int32_t t = 0; t < kMtpaTypeCount; ++t)
        if (slots_[t].resource || slots_[t].table)
            ReleaseSlot(t);
    if (g_instance == this)
        g_instance = nullptr;
}

int MtpaServer::EnableType(int32_t type, int32_t number) {
    if (!validType(type))
        return 0;
    MtpaSlot& slot = slots_[type];
    // The same type with another number passes this test, and the pack it held is given up for the
    // new one.
    if (slot.resource && slot.number == number) {
        YqPrintTagged(TagWord(), "type=%d is already enable.", type);
        return 0;
    }
    if (slot.resource)
        DisableType(type);
    const MtpaPackType& row = kMtpaPackTypes[type];
    WjString name;
    if (row.numbered)
        name.Format(row.fileName, number);
    else
        name.Set(row.fileName);
    slot.number = number;
    slot.resource = RcsvCreateResource(kRcsvTypePackage, row.directory, name.Text());
    if (slot.resource)
        RcsvEnableResource(slot.resource);
    // State 0, the cleared skip flag and the busy status together make Phase1Begin() start over,
    // even after an earlier load had finished.
    loadState_ = 0;
    ClearFlags(kSkipPhase1);
    SetStatus(GetStatus() | kStatusBusy);
    YqPrintTagged(TagWord(), "type=%d is set ready.", type);
    return 1;
}

int MtpaServer::DisableType(int32_t type) {
    if (!validType(type) || kMtpaPackTypes[type].resident || !slots_[type].resource) {
        YqPrintTagged(TagWord(), "type=%d is ignored disable request.", type);
        return 0;
    }
    ReleaseSlot(type);
    return 1;
}

// Releases without asking whether the type is resident; that check belongs to DisableType().
void MtpaServer::ReleaseSlot(int32_t type) {
    MtpaSlot& slot = slots_[type];
    if (slot.resource)
        if (ResourceServer* rs = ResourceServer::GetInstance())
            rs->DestroyResource(slot.resource);
    delete slot.table;
    // Clears the freed pointers and the number, so a later sweep by the destructor passes over
    // this slot.
    slot = MtpaSlot{};
    YqPrintTagged(TagWord(), "type=%d is set disable.", type);
}

bool MtpaServer::IsTypeEnabled(int32_t type) const {
    // Tests the table and not the resource, so a pack that is still loading does not count as
    // enabled.
    return validType(type) && slots_[type].table;
}

// A small state machine: 0 waits for the files, 1 builds the tables, 2 clears the busy status and
// 3 is idle. The states follow on within one call, and only a pack that is still being enabled
// makes it return early, to try again on the next call.
void MtpaServer::Phase1Begin() {
    ResourceServer* rs = ResourceServer::GetInstance();
    if (loadState_ == 0) {
        for (int32_t t = 0; t < kMtpaTypeCount; ++t) {
            if (!slots_[t].resource)
                continue;
            const int32_t status = rs ? rs->GetResourceStatus(slots_[t].resource) : 1;
            // A failed pack is reported and passed over, so it does not hold up the others.
            if (status == kRcsvStatusFailed)
                YqPrintf("[%s]!failed! type=%d is resource error\n", "Pre", t);
            else if (status == kRcsvStatusEnabling)
                return;
        }
        loadState_ = 1;
    }
    if (loadState_ == 1) {
        for (int32_t t = 0; t < kMtpaTypeCount; ++t) {
            MtpaSlot& slot = slots_[t];
            // Slots that already have both image and table are left alone, so enabling one more
            // pack does not rebuild the others or disturb texts already handed out from them.
            if (!slot.resource || !rs ||
                rs->GetResourceStatus(slot.resource) != kRcsvStatusLoaded ||
                (slot.image && slot.table))
                continue;
            void* image = rs->GetData(slot.resource);
            auto* chunk = static_cast<SvChunkHeader*>(image);
            // A pack whose chunk does not fit its file, or whose table is damaged, has no texts.
            if (!image || !SvChunkCheckTree(chunk, rs->GetDataSize(slot.resource))) {
                YqPrintf("[%s]!failed! type=%d is resource error\n", "Pre", t);
                continue;
            }
            slot.image = image;
            delete slot.table;
            // The table is built over the resource's own data, which the slot points to but does
            // not free itself. If the table does not attach, it stays null and GetText() reports
            // the type as not enabled.
            slot.table = new (std::nothrow) WjMtpaTable(chunk);
            if (slot.table && !slot.table->IsAttached()) {
                delete slot.table;
                slot.table = nullptr;
                YqPrintf("[%s]!failed! type=%d is resource error\n", "Pre", t);
                continue;
            }
            YqPrintTagged(TagWord(), "type=%d is set enable.", t);
        }
        loadState_ = 2;
    }
    if (loadState_ == 2) {
        SetStatus(GetStatus() & ~kStatusBusy);
        loadState_ = 3;
    }
    // Ready means that loading has ended, not that every pack succeeded.
    SetStatus(GetStatus() | kStatusReady);
    SetFlags(kSkipPhase1);
}

int32_t MtpaServer::FindType(int32_t id) {
    // Both ends of a range belong to it: 704000123 gives type 4, and 705999999 gives type 7.
    for (int32_t t = 0; t < kMtpaTypeCount; ++t)
        if (kMtpaPackTypes[t].firstId <= id && id <= kMtpaPackTypes[t].lastId)
            return t;
    ErrorDialogPrintf(kErrorUnknownId, "%d is unknown MTPA id.", id);
    return 0;
}

const char* MtpaServer::GetText(uint32_t textId) {
    // Ids from 0x80000000 up turn negative here, match no range and are reported as unknown.
    const auto id = int32_t(textId);
    const int32_t type = FindType(id);
    const MtpaSlot* slot = g_instance ? &g_instance->slots_[type] : nullptr;
    if (!slot || !slot->table) {
        ErrorDialogPrintf(kErrorNotEnabled, "MTPA %d is not enable.", type);
        return nullptr;
    }
    return slot->table->GetText(id, kMtpaPackTypes[type].textColumn, nullptr);
}

void MtpaServer::FormatText(WjString* out, uint32_t id, const MtpaArg* args, size_t count) {
    if (!out)
        return;
    // Emptied before anything can fail, so every early return leaves an empty string and no old
    // text.
    out->Release();
    const char* text = GetText(id);
    if (!text)
        return;
    char local[kFirstBuffer];
    size_t n = MtpaFormat(local, sizeof local, text, args, count);
    // A result of 511 characters still fits the 512 bytes with its terminating 0; one of 512 does
    // not and goes on to the heap.
    if (n < sizeof local) {
        out->Set(local, uint32_t(n));
        return;
    }
    // The size doubles until the whole result fits: 3000 characters fail at 1024 and 2048 and
    // succeed at 4096. Each buffer is freed before the next is tried.
    for (size_t size = 2 * kFirstBuffer;; size *= 2) {
        char* buffer = new (std::nothrow) char[size];
        if (!buffer) {
            YqPrintError("[WjString] String Buffer Alloc Fail");
            return;
        }
        n = MtpaFormat(buffer, size, text, args, count);
        if (n < size) {
            out->Set(buffer, uint32_t(n));
            delete[] buffer;
            return;
        }
        delete[] buffer;
    }
}
