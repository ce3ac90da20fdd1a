/*
 * Reads a model file in the background and turns its entries into an array of counted objects.
 * Phase2Begin drives it: step_ stays at 1 until a work buffer is free and the file opens, at 2
 * while the load buffer reads, then goes to 3 for ready or -1 for failed. The load buffer has this
 * task as its client, and LoadEntry makes the object for an entry, over several calls if it is an
 * MLX. An object in the making is held by pending_ and moves into objects_ through store().
 */
#include "tarn/framework/BindedResourceLoader.h"

#include <cstdio>
#include <cstring>

#include "tarn/framework/BindedResource.h"
#include "tarn/framework/KdContainer.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr uint32_t kUnit = 2048;
constexpr int32_t kEntriesPerRun = 8;
constexpr int kMlxStepsPerCall = 9;
constexpr int32_t kEntryMlx = 10;

}  // namespace

BindedResourceLoader::BindedResourceLoader(Task* parent, BindedResource* owner,
                                           const uint32_t* table, const char* root,
                                           const char* path)
    : BindedLoaderTask(parent, owner, YqMakeTag("ICBR")), load_(this), table_(table) {
    std::snprintf(root_, sizeof(root_), "%s", root ? root : "");
    // The model file: everything before the path's last dot, then ".MMF".
    if (!makePath(path_, sizeof(path_), path, ".MMF")) {
        fail();
        return;
    }
    // The owner refuses a table whose word 3 is above 4096, so the cast stays positive and the
    // size product below cannot overflow. A count of 0 leaves objects_ null.
    bound_ = table ? static_cast<int32_t>(table[3]) : 0;
    if (bound_ > 0) {
        const uint32_t size = static_cast<uint32_t>(bound_) * sizeof(KdContainer*);
        objects_ = static_cast<KdContainer**>(YqAlloc(size, YQ_CALLER()));
        if (!objects_) {
            fail();
            return;
        }
        std::memset(objects_, 0, size);
    }
}

// Only the first made_ slots hold objects. An object that was created but not yet stored, such as
// a half-loaded MLX, is held by pending_ alone and needs its own release.
BindedResourceLoader::~BindedResourceLoader() {
    releaseBuffers();
    for (int32_t i = 0; i < made_; ++i)
        if (objects_[i])
            objects_[i]->Release();
    if (pending_)
        pending_->Release();
    if (objects_)
        YqFree(objects_, YQ_CALLER());
}

int32_t BindedResourceLoader::WorkBufferSize() {
    return BindedLoadWork::Size();
}

void BindedResourceLoader::releaseBuffers() {
    // The load buffer was opened on the memory of work_, so it is reset before that memory is
    // given back.
    load_.Reset();
    work_.Release();
}

void BindedResourceLoader::fail() {
    // No case in Phase2Begin matches -1, so later calls do nothing.
    step_ = -1;
    finishFailed();
}

void BindedResourceLoader::Phase2Begin() {
    switch (step_) {
        case 0:
        case 1: {
            // While no work buffer can be had, step_ stays at 1 and the next call tries again.
            step_ = 1;
            if (!work_.Acquire())
                return;
            if (!load_.Open(root_, path_, work_.GetData(), work_.GetSize(), kUnit)) {
                fail();
                return;
            }
            step_ = 2;
            return;
        }
        case 2: {
            const int32_t status = load_.Step();
            if (status == QzLoadBuffer::kFailed) {
                fail();
                return;
            }
            if (status == QzLoadBuffer::kBusy)
                return;
            // The file must give exactly as many objects as the table names: too few is caught
            // here, too many already in store().
            if (made_ != bound_) {
                fail();
                return;
            }
            step_ = 3;
            finishReady();
            return;
        }
        default:
            return;
    }
}

void BindedResourceLoader::BeginEntry() {
    entryState_ = 0;
    pending_ = nullptr;
}

KdContainer* BindedResourceLoader::GetMade(int32_t i) const {
    return (objects_ && i >= 0 && i < made_) ? objects_[i] : nullptr;
}

int BindedResourceLoader::store() {
    if (made_ >= bound_ || !objects_) {
        // More entries than the binding names: the array is never overrun.
        pending_->Release();
        pending_ = nullptr;
        return kEntryFailed;
    }
    // The reference passes from pending_ to the array, so the destructor releases it once.
    objects_[made_++] = pending_;
    pending_ = nullptr;
    entryState_ = 1;
    // With a limit of 8, stores one to seven return kEntryDone; the eighth makes calls_ 8, which
    // is above 7, so the count restarts and kEntryLimit is returned. The object is stored in
    // either case.
    if (++calls_ > kEntriesPerRun - 1) {
        calls_ = 0;
        return kEntryLimit;
    }
    return kEntryDone;
}

int BindedResourceLoader::LoadEntry(QzLoadItem* item, uint8_t*) {
    switch (entryState_) {
        case 0: {
            char ext[8] = {};
            const char* dot = std::strrchr(item->name, '.');
            // Copies at most seven characters, so the last byte of ext stays zero. A name ending
            // in ".mlx" gives "MLX", and a name without a dot gives an empty extension.
            for (int i = 0; dot && dot[1 + i] && i < 7; ++i) {
                const char ch = dot[1 + i];
                ext[i] = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
            }
            KdContainer* o =
                ResourceServer::CreateObject(static_cast<int32_t>(item->kind), ext, item->data,
                                             item->dataSize, (item->flags & 0x80000000u) ? 2 : 0);
            // pending_ does not hold the object yet, so a failed one must be released here.
            if (!o || o->IsFailed()) {
                if (o)
                    o->Release();
                YqPrintf("BindedResource: Load FAILED.\n");
                return kEntryFailed;
            }
            pending_ = o;
            if (item->kind != uint32_t(kRcsvTypeMlx))
                return store();
            // The state outlasts the call: if the MLX needs more time, the next call resumes below
            // instead of creating the object again. Falling through does its first steps at once.
            entryState_ = kEntryMlx;
            [[fallthrough]];
        }
        case kEntryMlx: {
            auto* mlx = static_cast<KdMlxResource*>(pending_);
            // At most nine steps run per call, which bounds the time spent in one go. If neither
            // flag is set by then, kEntryLoading leaves pending_ and the state as they are for the
            // next call.
            for (int k = 0; k < kMlxStepsPerCall &&
                            !(mlx->flags & (KdContainer::kReady | KdContainer::kFailed));
                 ++k)
                mlx->LoadStep();
            if (!(mlx->flags & (KdContainer::kReady | KdContainer::kFailed)))
                return kEntryLoading;
            if (mlx->IsFailed()) {
                // A failed MLX is not stored as if it had loaded.
                mlx->Release();
                pending_ = nullptr;
                YqPrintf("BindedResource: Load FAILED.\n");
                return kEntryFailed;
            }
            return store();
        }
        case 1:
            return pending_ ? store() : kEntryFailed;
        default:
            YqPrintf("BindedResource: -- Load FAILED.\n");
            return kEntryFailed;
    }
}
