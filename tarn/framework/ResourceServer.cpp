#include "tarn/framework/ResourceServer.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/framework/BindedResource.h"
#include "tarn/framework/BindedTexture.h"
#include "tarn/framework/KdContainerCollision.h"
#include "tarn/framework/KdContainerFrda.h"
#include "tarn/framework/KdContainerFrrs.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/Task.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

ResourceServer* g_server = nullptr;
char g_device[32] = "root_crifs+";

void copyText(char* out, size_t size, const char* text) {
    std::snprintf(out, size, "%s", text ? text : "");
}

}  // namespace

ResourceServer* ResourceServer::GetInstance() {
    if (!g_server)
        g_server = new (std::nothrow) ResourceServer;
    return g_server;
}

void ResourceServer::Destroy() {
    delete g_server;
    g_server = nullptr;
}

void ResourceServer::SetDevice(const char* device) {
    copyText(g_device, sizeof(g_device), device ? device : "root_crifs+");
}

ResourceServer::~ResourceServer() {
    for (RcsvResource*& head : buckets_)
        while (head) {
            RcsvResource* next = head->next;
            release(head);
            delete head;
            head = next;
        }
}

uint64_t ResourceServer::CreateResource(int32_t type, const char* folder, const char* name) {
    if (!isKnownType(type) || !name || !*name) {
        YqPrintError("RCSV: CreateResource: Invalid resource type %d.\n", static_cast<int>(type));
        return 0;
    }
    // A file already registered gives its resource again, with one more reference.
    for (RcsvResource* head : buckets_)
        for (RcsvResource* e = head; e; e = e->next)
            if (e->kind == type && std::strcmp(e->name, name) == 0 &&
                std::strcmp(e->location, folder ? folder : "") == 0) {
                ++e->refs;
                return e->id;
            }
    auto* r = new (std::nothrow) RcsvResource{};
    if (!r)
        return 0;
    r->id = nextId_++;
    r->kind = type;
    r->refs = 1;
    copyText(r->location, sizeof(r->location), folder);
    copyText(r->name, sizeof(r->name), name);
    RcsvResource*& head = buckets_[r->id % kBuckets];
    r->next = head;
    head = r;
    ++count_;
    return r->id;
}

RcsvResource* ResourceServer::FindResource(uint64_t id) const {
    for (RcsvResource* r = buckets_[id % kBuckets]; r; r = r->next)
        if (r->id == id)
            return r;
    return nullptr;
}

int ResourceServer::EnableResource(uint64_t id) {
    RcsvResource* r = FindResource(id);
    if (!r) {
        YqPrintError("RCSV: EnableResource: Invalid resource ID.\n");
        return 0;
    }
    if (r->enabled)
        return 1;
    // The folder is a path from the device root ("/data/qz", "./data/qz").
    const char* folder = r->location;
    while (*folder == '.' || *folder == '/')
        ++folder;
    char path[160];
    std::snprintf(path, sizeof(path), "%s%s%s", folder, *folder ? "/" : "", r->name);
    r->file = new (std::nothrow) YqFile(g_device, path);
    r->enabled = 1;
    // Opened first (which gives the size), then read into a buffer of the default heap; both
    // steps are served by packed archives too.
    if (r->file && !r->file->Open()) {
        delete r->file;
        r->file = nullptr;
    }
    return 1;
}

int ResourceServer::IsLoading() const {
    for (RcsvResource* head : buckets_)
        for (RcsvResource* r = head; r; r = r->next) {
            if (!r->enabled || r->failed || !r->file || r->file->IsFailed())
                continue;
            if (r->file->IsBusy() || !r->data)
                return 1;
            if (!isImageType(r->kind) &&
                (!r->object ||
                 !(r->object->IsReady() ||
                   (r->object->flags & (KdContainer::kReady | KdContainer::kFailed)))))
                return 1;
        }
    return 0;
}

int32_t ResourceServer::GetResourceStatus(uint64_t id) {
    RcsvResource* r = FindResource(id);
    if (!r) {
        YqPrintError("RCSV: GetResourceStatus: Invalid resource ID.\n");
        return kRcsvStatusIdle;
    }
    if (!r->enabled)
        return kRcsvStatusIdle;
    if (!r->file || r->file->IsFailed())
        return kRcsvStatusFailed;
    if (r->file->IsBusy())
        return kRcsvStatusLoading;
    if (!r->data) {
        const int32_t size = r->file->GetSize();
        r->data = size > 0 ? YqAlloc(static_cast<uint32_t>(size)) : nullptr;
        if (!r->data || !r->file->Read(r->data, 0, size)) {
            r->failed = 1;
            return kRcsvStatusFailed;
        }
        r->size = static_cast<uint32_t>(size);
        return kRcsvStatusLoading;
    }
    if (r->failed)
        return kRcsvStatusFailed;
    if (isImageType(r->kind))
        return kRcsvStatusLoaded;
    if (!r->object)
        makeObject(r);
    if (!r->object || r->object->IsFailed())
        return kRcsvStatusFailed;
    if (r->kind == kRcsvTypeMlx) {
        // An MLX container reads its file over several frames: one step per status poll.
        auto* mlx = static_cast<KdMlxResource*>(r->object);
        mlx->LoadStep();
        if (mlx->IsFailed())
            return kRcsvStatusFailed;
        return (mlx->flags & KdContainer::kReady) ? kRcsvStatusLoaded : kRcsvStatusLoading;
    }
    return (r->object->IsReady() || (r->object->flags & KdContainer::kReady)) ? kRcsvStatusLoaded
                                                                              : kRcsvStatusLoading;
}

