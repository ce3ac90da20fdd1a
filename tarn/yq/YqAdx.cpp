/*
 * Starts, pumps and stops the ADX file and sound kit with its optional CRIFS and ROFS parts, and
 * loads AFS partition tables one at a time. One static state block holds the configuration copy,
 * the work memory, the handle counts and a linked list of partition loaders. YqAdxInit must come
 * before a loader is constructed, because the constructor needs the manager set up there. After
 * Start, repeated YqAdxUpdate calls take a loader from waiting through loading to finished.
 * YqAdxTerm frees the list entries and the work memory allocated here, but leaves the loaders to
 * their creators.
 */
#include "tarn/yq/YqAdx.h"

#include <cstring>

#include "platform/kit/AdxFile.h"
#include "platform/kit/AdxPlayer.h"
#include "platform/kit/CriFs.h"
#include "platform/kit/Rofs.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqSystem.h"
#include "tarn/yq/YqTag.h"

namespace {

// A link in the manager's list that does not own its loader. The loader's destructor unlinks and
// frees it, unless YqAdxTerm has freed it first.
struct PartitionEntry {
    YqAfsPartitionLoader* loader;
    int32_t id;
    PartitionEntry* next;
};

struct PartitionManager {
    int32_t nextId = 1;
    PartitionEntry* entries = nullptr;
};

// The two owned flags record whether a work area came from YqAlloc or from the configuration; only
// the former may be freed here.
struct KitState {
    bool started = false;
    YqAdxConfig config = {};
    char rootDir[257] = {};
    int32_t maxHandles = 0;
    int32_t reserved = 0;
    int32_t current = 0;
    PartitionManager* manager = nullptr;
    PartitionManager managerStorage;
    void* rofsWork = nullptr;
    bool rofsOwned = false;
    void* crifsWork = nullptr;
    bool crifsOwned = false;
};

KitState g_kit;

// Gives null both for address 0 and for one outside guest memory, so either makes YqAdxInit
// allocate the work area itself.
void* guestAddress(uint32_t addr) {
    return addr && guest::isValid(addr) ? guest::toHost(addr) : nullptr;
}

// Sizing and start-up share this mapping, so the work size always belongs to the configuration
// that crifs_Init receives.
CrifsConfig crifsConfig(const YqAdxConfig* c) {
    CrifsConfig k{};
    k.maxBinders = c->crifs[0];
    k.maxLoaders = c->crifs[1];
    k.maxBinds = c->crifs[2];
    k.maxPath = c->crifs[3];
    k.reserved[0] = c->crifs[4];
    k.reserved[1] = c->crifs[5];
    k.reserved[2] = c->crifs[6];
    return k;
}

void crifsMessage(const char* message) {
    YqPrintf("%s\n", message);
}

void adxMessage(const char* message) {
    YqPrintError("[ADX] %s", message);
}

// The copy belongs to the caller, who releases it with YqFree; it is null when the heap is full.
// The text itself must not be null.
char* dupText(const char* s) {
    size_t n = std::strlen(s) + 1;
    auto* p = static_cast<char*>(YqAlloc(static_cast<uint32_t>(n), YQ_CALLER()));
    if (p)
        std::memcpy(p, s, n);
    return p;
}

// State 2 is a load in progress. Loaders waiting in state 1 must not count, or two of them would
// hold each other back for ever.
bool anotherLoading(const YqAfsPartitionLoader* self) {
    if (!g_kit.manager)
        return false;
    for (PartitionEntry* e = g_kit.manager->entries; e; e = e->next)
        if (e->loader != self && e->loader->GetState() == 2)
            return true;
    return false;
}

}  // namespace

// With 10 handles, 1 volume and 100 records this is 600 + (4800 + 76) * 1 + 4364 = 9840 bytes. A
// caller that supplies rofsWork must provide at least this much, because YqAdxInit passes this
// figure to rofs_Init as the area's size.
int32_t YqAdxRofsWorkSize(const YqAdxConfig* c) {
    if (!c)
        return 0;
    return c->maxHandles * 60 + (c->rofsRecords * 48 + 76) * c->rofsVolumes + 4364;
}

int32_t YqAdxCriFsWorkSize(const YqAdxConfig* c) {
    if (!c)
        return 0;
    CrifsConfig k = crifsConfig(c);
    return crifs_WorkSize(&k);
}

