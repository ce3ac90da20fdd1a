/*
 * Loads game resources by id, shares them between users and releases them again, working a little
 * each frame. Creating a resource makes a unit in a hash table or raises the count of a matching
 * one; enabling or disabling it queues a load or release command on that unit. Phase2Begin walks
 * the units and runs these commands as step machines, which return 0 to be called again next frame
 * and 1 when finished. A load takes its bytes from a resident pack or a file, or its object from a
 * parent unit, and GetResource hands the object out only while the status is loaded.
 */
#include "tarn/framework/ResourceServer.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/framework/BindedResource.h"
#include "tarn/framework/BindedTexture.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/GameApplication.h"
#include "tarn/framework/KdContainerCollision.h"
#include "tarn/framework/KdContainerFrda.h"
#include "tarn/framework/KdContainerFrrs.h"
#include "tarn/framework/KdDataResource.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvMorph.h"
#include "tarn/sv/object/SvPvs.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

ResourceServer* g_server = nullptr;
// Both ends of the registration list are plain null-initialised pointers, so they are valid before
// any static KdBoundResource constructor runs, whatever the order of the translation units.
KdBoundResource* g_boundFirst = nullptr;
KdBoundResource* g_boundLast = nullptr;

// Longest directory or file name kept, without the terminator; buffers for upperCopy need kMaxText
// + 1 bytes.
constexpr size_t kMaxText = 1023;

bool isHexUpper(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// "DLxx_..." with two upper-case hexadecimal digits.
bool isDlName(const char* name) {
    // The length test comes first so that the five indexed characters exist; an empty name is
    // simply no match.
    return std::strlen(name) >= 5 && name[0] == 'D' && name[1] == 'L' && isHexUpper(name[2]) &&
           isHexUpper(name[3]) && name[4] == '_';
}

// Null text gives an empty string, and text beyond kMaxText characters is cut off. The cast to
// unsigned char is needed because toupper is undefined for negative values other than EOF.
void upperCopy(char* out, const char* text) {
    size_t n = 0;
    for (; text && text[n] && n < kMaxText; ++n)
        out[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[n])));
    out[n] = 0;
}

// The folder below the device of a unit path, without "." segments and leading separators,
// followed by the file name: the path of the file inside a packed archive or under a device.
void relativePath(char* out, size_t size, const char* unitPath, const char* file) {
    // For example "root+/./DATA\QZ" with "A.BIN" gives "DATA/QZ/A.BIN": the device goes, the "."
    // segment is dropped and back slashes become forward ones. A path without '+' is used from its
    // start.
    const char* plus = std::strchr(unitPath, '+');
    const char* p = plus ? plus + 1 : unitPath;
    size_t n = 0;
    auto put = [&](char c) {
        // Keeps one byte for the terminator, so an overlong path is cut short; size must be at
        // least 1.
        if (n + 1 < size)
            out[n++] = c;
    };
    while (*p) {
        while (*p == '/' || *p == '\\')
            ++p;
        const char* seg = p;
        while (*p && *p != '/' && *p != '\\')
            ++p;
        const size_t len = size_t(p - seg);
        if (len == 0 || (len == 1 && seg[0] == '.'))
            continue;
        for (size_t i = 0; i < len; ++i)
            put(seg[i]);
        put('/');
    }
    for (const char* f = file; *f; ++f)
        put(*f);
    out[n] = 0;
}

// The device part of a unit path ("root+"), into out.
void devicePart(char* out, size_t size, const char* unitPath) {
    // "root+DLC/DL0A" gives "root+", the '+' included; a path without a device gives an empty
    // string.
    const char* plus = std::strchr(unitPath, '+');
    const size_t len = plus ? size_t(plus - unitPath) + 1 : 0;
    std::snprintf(out, size, "%.*s", int(len), unitPath);
}

void freeData(RcsvUnit* u) {
    if (u->data)
        YqFree(u->data, YQ_CALLER());
    u->data = nullptr;
    u->dataSize = 0;
}

void closeFile(RcsvUnit* u) {
    delete u->file;
    u->file = nullptr;
}

// Can be called repeatedly, since the flag ensures a slot goes back once. The server test covers
// units whose constructor stopped because there was no server.
void giveSlot(RcsvUnit* u) {
    if (u->loadSlotHeld && u->server)
        u->server->GiveLoadSlot();
    u->loadSlotHeld = 0;
}

// A unit holds at most one slot. Steps that wait are entered again each frame, so a slot already
// held counts as success instead of being taken twice.
bool takeSlot(RcsvUnit* u) {
    if (u->loadSlotHeld)
        return true;
    if (!u->server->TakeLoadSlot())
        return false;
    u->loadSlotHeld = 1;
    return true;
}

void releaseObject(RcsvUnit* u) {
    if (u->object)
        u->object->Release();
    u->object = nullptr;
}

void freeQueue(RcsvUnit* u) {
    while (RcsvCommandNode* n = u->queue) {
        u->queue = n->next;
        YqFree(n, YQ_CALLER());
    }
}