bool ResourceServer::isImageType(int32_t type) {
    return type == kRcsvTypePackage || type == kRcsvTypeModel || type == kRcsvTypeTexture ||
           type == kRcsvTypeMotion || type == kRcsvTypeSprite;
}

bool ResourceServer::isKnownType(int32_t type) {
    return isImageType(type) || type == kRcsvTypeCollision || type == kRcsvTypeNativeData ||
           type == kRcsvTypeResourceData || type == kRcsvTypeBoundModel || type == kRcsvTypeMlx ||
           type == kRcsvTypeBoundTexture;
}

void ResourceServer::makeObject(RcsvResource* r) {
    if (r->kind == kRcsvTypeBoundModel || r->kind == kRcsvTypeBoundTexture) {
        auto* chunk = static_cast<SvChunkHeader*>(r->data);
        if (r->size >= 32 && SvChunkCheckTree(chunk, r->size)) {
            const char* folder = r->location;
            while (*folder == '.' || *folder == '/')
                ++folder;
            char path[160];
            std::snprintf(path, sizeof(path), "%s%s%s", folder, *folder ? "/" : "", r->name);
            if (r->kind == kRcsvTypeBoundModel)
                r->object = new BindedResource(chunk, g_device, path);
            else
                r->object = new BindedTexture(chunk, g_device, path);
        }
    } else {
        const char* dot = std::strrchr(r->name, '.');
        r->object = CreateObject(r->kind, dot ? dot + 1 : "", r->data, r->size, 0);
    }
    if (!r->object)
        r->failed = 1;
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

KdContainer* ResourceServer::GetObject(uint64_t id) const {
    RcsvResource* r = FindResource(id);
    return r ? r->object : nullptr;
}

const char* ResourceServer::GetResourceExtName(uint64_t id) const {
    RcsvResource* r = FindResource(id);
    return r ? r->name : nullptr;
}

void* ResourceServer::GetData(uint64_t id) const {
    RcsvResource* r = FindResource(id);
    if (!r || !r->file || !r->data || r->failed || r->file->IsBusy() || r->file->IsFailed())
        return nullptr;
    return r->data;
}

uint32_t ResourceServer::GetDataSize(uint64_t id) const {
    return GetData(id) ? FindResource(id)->size : 0;
}

void ResourceServer::release(RcsvResource* r) {
    if (r->object)
        r->object->Release();
    r->object = nullptr;
    delete r->file;
    r->file = nullptr;
    if (r->data)
        YqFree(r->data);
    r->data = nullptr;
    r->size = 0;
    r->failed = 0;
}

void ResourceServer::DisableResource(uint64_t id) {
    RcsvResource* r = FindResource(id);
    if (!r) {
        YqPrintf("RCSV: DisableResource: Invalid resource ID.\n");
        return;
    }
    release(r);
    r->enabled = 0;
}

int ResourceServer::DestroyResource(uint64_t id) {
    RcsvResource* r = FindResource(id);
    if (!r) {
        YqPrintf("RCSV: DestroyResource: Invalid resource ID.\n");
        return 0;
    }
    if (--r->refs > 0)
        return 1;
    for (RcsvResource** p = &buckets_[id % kBuckets]; *p; p = &(*p)->next)
        if (*p == r) {
            *p = r->next;
            break;
        }
    release(r);
    delete r;
    --count_;
    return 1;
}

uint64_t RcsvCreateResource(int32_t type, const char* folder, const char* name) {
    ResourceServer* s = ResourceServer::GetInstance();
    return s ? s->CreateResource(type, folder, name) : 0;
}

int RcsvEnableResource(uint64_t id, int32_t) {
    ResourceServer* s = ResourceServer::GetInstance();
    return s ? s->EnableResource(id) : 0;
}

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

namespace {

// The server's process: ready at once, it only parents the loaders (its own phases are
// skipped, its children's are not).
class RcsvProcess : public Task {
  public:
    explicit RcsvProcess(Task* parent) : Task(parent) {
        if (ResourceServer* s = ResourceServer::GetInstance())
            s->SetTask(this);
        SetStatus(GetStatus() | kStatusReady);
    }
    ~RcsvProcess() override {
        ResourceServer* s = ResourceServer::GetInstance();
        if (s && s->GetTask() == this)
            s->SetTask(nullptr);
    }
};

}  // namespace

Task* RcsvProcessCreate(Task* parent, const char*, int32_t, int32_t) {
    return new RcsvProcess(parent);
}