// Returns 1 when the kit runs, also when it was already started; the new configuration is then
// ignored. A null configuration or a part that fails to start gives 0.
int YqAdxInit(const YqAdxConfig* config) {
    if (!config)
        return 0;
    if (g_kit.started) {
        YqPrintError("[ADX] Already initialize.");
        return 1;
    }
    g_kit.maxHandles = config->maxHandles;
    g_kit.reserved = g_kit.current = 0;
    // The manager lives in static storage: the kit starts before the game's heaps exist.
    g_kit.managerStorage = PartitionManager{};
    g_kit.manager = &g_kit.managerStorage;
    // Copied because YqAdxTerm reads the enable flags again, when the caller's structure may be
    // gone.
    g_kit.config = *config;
    g_kit.rootDir[0] = 0;
    if (const char* root = static_cast<const char*>(guestAddress(config->rootDir))) {
        // strncpy leaves a text of 256 or more characters unterminated, so the last of the 257
        // bytes is set by hand and a longer root is cut.
        std::strncpy(g_kit.rootDir, root, 256);
        g_kit.rootDir[256] = 0;
    }
    adxf_Init(config->maxHandles);
    if (config->crifsEnabled) {
        CrifsConfig k = crifsConfig(config);
        int32_t size = crifs_WorkSize(&k);
        void* work = guestAddress(config->crifsWork);
        if (!work) {
            work = YqAlloc(static_cast<uint32_t>(size), YQ_CALLER());
            if (!work) {
                YqPrintError("[ADX] Cannot allocate for CRIFS work.");
                return 0;
            }
            g_kit.crifsOwned = true;
        }
        g_kit.crifsWork = work;
        int32_t r = crifs_Init(&k, work, size);
        if (r != CRIFS_OK) {
            YqPrintError("[ADX] Cannot initialize CRIFS (%d).", r);
            // Memory supplied through the configuration stays with the caller; only an area
            // allocated above goes back to the heap.
            if (g_kit.crifsOwned)
                YqFree(work, YQ_CALLER());
            g_kit.crifsWork = nullptr;
            g_kit.crifsOwned = false;
            return 0;
        }
        crifs_SetMessageCallback(crifsMessage);
    }
    adxf_SetRootDir(g_kit.rootDir);
    if (config->mode)
        adxf_SetMode(config->mode);
    adxt_Init();
    adxt_SetMessageCallback(adxMessage);
    if (config->rofsEnabled) {
        int32_t size = YqAdxRofsWorkSize(config);
        void* work = guestAddress(config->rofsWork);
        if (!work) {
            work = YqAlloc(static_cast<uint32_t>(size), YQ_CALLER());
            if (!work) {
                YqPrintError("[ADX] Cannot allocate for ROFS work.");
                return 0;
            }
            g_kit.rofsOwned = true;
        }
        g_kit.rofsWork = work;
        int32_t r =
            rofs_Init(config->maxHandles, config->rofsVolumes, config->rofsRecords, work, size);
        if (r != ROFS_OK) {
            YqPrintError("[ADX] Cannot initialize ROFS (%d).", r);
            return 0;
        }
        rofs_RegisterDevice();
    }
    // Set last, so YqAdxIsStarted reports 1 only once each enabled part has come up.
    g_kit.started = true;
    return 1;
}

// Each part is finished before its work memory is freed, since it may use that area until then. A
// second call has no effect because the started flag is cleared at the end.
void YqAdxTerm() {
    if (!g_kit.started)
        return;
    if (g_kit.config.rofsEnabled) {
        rofs_UnregisterDevice();
        rofs_Finish();
    }
    if (g_kit.rofsOwned && g_kit.rofsWork)
        YqFree(g_kit.rofsWork, YQ_CALLER());
    g_kit.rofsWork = nullptr;
    g_kit.rofsOwned = false;
    adxt_SetMessageCallback(nullptr);
    adxt_Finish();
    adxf_Finish();
    // A loader that outlives the kit finds the manager null in its destructor and skips the
    // unlinking, so it does not touch these freed entries.
    if (g_kit.manager) {
        PartitionEntry* e = g_kit.manager->entries;
        while (e) {
            PartitionEntry* next = e->next;
            YqFree(e, YQ_CALLER());
            e = next;
        }
        g_kit.manager = nullptr;
    }
    if (g_kit.config.crifsEnabled)
        crifs_Finish();
    if (g_kit.crifsOwned && g_kit.crifsWork)
        YqFree(g_kit.crifsWork, YQ_CALLER());
    g_kit.crifsWork = nullptr;
    g_kit.crifsOwned = false;
    g_kit.started = false;
}

// Loaders run newest first, as the constructor links at the head. One that finishes leaves state 2
// at once, so a waiting loader further down the list can begin in the same call. A load begun here
// gets its first poll in the next call.
void YqAdxUpdate() {
    if (g_kit.manager)
        for (PartitionEntry* e = g_kit.manager->entries; e; e = e->next)
            e->loader->Update();
    adxf_ExecServer();
    crifs_ExecServer();
}

int YqAdxIsStarted() {
    return g_kit.started ? 1 : 0;
}

// YqAdxInit resets this count to 0, so it has to be set after start-up.
void YqAdxSetReservedHandles(int32_t count) {
    g_kit.reserved = count;
}

int32_t YqAdxGetMaxHandles() {
    return g_kit.maxHandles;
}

int32_t YqAdxGetReservedHandles() {
    return g_kit.reserved;
}

int32_t YqAdxGetCurrentHandles() {
    return g_kit.current;
}

// The count stops at zero: with 1 handle open, a delta of -3 leaves 0, not -2.
void YqAdxAddCurrentHandles(int32_t delta) {
    g_kit.current += delta;
    if (g_kit.current < 0)
        g_kit.current = 0;
}