// The object a type builds from loaded data; the data stays the unit's unless the object takes
// it (the generic data resource).
SvObject* buildObject(RcsvUnit* u) {
    auto* chunk = static_cast<SvChunkHeader*>(u->data);
    const uint32_t size = u->dataSize;
    switch (u->type) {
        case kRcsvTypeCollision:
        case kRcsvTypeMlx:
        case kRcsvTypeNativeData:
        case kRcsvTypeResourceData:
            return ResourceServer::CreateObject(u->type, u->extension, u->data, size, 0);
        case kRcsvTypeBoundModel:
        case kRcsvTypeBoundTexture: {
            // The size test comes before the tree check, so data shorter than 32 bytes is rejected
            // without being walked. The null returned here is treated as a failed object by the
            // kLoadCheck step.
            if (size < 32 || !SvChunkCheckTree(chunk, size))
                return nullptr;
            char device[32];
            char path[2100];
            devicePart(device, sizeof(device), u->directory);
            relativePath(path, sizeof(path), u->directory, u->fileName);
            if (u->type == kRcsvTypeBoundModel)
                return new BindedResource(chunk, device, path);
            return new BindedTexture(chunk, device, path);
        }
        case kRcsvTypeClut:
            // Palette memory takes a copy of the colours; a chunk of another tag fails.
            if (size < 32 || !SvChunkCheckTree(chunk, size))
                return nullptr;
            return new (std::nothrow) SvClutSurface(chunk);
        case kRcsvTypePvs:
        case kRcsvTypeModel:
        case kRcsvTypeMotion:
        case kRcsvTypeMorphMotion:
            // The objects copy what they keep of the chunk.
            if (size < 32 || !SvChunkCheckTree(chunk, size))
                return nullptr;
            if (u->type == kRcsvTypeMorphMotion)
                return new (std::nothrow) SvMorphMotion(chunk);
            if (u->type == kRcsvTypeModel)
                return new (std::nothrow) SvModel(chunk, 0);
            if (u->type == kRcsvTypeMotion)
                return new (std::nothrow) SvMotion(chunk);
            return new (std::nothrow) SvPvs(chunk);
        default: {
            // This object takes over the buffer. The unit's pointer has to be cleared, or freeData
            // in the kLoadCheck step would free memory the object still uses.
            auto* o = new KdDataResource(u->data, size);
            if (o) {
                u->data = nullptr;
                u->dataSize = 0;
            }
            return o;
        }
    }
}

// A bound resource's object: part `subIndex` of its parent's object.
SvObject* partOf(SvObject* parent, int32_t type, int32_t subIndex) {
    if (!parent)
        return nullptr;
    // The requested type decides which class the parent must be: a texture needs a BindedTexture,
    // anything else a BindedResource. A parent of the wrong class gives null, which fails the
    // load.
    if (type == kRcsvTypeTexture) {
        auto* t = dynamic_cast<BindedTexture*>(parent);
        if (!t)
            return nullptr;
        SvObject* list = t->CreateTextureList(subIndex);
        return list;
    }
    auto* r = dynamic_cast<BindedResource*>(parent);
    return r ? r->GetObject(subIndex) : nullptr;
}

// Units of these types reach the loaded status without slot, file or object, so GetResource
// returns null for them even though they are loaded.
bool hasNoObject(int32_t type) {
    return type == kRcsvTypeNone || type == 21 || type == 24;
}

}  // namespace

// ---- Resident packs ----

uint32_t RcsvResidentBucket(const char* name) {
    // Characters are added as signed values with unsigned wrap-around: "AB" gives 65 + 66 = 131,
    // and 131 % 31 = bucket 7. Adding and looking up must use this same sum or entries are not
    // found.
    uint32_t sum = 0;
    for (const char* p = name; *p; ++p)
        sum += uint32_t(int32_t(static_cast<signed char>(*p)));
    return sum % 31u;
}

// The entry is linked in, not copied, so it must stay alive as long as the pack is searched. It
// goes to the front of its bucket, so of two entries with one name the later added is found first.
void RcsvResidentAdd(RcsvResidentPack* pack, RcsvResidentEntry* entry) {
    RcsvResidentEntry*& head = pack->buckets[RcsvResidentBucket(entry->name)];
    entry->next = head;
    head = entry;
}

// ---- Units ----