// ---- AFS partition loaders ----

YqAfsPartitionLoader::YqAfsPartitionLoader(const char* deviceText, const char* path,
                                           const YqAfsPartitionParams* params)
    : tag_(YqMakeTag("BASE")) {
    // A constructor cannot return a result, so failures set kError and leave early. Pointers not
    // reached yet keep their null defaults, which the destructor skips.
    if (!params || !g_kit.manager || !deviceText || !path) {
        flags_ |= kError;
        return;
    }
    partitionId_ = params->partitionId;
    fileCount_ = params->fileCount;
    if (params->info) {
        // The caller keeps ownership of its table; callerInfo_ stops the destructor from freeing
        // it.
        info_ = params->info;
        callerInfo_ = true;
    } else {
        uint32_t size = static_cast<uint32_t>(adxf_PartitionInfoSize(fileCount_));
        info_ = YqAlloc(size, YQ_CALLER());
        if (!info_) {
            flags_ |= kError;
            return;
        }
    }
    if (!g_pYqFsServer) {
        YqPrintError("File server does not exist.");
        flags_ |= kError;
        return;
    }
    int32_t length = YqFsPathLength(deviceText, path);
    fullPath_ = length > 0 ? static_cast<char*>(YqAlloc(static_cast<uint32_t>(length), YQ_CALLER()))
                           : nullptr;
    if (!fullPath_ || !YqFsBuildPath(fullPath_, length, deviceText, path)) {
        flags_ |= kError;
        return;
    }
    deviceText_ = dupText(deviceText);
    path_ = dupText(path);
    auto* e = static_cast<PartitionEntry*>(YqAlloc(sizeof(PartitionEntry), YQ_CALLER()));
    if (!e) {
        flags_ |= kError;
        return;
    }
    managerId_ = g_kit.manager->nextId++;
    if (g_kit.manager->nextId == 0)
        g_kit.manager->nextId = 1;
    *e = {this, managerId_, g_kit.manager->entries};
    // From here on YqAdxUpdate drives this loader, and other loaders see its state through
    // anotherLoading.
    g_kit.manager->entries = e;
}

YqAfsPartitionLoader::~YqAfsPartitionLoader() {
    if (g_kit.manager) {
        // p addresses the link that leads to the entry, so the head and a middle entry are removed
        // in the same way.
        for (PartitionEntry** p = &g_kit.manager->entries; *p; p = &(*p)->next) {
            if ((*p)->loader == this) {
                PartitionEntry* e = *p;
                *p = e->next;
                YqFree(e, YQ_CALLER());
                break;
            }
        }
    }
    if (info_ && !callerInfo_)
        YqFree(info_, YQ_CALLER());
    for (char* p : {deviceText_, path_, fullPath_})
        if (p)
            YqFree(p, YQ_CALLER());
    YqWriteTag(&tag_, kYqTagDead);
}

// On failure kLoaded means only that the attempt is over: with kError set IsLoaded stays false,
// while the cleared kBusy makes IsIdle return 1.
void YqAfsPartitionLoader::begin() {
    int32_t r = adxf_LoadPartition(partitionId_, fullPath_, info_, fileCount_);
    if (r < 0) {
        YqPrintError("[ADX] Load Partition failed(%d).", r);
        state_ = -1;
        flags_ &= ~kBusy;
        flags_ |= kLoaded | kError;
        return;
    }
    state_ = 2;
}

// Begins at once or, while another loader is in state 2, queues in state 1 for Update to pick up.
// Once kLoaded is set, after success or failure, a further call does nothing.
void YqAfsPartitionLoader::Start() {
    if ((flags_ & kLoaded) || !fullPath_)
        return;
    flags_ |= kBusy;
    flags_ &= ~kError;
    if (anotherLoading(this)) {
        state_ = 1;
        return;
    }
    begin();
}

// Polls without waiting, and only while kBusy is set; state 1 tries to begin, state 2 asks the kit
// for the result.
void YqAfsPartitionLoader::Update() {
    if (!(flags_ & kBusy))
        return;
    if (state_ == 1) {
        if (!anotherLoading(this))
            begin();
        return;
    }
    if (state_ != 2)
        return;
    int32_t st = adxf_GetPartitionStat(partitionId_);
    if (st == ADXF_PT_STAT_LOADING)
        return;
    // A status of none after a request counts as failure too; without that test it would fall
    // through and be taken for a completed load.
    if (st == ADXF_PT_STAT_ERROR || st == ADXF_PT_STAT_NONE) {
        YqPrintError("[ADX] AFS partition loading is failed. ( id = %d )", partitionId_);
        state_ = -1;
        flags_ &= ~kBusy;
        flags_ |= kLoaded | kError;
        return;
    }
    YqPrintWarning("[ADX] AFS partition loading is completed. ( id = %d )", partitionId_);
    state_ = 3;
    flags_ &= ~kBusy;
    flags_ |= kLoaded;
}