void* RcsvUnit::operator new(size_t size) noexcept {
    // As this operator is noexcept, a null result makes the new expression skip the constructor
    // and yield null, which createUnit tests for.
    return YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void RcsvUnit::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

// Builds the path, takes an id and links the unit into the table. A constructor cannot return an
// error, so the early exits leave commandMode unset, and createUnit and the destructor read 0 as a
// unit that was never linked.
RcsvUnit::RcsvUnit(ResourceServer* s, int32_t t, const char* dir, const char* file)
    : tag(YqMakeTag("SRUN")), server(s), type(t) {
    if (!server) {
        YqPrintError("File server does not exist.");
        return;
    }
    const char* root = server->rootDir_ ? server->rootDir_ : ".";
    // The 32 spare bytes cover "root+/", the separator and the two terminators, nine bytes in all.
    const size_t need = std::strlen(root) + std::strlen(dir) + std::strlen(file) + 32;
    pathBuffer = static_cast<char*>(YqAlloc(static_cast<uint32_t>(need), YQ_CALLER()));
    if (!pathBuffer) {
        YqPrintError("RCUN: Allocation failen.");
        return;
    }
    // A directory naming a device is the path itself; any other lies under the root directory.
    int n = std::strchr(dir, '+') ? std::snprintf(pathBuffer, need, "%s", dir)
                                  : std::snprintf(pathBuffer, need, "root+/%s/%s", root, dir);
    directory = pathBuffer;
    // One buffer holds both strings. With root ".", directory "MAP" and file "A.BIN",
    // "root+/./MAP" takes 11 characters, its terminator sits at 11 and the file name starts at
    // offset 12.
    char* name = pathBuffer + n + 1;
    std::snprintf(name, need - size_t(n) - 1, "%s", file);
    fileName = name;
    // Only the text after the last dot counts, at most seven characters: "A.TAR.GZ" gives "GZ".
    if (const char* dot = std::strrchr(fileName, '.'))
        std::snprintf(extension, sizeof(extension), "%.7s", dot + 1);
    id = server->nextId_++;
    {
        YqSynchLock hold(server->lock_);
        RcsvUnit*& head = server->buckets_[id % ResourceServer::kBuckets];
        next = head;
        if (head)
            head->prev = this;
        head = this;
        if (++server->count_ > server->peak_)
            server->peak_ = server->count_;
    }
    status = kRcsvStatusCreated;
    // Set last, as it marks the unit as complete and idle; from here on runUnit will take commands
    // from its queue.
    commandMode = 1;
}

RcsvUnit::~RcsvUnit() {
    // Only a linked unit may be unlinked; one whose constructor stopped early is in no bucket and
    // was not counted.
    if (server && commandMode != 0) {
        YqSynchLock hold(server->lock_);
        if (prev)
            prev->next = next;
        else
            server->buckets_[id % ResourceServer::kBuckets] = next;
        if (next)
            next->prev = prev;
        --server->count_;
    }
    releaseObject(this);
    closeFile(this);
    freeQueue(this);
    if (pathBuffer)
        YqFree(pathBuffer, YQ_CALLER());
    pathBuffer = nullptr;
    if (subObject)
        subObject->Release();
    subObject = nullptr;
    freeData(this);
    // A unit can be destroyed in the middle of a load, and without this its slot would stay taken
    // and hold up other loads.
    giveSlot(this);
    tag = kYqTagDead;
}

// ---- Commands ----

void rcsvFail(RcsvUnit* u) {
    // Ends a command in the failed state with everything the unit had gathered given back.
    // Commands queued behind it are dropped too, so a waiting release or load does not run after
    // the failure; a new EnableResource is needed to try again.
    closeFile(u);
    giveSlot(u);
    freeData(u);
    releaseObject(u);
    u->status = kRcsvStatusFailed;
    u->statusWord |= RcsvUnit::kFailed;
    u->errorCode = 1;
    YqSynchLock hold(u->server->lock_);
    freeQueue(u);
}

namespace {

// Resume points of rcsvLoadStep, kept in the unit's step between frames. runUnit starts each
// command with step 0, so kLoadStart must stay 0.
enum LoadStep : int32_t {
    kLoadStart = 0,
    kLoadBoundWait,
    kLoadBoundBuild,
    kLoadResident,
    kLoadOpen,
    kLoadOpening,
    kLoadReading,
    kLoadBuild,
    kLoadCheck,
};

const RcsvResidentEntry* findResident(const ResourceServer* s, const char* name,
                                      const RcsvResidentPack** pack) {
    // Packs are searched in the order they were added, and the first enabled one holding the name
    // wins. The pack pointer is written only on a match.
    for (const RcsvResidentPack* p = s->GetResidentPacks(); p; p = p->next) {
        if (!p->enabled)
            continue;
        for (const RcsvResidentEntry* e = p->buckets[RcsvResidentBucket(name)]; e; e = e->next)
            if (std::strncmp(e->name, name, sizeof(e->name)) == 0) {
                *pack = p;
                return e;
            }
    }
    return nullptr;
}

// Back to the file step after a failure, until the retries are used up.
int retryFromFile(RcsvUnit* u, ResourceServer* s, int32_t* retrying) {
    // File and buffer must go first, because the open step assigns new ones without freeing the
    // old. The load slot is kept across retries.
    closeFile(u);
    freeData(u);
    *retrying = 1;
    // The count rises before the test, so exactly kRcsvRetryLimit further attempts are made and
    // the next failure is final.
    if (++u->retryCount > kRcsvRetryLimit) {
        YqPrintError("RCSV: [%s] Load failed after %d retries.", u->fileName, int(kRcsvRetryLimit));
        rcsvFail(u);
        return 1;
    }
    (void)s;
    u->step = kLoadOpen;
    return 0;
}

}  // namespace

// Advances a load as far as it can go without waiting. Steps that can continue at once fall
// through or call the function again with the new step.
int rcsvLoadStep(RcsvUnit* u) {
    ResourceServer* s = u->server;
    switch (u->step) {
        case kLoadStart:
            u->retryCount = 0;
            u->waitFrames = 0;
            if (hasNoObject(u->type)) {
                u->status = kRcsvStatusLoaded;
                return 1;
            }
            // A part of a parent needs no file of its own: its steps lead straight to kLoadCheck,
            // past the resident, open and read steps.
            u->step = u->ParentId() ? kLoadBoundWait : kLoadResident;
            return rcsvLoadStep(u);
        case kLoadBoundWait: {
            RcsvUnit* parent = s->FindResource(u->ParentId());
            if (!parent) {
                // A parent that does not exist can never load.
                if (!u->parentMissingLogged)
                    YqPrintError("RCSV: [%s] Parent resource does not exist.", u->fileName);
                u->parentMissingLogged = 1;
                rcsvFail(u);
                return 1;
            }
            if (parent->status == kRcsvStatusFailed) {
                rcsvFail(u);
                return 1;
            }
            // No slot is held during this wait; otherwise waiting children could use up the slots
            // their parents need to load.
            if (parent->status != kRcsvStatusLoaded)
                return 0;
            u->step = kLoadBoundBuild;
            [[fallthrough]];
        }
        case kLoadBoundBuild: {
            if (!takeSlot(u))
                return 0;
            // Looked up again rather than remembered, since waiting for a slot may have lasted
            // several frames and the parent may be gone. A missing parent gives a null object,
            // which kLoadCheck fails.
            RcsvUnit* parent = s->FindResource(u->ParentId());
            u->object = parent ? partOf(parent->object, u->type, u->subIndex) : nullptr;
            YqPrintf("RCSV: [%s] Enable binded resource.\n",
                     u->fileName && *u->fileName ? u->fileName : "(unknown)");
            u->step = kLoadCheck;
            return rcsvLoadStep(u);
        }
        case kLoadResident: {
            if (!takeSlot(u))
                return 0;
            u->progress = 0.0f;
            s->retrying_ = 0;
            const RcsvResidentPack* pack = nullptr;
            if (const RcsvResidentEntry* e = findResident(s, u->fileName, &pack)) {
                YqPrintf("[%s] Get %s (%d)\n", pack->name ? pack->name : "", e->name, int(e->size));
                // An empty entry still asks for one byte, so that a null result can only mean lack
                // of memory.
                u->data = BmWorkAlloc(e->size ? e->size : 1);
                if (!u->data) {
                    YqPrintError("RCSV: [%s] No memory for the resident file.", u->fileName);
                    rcsvFail(u);
                    return 1;
                }
                std::memcpy(u->data, e->data, e->size);
                u->dataSize = e->size;
                u->step = kLoadBuild;
                // A resident file skips opening and reading. If its object fails to build, the
                // retry goes to kLoadOpen, so the second attempt reads from the file source.
                return rcsvLoadStep(u);
            }
            u->step = kLoadOpen;
            [[fallthrough]];
        }
        case kLoadOpen: {
            // Chosen again at each attempt. 6 is set for units flagged dlc and takes precedence
            // over the archive, 3 reads through "root_crifs+" with a device-relative path, and 0
            // opens the unit's own directory.
            u->source = u->dlc                                                       ? 6
                        : (g_pGameApplication && g_pGameApplication->archiveEnabled) ? 3
                                                                                     : 0;
            const uint32_t* game = KdSystemGameState();
            // With the end bit set, or without game state to read, the condition still decides
            // whether a file object is made; when none is made, the null test below fails the
            // load.
            if (!(game && (*game & kKdGameStateEnd))) {
                if (u->source == 3) {
                    char path[2100];
                    relativePath(path, sizeof(path), u->directory, u->fileName);
                    u->file = new YqFile("root_crifs+", path);
                } else {
                    u->file = new YqFile(u->directory, u->fileName);
                }
            }
            if (!u->file || !u->file->Open()) {
                YqPrintError("RCSV: [%s] File open failed.", u->fileName);
                rcsvFail(u);
                return 1;
            }
            u->waitFrames = 0;
            u->step = kLoadOpening;
            return 0;
        }
        case kLoadOpening: {
            // Reached again each frame while the file is busy, and also while memory for it is
            // short, with the file left open.
            if (u->file->IsBusy())
                return 0;
            if (u->file->IsFailed()) {
                YqPrintError("RCSV: [%s] File open failed.", u->fileName);
                rcsvFail(u);
                return 1;
            }
            const int32_t size = u->file->GetSize();
            if (size <= 0) {
                YqPrintError("RCSV: [%s] File is empty.", u->fileName);
                rcsvFail(u);
                return 1;
            }
            u->data = YqAllocAlign(uint32_t(size), 64, YQ_CALLER());
            if (!u->data) {
                // Memory may come free in a later frame; not for ever.
                if (++u->waitFrames > kRcsvAllocWaitLimit) {
                    YqPrintError("RCSV: [%s] No memory for %d bytes.", u->fileName, int(size));
                    rcsvFail(u);
                    return 1;
                }
                // Waiting without changing the step repeats the size query and the allocation next
                // frame. waitFrames is cleared by each open, so the limit applies to one attempt.
                return 0;
            }
            u->dataSize = uint32_t(size);
            // A true result only means the read has begun; the buffer must not be used until
            // kLoadReading finds the file idle and not failed.
            if (!u->file->Read(u->data, 0, size)) {
                ErrorDialogPrintf(11, "%s", u->fileName);
                return retryFromFile(u, s, &s->retrying_);
            }
            u->step = kLoadReading;
            return 0;
        }
        case kLoadReading:
            if (u->file->IsBusy())
                return 0;
            if (u->file->IsFailed()) {
                ErrorDialogPrintf(11, "%s", u->fileName);
                // For source 6 a failed read ends the load at once, without a retry.
                if (u->source == 6) {
                    rcsvFail(u);
                    return 1;
                }
                return retryFromFile(u, s, &s->retrying_);
            }
            u->progress = 1.0f;
            u->step = kLoadBuild;
            [[fallthrough]];
        case kLoadBuild:
            u->object = buildObject(u);
            closeFile(u);
            u->step = kLoadCheck;
            [[fallthrough]];
        case kLoadCheck: {
            SvObject* o = u->object;
            // A null object counts as failed, so builders report trouble simply by returning null.
            const uint32_t f = o ? o->flags : kSvObjectFailed;
            if (!(f & (kSvObjectCreated | kSvObjectFailed))) {
                // This type is built in slices and makes progress only through this call, once per
                // frame; its source buffer has to stay in place meanwhile, which is why freeData
                // waits until the created or failed flag is set.
                if (u->type == kRcsvTypeMlx)
                    static_cast<KdMlxResource*>(o)->LoadStep();
                return 0;
            }
            if (f & kSvObjectFailed) {
                freeData(u);
                releaseObject(u);
                if (u->ParentId()) {
                    // A part the parent does not have will not appear on a retry.
                    YqPrintError("RCSV: [%s] Bound part %d not found.", u->fileName,
                                 int(u->subIndex));
                    rcsvFail(u);
                    return 1;
                }
                // The first failed build lets go of all units held in group 0 or above, and no
                // dialog is shown. retryFromFile then raises the count, so later failures show the
                // dialog instead.
                if (u->retryCount == 0)
                    s->ReleaseHeld(0);
                else
                    ErrorDialogPrintf(12, "%s", u->fileName);
                return retryFromFile(u, s, &s->retrying_);
            }
            freeData(u);
            // The slot is given back only now that the object is complete, so slots limit whole
            // loads and not just file reads.
            giveSlot(u);
            s->retrying_ = 0;
            u->status = kRcsvStatusLoaded;
            return 1;
        }
        default:
            rcsvFail(u);
            return 1;
    }
}

// Finishes in one call: the unit's reference to the object is dropped and the status returns to
// created, from which it can be enabled again.
int rcsvReleaseStep(RcsvUnit* u) {
    switch (u->step) {
        case 0:
            releaseObject(u);
            u->step = 1;
            [[fallthrough]];
        case 1:
            u->status = kRcsvStatusCreated;
            return 1;
        default:
            rcsvFail(u);
            return 1;
    }
}

// ---- Server ----

ResourceServer* ResourceServer::GetInstance() {
    return g_server;
}

void ResourceServer::Destroy() {
    // The destructor clears g_server, so a second call deletes null, which does nothing.
    delete g_server;
}

ResourceServer::ResourceServer(Task* parent) : Task(parent) {
    SetTag(YqMakeTag("SRSV"));
    // The root must be set before createStatic, because each unit builds its path from it when
    // constructed.
    rootDir_ = static_cast<char*>(YqAlloc(2, YQ_CALLER()));
    if (rootDir_)
        std::memcpy(rootDir_, ".", 2);
    g_server = this;
    createStatic();
    ClearFlags(kSkipPhase2);
    ReleaseHeld(0);
    holdSwitch_ = 0;
}

// No further frame will run queued commands, so units still waiting to be disabled have their
// objects released directly before any unit is deleted.
ResourceServer::~ResourceServer() {
    // Pending releases finish; then the static registrations let go of theirs.
    for (RcsvUnit* head : buckets_)
        for (RcsvUnit* u = head; u; u = u->next)
            if (u->status == kRcsvStatusDisabling) {
                releaseObject(u);
                u->status = kRcsvStatusCreated;
            }
    destroyStatic();
    for (RcsvUnit*& head : buckets_) {
        if (!head)
            continue;
        YqPrintError("RCSV: Detect Resource leak!");
        // The reference makes this loop end: deleting a unit unlinks it, and the unit destructor
        // moves the bucket head on to the next one.
        while (head)
            deleteUnit(head);
    }
    if (rootDir_)
        YqFree(rootDir_, YQ_CALLER());
    rootDir_ = nullptr;
    if (g_server == this)
        g_server = nullptr;
}

void ResourceServer::createStatic() {
    // Only registrations already in the list get a unit, as this runs once from the constructor. A
    // failed creation leaves id 0, which destroyStatic skips.
    for (KdBoundResource* b = g_boundFirst; b; b = b->Next())
        b->record.id = CreateResource(b->record.type, b->record.directory, b->record.file,
                                      b->directoryFlag, 0, 0, -1, 0);
}

void ResourceServer::destroyStatic() {
    for (KdBoundResource* b = g_boundFirst; b; b = b->Next())
        if (b->record.id) {
            DestroyResource(b->record.id);
            b->record.id = 0;
        }
}

// Gives null silently for an unknown id, which suits callers that expect a resource to be gone;
// find does the same but logs the operation.
RcsvUnit* ResourceServer::FindResource(uint64_t id) const {
    for (RcsvUnit* u = buckets_[id % kBuckets]; u; u = u->next)
        if (u->id == id)
            return u;
    return nullptr;
}

RcsvUnit* ResourceServer::find(uint64_t id, const char* operation) const {
    RcsvUnit* u = FindResource(id);
    if (!u)
        YqPrintError("RCSV: %s: Invalid resource ID.", operation);
    return u;
}

uint64_t ResourceServer::CreateResource(int32_t type, const char* directory, const char* file,
                                        int32_t directoryFlag, uint32_t parentLow,
                                        uint32_t parentHigh, int32_t subIndex, uint32_t caller) {
    (void)caller;
    // Work text: the directory, the file name and the unit path.
    constexpr size_t kPath = 2 * kMaxText + 16;
    // One block holds three buffers, 1024 bytes for the directory, 1024 for the name and 2062 for
    // the path. createUnit has many exits, so the block is allocated and freed here around it.
    auto* work = static_cast<char*>(YqAlloc(uint32_t(2 * (kMaxText + 1) + kPath), YQ_CALLER()));
    if (!work) {
        YqPrintError("RCSV: CreateResource: memory allocation failed.");
        return 0;
    }
    char* dir = work;
    char* name = work + kMaxText + 1;
    char* path = name + kMaxText + 1;
    const uint64_t id = createUnit(type, directory, file, directoryFlag, parentLow, parentHigh,
                                   subIndex, dir, name, path, kPath);
    YqFree(work, YQ_CALLER());
    return id;
}

uint64_t ResourceServer::createUnit(int32_t type, const char* directory, const char* file,
                                    int32_t directoryFlag, uint32_t parentLow, uint32_t parentHigh,
                                    int32_t subIndex, char* dir, char* name, char* path,
                                    size_t pathSize) {
    if (!directory || !file) {
        dir[0] = 0;
        name[0] = 0;
    } else {
        upperCopy(dir, directory);
        upperCopy(name, file);
    }
    int32_t dlc = 0;
    // For example "dl0a_map.bin" has become "DL0A_MAP.BIN", so the caller's directory is replaced
    // by "root+DLC/DL0A". The test relies on the name being upper case already.
    if (isDlName(name)) {
        std::snprintf(dir, kMaxText + 1, "root+DLC/%.4s", name);
        dlc = 1;
    }
    const char* root = rootDir_ ? rootDir_ : ".";
    // Must build the same text as the RcsvUnit constructor, because the search below compares it
    // with each unit's directory.
    if (std::strchr(dir, '+'))
        std::snprintf(path, pathSize, "%s", dir);
    else
        std::snprintf(path, pathSize, "root+/%s/%s", root, dir);
    {
        YqSynchLock hold(lock_);
        // Parent, part index and file name must agree. The directory may differ when neither side
        // sets directoryFlag: "MAP" and "OBJ" with "A.BIN" then share one unit, and the second
        // call returns the first id with a count of 2. The type is not compared, so a shared unit
        // keeps the type it was created with.
        for (RcsvUnit* head : buckets_)
            for (RcsvUnit* u = head; u; u = u->next)
                if (u->parentLow == parentLow && u->parentHigh == parentHigh &&
                    u->subIndex == subIndex && std::strcmp(u->fileName, name) == 0 &&
                    (std::strcmp(u->directory, path) == 0 ||
                     (!directoryFlag && !u->directoryFlag))) {
                    ++u->refCount;
                    return u->id;
                }
    }
    auto* u = new RcsvUnit(this, type, dir, name);
    if (!u) {
        YqPrintError("RCSV: CreateResource: memory allocation failed.");
        return 0;
    }
    // The constructor gave up before linking the unit, so it is deleted directly and destroyHook_
    // is not called.
    if (u->commandMode == 0) {
        delete u;
        YqPrintError("RCSV: CreateResource: resource creation failed.");
        return 0;
    }
    u->directoryFlag = directoryFlag;
    u->parentLow = parentLow;
    u->parentHigh = parentHigh;
    u->subIndex = subIndex;
    u->refCount = 1;
    u->dlc = dlc;
    // Called for new units only, not when a count is raised, and after the fields are filled in so
    // that the hook can look the unit up.
    if (createHook_)
        createHook_(u->id, type);
    return u->id;
}

int ResourceServer::queue(RcsvUnit* u, RcsvCommand handler) {
    auto* n = static_cast<RcsvCommandNode*>(YqAlloc(sizeof(RcsvCommandNode), YQ_CALLER()));
    if (!n) {
        YqPrintError("alloc fail.");
        // Callers set the busy bit before queueing; it is taken back here, as no command was added
        // to clear it later.
        u->statusWord &= ~RcsvUnit::kBusy;
        return 0;
    }
    *n = {handler, 0, nullptr};
    YqSynchLock hold(lock_);
    // Commands are appended, so they run in the order they were asked for. The lock matches the
    // one runUnit holds when it takes the first node.
    RcsvCommandNode** tail = &u->queue;
    while (*tail)
        tail = &(*tail)->next;
    *tail = n;
    return 1;
}

int ResourceServer::EnableResource(uint64_t id, uint32_t caller) {
    RcsvUnit* u = find(id, "EnableResource");
    if (!u)
        return 0;
    u->creator = caller ? caller : YQ_CALLER();
    ++u->enableCount;
    // A load already done or on its way is shared; only the enable count rises.
    if (u->status == kRcsvStatusLoaded || u->status == kRcsvStatusEnabling)
        return 1;
    // Clearing the failure marks lets a failed unit be loaded again. If a release is still queued,
    // the new load goes behind it and runs after it.
    u->statusWord = (u->statusWord | RcsvUnit::kBusy) & ~RcsvUnit::kFailed;
    u->errorCode = 0;
    if (!queue(u, &rcsvLoadStep))
        return 0;
    u->status = kRcsvStatusEnabling;
    // A held unit survives its enable count dropping to zero, until ReleaseHeld is called for its
    // group or a lower one.
    if (holdSwitch_) {
        u->held = 1;
        u->holdGroup = holdGroup_;
    }
    return 1;
}

// Queues a release once nobody has the unit enabled and it is not held. While a load is still
// running the release waits behind it in the queue, so the load is not interrupted.
void ResourceServer::disableRule(RcsvUnit* u) {
    if (u->enableCount > 0 || u->held)
        return;
    // Either there is nothing loaded or a release is already queued; a second release is not
    // needed.
    if (u->status == kRcsvStatusCreated || u->status == kRcsvStatusDisabling)
        return;
    u->statusWord |= RcsvUnit::kBusy;
    if (queue(u, &rcsvReleaseStep))
        u->status = kRcsvStatusDisabling;
}

int ResourceServer::DisableResource(uint64_t id) {
    RcsvUnit* u = find(id, "DisableResource");
    if (!u)
        return 0;
    --u->enableCount;
    disableRule(u);
    return 1;
}

// Lets go of the given group and all higher ones: group 2 frees units held in 2 and 3 but leaves
// those in 1. Units still enabled merely lose the hold.
void ResourceServer::ReleaseHeld(int32_t group) {
    for (RcsvUnit* head : buckets_)
        for (RcsvUnit* u = head; u; u = u->next)
            if (u->held && u->holdGroup >= group) {
                u->held = 0;
                disableRule(u);
            }
}

void ResourceServer::deleteUnit(RcsvUnit* u) {
    // The hook runs while the unit still exists, so its id can still be looked up.
    if (destroyHook_)
        destroyHook_(u->id);
    delete u;
}

// Each CreateResource that returned this id needs one call here. The last one deletes the unit
// even if it is still enabled, and its destructor releases the object and any load in progress.
int ResourceServer::DestroyResource(uint64_t id) {
    RcsvUnit* u = find(id, "DestroyResource");
    if (!u)
        return 0;
    if (--u->refCount <= 0)
        deleteUnit(u);
    return 1;
}

int32_t ResourceServer::GetResourceStatus(uint64_t id) {
    RcsvUnit* u = find(id, "GetResourceStatus");
    return u ? u->status : 0;
}

SvObject* ResourceServer::GetResource(uint64_t id) {
    RcsvUnit* u = find(id, "GetResource");
    // No reference is added here, so the pointer is good only while the unit keeps its object. A
    // failed or unfinished load gives null.
    return u && u->status == kRcsvStatusLoaded ? u->object : nullptr;
}

int32_t ResourceServer::GetResourceType(uint64_t id) {
    RcsvUnit* u = find(id, "GetResourceType");
    return u ? u->type : 0;
}

// Returns the whole upper-case file name, not just the extension. It points into the unit's own
// buffer and ends with the unit.
const char* ResourceServer::GetResourceExtName(uint64_t id) {
    RcsvUnit* u = find(id, "GetResourceExtName");
    return u ? u->fileName : nullptr;
}

// Affects units created afterwards; existing ones keep the path they were built with. If the
// allocation fails, the old root stays in use.
int ResourceServer::SetRootDir(const char* text) {
    const size_t n = text ? std::strlen(text) : 0;
    auto* copy = static_cast<char*>(YqAlloc(static_cast<uint32_t>(n + 1), YQ_CALLER()));
    if (!copy) {
        YqPrintError("RCSV: SetRootDir: Allocation failed.");
        return 0;
    }
    std::memcpy(copy, text ? text : "", n + 1);
    // Removes a single trailing separator, so "data/" becomes "data" but "data//" becomes "data/".
    if (n > 0 && (copy[n - 1] == '/' || copy[n - 1] == '\\'))
        copy[n - 1] = 0;
    // The old text is freed only after copying, so the current root itself may be passed in.
    if (rootDir_)
        YqFree(rootDir_, YQ_CALLER());
    rootDir_ = copy;
    return 1;
}

// Packs added earlier are searched first. The pack is linked through its own next pointer, so it
// must outlive its time in the list and must not be added while already there, which would cut or
// loop the chain.
void ResourceServer::AddResidentPack(RcsvResidentPack* pack) {
    RcsvResidentPack** tail = &packs_;
    while (*tail)
        tail = &(*tail)->next;
    pack->next = nullptr;
    *tail = pack;
}

void ResourceServer::RemoveResidentPack(RcsvResidentPack* pack) {
    // Walking the links rather than the packs lets the first one be removed like any other. The
    // pack is not freed, and an unlisted one is ignored.
    for (RcsvResidentPack** p = &packs_; *p; p = &(*p)->next)
        if (*p == pack) {
            *p = pack->next;
            return;
        }
}

KdContainer* ResourceServer::GetObject(uint64_t id) const {
    RcsvUnit* u = FindResource(id);
    // Unlike GetResource this logs nothing for an unknown id, and an object that is no KdContainer
    // also gives null.
    return u && u->status == kRcsvStatusLoaded ? dynamic_cast<KdContainer*>(u->object) : nullptr;
}

void* ResourceServer::GetData(uint64_t id) const {
    RcsvUnit* u = FindResource(id);
    auto* d =
        u && u->status == kRcsvStatusLoaded ? dynamic_cast<KdDataResource*>(u->object) : nullptr;
    // The bytes belong to the data object, so the pointer ends when the unit releases it; other
    // object types give null.
    return d ? d->GetData() : nullptr;
}

uint32_t ResourceServer::GetDataSize(uint64_t id) const {
    RcsvUnit* u = FindResource(id);
    auto* d =
        u && u->status == kRcsvStatusLoaded ? dynamic_cast<KdDataResource*>(u->object) : nullptr;
    return d ? d->GetSize() : 0;
}

// Looks at the units' busy bits as they are now, so it also counts commands queued since the last
// frame, and releases as well as loads.
int ResourceServer::IsLoading() const {
    for (RcsvUnit* head : buckets_)
        for (RcsvUnit* u = head; u; u = u->next)
            if (u->statusWord & RcsvUnit::kBusy)
                return 1;
    return 0;
}

// commandMode is 0 for a unit that was never completed, 1 when idle and 2 while a command is under
// way. A command that waits leaves mode 2 set, so the next frame goes straight back to its
// handler.
void ResourceServer::runUnit(RcsvUnit* u) {
    if (u->commandMode == 0)
        return;
    for (;;) {
        if (u->commandMode == 1) {
            RcsvCommandNode* n;
            {
                YqSynchLock hold(lock_);
                n = u->queue;
                if (n)
                    u->queue = n->next;
            }
            if (!n)
                return;
            // Handler and value are copied out because the node is freed before the command runs.
            u->current = n->handler;
            u->currentValue = n->value;
            YqFree(n, YQ_CALLER());
            u->commandMode = 2;
            u->step = 0;
            u->depth = 0;
            u->statusWord |= RcsvUnit::kBusy;
        }
        if (!u->current(u))
            return;
        u->current = nullptr;
        u->commandMode = 1;
        // With more commands waiting the loop goes on in the same frame, so a release followed by
        // a load can both start here; otherwise the busy bit is dropped.
        if (!u->queue) {
            u->statusWord &= ~RcsvUnit::kBusy;
            return;
        }
    }
}

void ResourceServer::Phase2Begin() {
    if (!readyOnce_) {
        readyOnce_ = 1;
        SetStatus(GetStatus() | kStatusReady);
    }
    bool busy = false;
    // Units run in bucket order, not by dependency: a part visited before its parent sees the
    // parent's loaded status only in the next frame.
    for (RcsvUnit* head : buckets_)
        for (RcsvUnit *u = head, *next = nullptr; u; u = next) {
            next = u->next;
            runUnit(u);
            busy = busy || (u->statusWord & RcsvUnit::kBusy);
        }
    SetStatus(busy ? GetStatus() | kBusy : GetStatus() & ~kBusy);
}

KdContainer* ResourceServer::CreateObject(int32_t type, const char*, void* data, uint32_t size,
                                          int32_t) {
    if (type != kRcsvTypeCollision && type != kRcsvTypeNativeData &&
        type != kRcsvTypeResourceData && type != kRcsvTypeMlx) {
        YqPrintError("RCSV: CreateResource: Invalid resource type %d.\n", static_cast<int>(type));
        return nullptr;
    }
    if (type == kRcsvTypeMlx) {
        // The image is read in place: it must be one whole chunk within the data.
        auto* image = static_cast<SvChunkHeader*>(data);
        // Only the header and the total extent are checked for this type, whereas the others below
        // have their whole chunk tree checked.
        if (!data || size < 32 || !SvChunkHeaderSane(image) || SvChunkExtent(image) > size)
            return nullptr;
        return new KdMlxResource(image);
    }
    if (!data || size < 32 || !SvChunkCheckTree(static_cast<SvChunkHeader*>(data), size))
        return nullptr;
    // The object manager keeps a copy of the chunk as the object's container: the data may lie
    // in a buffer that is read over.
    auto* chunk = static_cast<SvChunkHeader*>(data);
    if (type == kRcsvTypeCollision)
        return new KdContainerCollision(chunk);
    if (type == kRcsvTypeNativeData)
        return new KdContainerFrda(chunk);
    return new KdContainerFrrs(chunk);
}

// ---- Static registrations ----

KdBoundResource::KdBoundResource(int32_t type, const char* directory, const char* file,
                                 int32_t flag)
    : record{type, directory, file, 0, 0}, directoryFlag(flag) {
    // Appends at the tail, so createStatic creates the units in the order of registration.
    prev_ = g_boundLast;
    (g_boundLast ? g_boundLast->next_ : g_boundFirst) = this;
    g_boundLast = this;
}

KdBoundResource::~KdBoundResource() {
    (prev_ ? prev_->next_ : g_boundFirst) = next_;
    (next_ ? next_->prev_ : g_boundLast) = prev_;
}

KdBoundResource* KdBoundResource::First() {
    return g_boundFirst;
}

// ---- Global forms ----

uint64_t RcsvCreateResource(int32_t type, const char* directory, const char* file,
                            int32_t directoryFlag, uint32_t parentLow, uint32_t parentHigh,
                            int32_t subIndex, uint32_t caller) {
    // Without a server the result is 0, the same as for a failed creation, so callers need only
    // one test.
    ResourceServer* s = ResourceServer::GetInstance();
    return s ? s->CreateResource(type, directory, file, directoryFlag, parentLow, parentHigh,
                                 subIndex, caller ? caller : YQ_CALLER())
             : 0;
}

int RcsvEnableResource(uint64_t id, uint32_t caller) {
    ResourceServer* s = ResourceServer::GetInstance();
    return s ? s->EnableResource(id, caller ? caller : YQ_CALLER()) : 0;
}

// Gives null for any index but 0 and 1, which callers have to check before using the text.
const char* RcsvGetRootName(int32_t index) {
    switch (index) {
        case 0:
            return "./data/qz";
        case 1:
            return "./test/mission/qz";
        default:
            return nullptr;
    }
}

Task* RcsvProcessCreate(Task* parent, const char*, int32_t, int32_t) {
    // The constructor also makes the new server the one GetInstance returns, so the global forms
    // work as soon as this call is done.
    return new ResourceServer(parent);
}
