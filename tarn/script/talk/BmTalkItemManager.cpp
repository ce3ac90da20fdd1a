/*
 * Keeps the talk items in a table indexed by id and runs their draw pass. Callers hand items over
 * with AddItem and queue ids with RequestDraw; Draw then sorts the queue, gives each item its
 * depth and calls the item's own Draw, which calls back into SelectRenderEnv for its environment.
 * Slot 0 is never handed out, so id 0 can mean "no item" throughout. The table and the queue share
 * one capacity and grow together. Draw leaves the queue filled, and ClearRequests empties it.
 */
#include "tarn/script/talk/BmTalkItemManager.h"

#include <cstring>
#include <new>

#include "tarn/framework/EnvServer.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr int32_t kInitialCapacity = 16;
constexpr int32_t kGrowth = 16;
// Ids are one byte, so 256 entries is the largest table whose indices, up to 255, still fit.
constexpr int32_t kMaxCapacity = 256;
constexpr float kFirstDepth = -150.0f;
constexpr float kDepthStep = 2.0f;
constexpr int kOverlayEnvCapacity = 256;

BmTalkItemManager* g_itemManager = nullptr;
[[maybe_unused]] constexpr uint32_t kManagerTag = YqMakeTag("TIMA");

// The whole word is compared: the upper half ranks the items, and the lower half, a serial number
// set by AddItem, orders those of equal rank by when they were added.
uint32_t keyOf(const BmTalkItem* item) {
    return item->State().priority;
}

}  // namespace

BmTalkItemManager* BmTalkItemManager::Create() {
    if (g_itemManager) {
        YqPrintTagged(&kManagerTag, "[%s]!failed! aleady created", "Create");
        return g_itemManager;
    }
    // The constructor has already set g_itemManager by the time this assignment stores the same
    // pointer. A manager whose Init failed is still returned; it has no table and refuses items.
    g_itemManager = new (std::nothrow) BmTalkItemManager;
    if (!g_itemManager)
        YqPrintTagged(&kManagerTag, "[%s]!failed! new returend NULL", "Create");
    return g_itemManager;
}

BmTalkItemManager* BmTalkItemManager::Get() {
    if (!g_itemManager)
        YqPrintTagged(&kManagerTag, "[%s]!failed! not created", "Get");
    return g_itemManager;
}

BmTalkItemManager* BmTalkItemManager::Instance() {
    return g_itemManager;
}

void BmTalkItemManager::Destroy() {
    BmTalkItemManager* m = g_itemManager;
    if (!m)
        return;
    // The global pointer stays valid while the destructor runs, so code reached from an item's
    // destructor can still find this manager.
    delete m;
    g_itemManager = nullptr;
}

BmTalkItemManager::BmTalkItemManager() : tag_(YqMakeTag("TIMA")) {
    if (!g_itemManager)
        g_itemManager = this;  // items made during Init find their manager
    Init();
}

BmTalkItemManager::~BmTalkItemManager() {
    freeAll();
    tag_ = kYqTagDead;
    if (g_itemManager == this)
        g_itemManager = nullptr;
}

void BmTalkItemManager::freeAll() {
    if (items_) {
        for (int32_t i = 0; i < capacity_; ++i) {
            // Entries may be cleared by the deletion of an earlier item (its children).
            BmTalkItem* item = items_[i];
            if (!item)
                continue;
            // The slot is emptied before the delete, so a lookup made during the item's destructor
            // does not find it and it cannot be deleted twice.
            items_[i] = nullptr;
            delete item;
        }
        YqFree(items_);
    }
    if (requests_)
        YqFree(requests_);
    items_ = nullptr;
    requests_ = nullptr;
    capacity_ = 0;
    requestCount_ = 0;
    releaseOverlayEnv();
}

int BmTalkItemManager::Init() {
    // Dropping the old contents first lets Init be called again on a manager in use. It also
    // leaves the capacity at 0 if an allocation below fails. The flags are kept.
    freeAll();
    items_ = static_cast<BmTalkItem**>(YqAlloc(uint32_t(kInitialCapacity * sizeof(BmTalkItem*))));
    requests_ = static_cast<uint8_t*>(YqAlloc(uint32_t(kInitialCapacity)));
    if (!items_ || !requests_) {
        YqPrintTagged(&tag_, "[%s]!failed! malloc returend NULL", "Init");
        if (items_)
            YqFree(items_);
        if (requests_)
            YqFree(requests_);
        items_ = nullptr;
        requests_ = nullptr;
        return 0;
    }
    std::memset(static_cast<void*>(items_), 0, kInitialCapacity * sizeof(BmTalkItem*));
    std::memset(requests_, 0, kInitialCapacity);
    capacity_ = kInitialCapacity;
    requestCount_ = 0;
    serial_ = 0;
    lastId_ = 0;
    return 1;
}

// Returns the index of the first new slot, which is the old capacity: growing from 16 to 32
// returns 16. A return of 0 means failure, with the old arrays untouched.
int32_t BmTalkItemManager::reallocateItems() {
    // Growth from 240 is the last one allowed, as 240 + 15 is below 256; at 256 entries the table
    // is full for good.
    if (capacity_ + 15 >= kMaxCapacity) {
        YqPrintTagged(&tag_, "[%s]!failed! array size is over", "_reallocateItems");
        return 0;
    }
    const int32_t grown = capacity_ + kGrowth;
    auto* items = static_cast<BmTalkItem**>(YqAlloc(uint32_t(grown * sizeof(BmTalkItem*))));
    auto* requests = static_cast<uint8_t*>(YqAlloc(uint32_t(grown)));
    // Both arrays must be there before either is replaced, so that table and queue keep the same
    // length.
    if (!items || !requests) {
        YqPrintTagged(&tag_, "[%s]!failed! malloc returend NULL", "_reallocateItems");
        if (items)
            YqFree(items);
        if (requests)
            YqFree(requests);
        return 0;
    }
    std::memset(static_cast<void*>(items), 0, size_t(grown) * sizeof(BmTalkItem*));
    std::memset(requests, 0, size_t(grown));
    if (items_) {
        std::memcpy(static_cast<void*>(items), items_, size_t(capacity_) * sizeof(BmTalkItem*));
        YqFree(items_);
    }
    if (requests_) {
        // Requests queued before the growth are carried over and will still be drawn.
        std::memcpy(requests, requests_, size_t(capacity_));
        YqFree(requests_);
    }
    const int32_t first = capacity_;
    items_ = items;
    requests_ = requests;
    capacity_ = grown;
    return first;
}

uint8_t BmTalkItemManager::assignId(uint8_t last) {
    const int32_t c = capacity_;
    if (c > 1)
        for (int32_t i = 0; i < c; ++i) {
            // Starts just after the last id and wraps within 1 to c - 1, leaving out slot 0. With
            // 16 slots, last 5 tries 6 first and last 15 gives 15 % 15 + 1 = 1. An id that was
            // just freed is thus not the first to be used again.
            const int32_t id = ((int32_t(last) + i) % (c - 1)) + 1;
            if (!items_[id])
                return uint8_t(id);
        }
    return uint8_t(reallocateItems());
}

// Takes ownership in either case: a refused item is deleted here, and the caller must not use its
// pointer after a return of 0.
uint8_t BmTalkItemManager::AddItem(BmTalkItem* item) {
    if (!item) {
        YqPrintTagged(&tag_, "[%s]!failed! item is null", "AddItem");
        return 0;
    }
    const uint8_t id = items_ ? assignId(lastId_) : 0;
    lastId_ = id;
    if (!id) {
        delete item;
        return 0;
    }
    item->State().id = id;
    items_[id] = item;
    // Only the lower half is replaced. A priority of 0x00200000 added with serial 7 becomes
    // 0x00200007. The serial has 16 bits and starts again at 0 after 65535.
    item->State().priority = (item->State().priority & 0xFFFF0000u) | serial_;
    ++serial_;
    return id;
}

BmTalkItem* BmTalkItemManager::FindQuiet(uint8_t id) const {
    if (!items_ || id == 0 || int32_t(id) >= capacity_)
        return nullptr;
    return items_[id];
}

BmTalkItem* BmTalkItemManager::SearchItem(uint8_t id) {
    if (!items_ || id == 0)
        return nullptr;
    if (int32_t(id) >= capacity_) {
        ErrorDialogPrintf(8002, "%d is over.", int(id));
        return nullptr;
    }
    BmTalkItem* item = items_[id];
    // A mismatch is only logged; the item in the slot is returned all the same.
    if (item && item->GetId() != id)
        YqPrintTagged(&tag_, "[%s]!failed! id is defferent", "SearchItem");
    return item;
}

int BmTalkItemManager::DeleteItem(uint8_t id) {
    BmTalkItem* item = SearchItem(id);
    if (!item)
        return 0;
    // As in freeAll, the slot is cleared first. A request still queued for this id is passed over
    // by Draw while the slot is empty.
    items_[id] = nullptr;
    delete item;
    return 1;
}

int BmTalkItemManager::DeleteByTag(uint32_t tag) {
    int any = 0;
    for (int32_t i = 1; i < capacity_; ++i) {
        // The slot is read afresh on each pass because deleting one item may also have removed
        // others further on.
        BmTalkItem* item = items_[i];
        if (item && item->GetTag() == tag && (item->GetFlags() & BmTalkItem::kShown))
            any |= DeleteItem(uint8_t(i));
    }
    return any;
}

int BmTalkItemManager::DeleteTransparent() {
    int any = 0;
    for (int32_t i = 1; i < capacity_; ++i) {
        BmTalkItem* item = items_[i];
        // Unlike DeleteByTag this does not look at kShown, so hidden items go as well.
        if (item && BmTalkChannel(item->State().colour, 3) == 0)
            any |= DeleteItem(uint8_t(i));
    }
    return any;
}

// The lowest id wins when several items carry the value.
uint8_t BmTalkItemManager::FindByValue(uint32_t value) const {
    for (int32_t i = 1; i < capacity_; ++i)
        if (items_[i] && items_[i]->GetValue() == value)
            return uint8_t(i);
    return 0;
}

int BmTalkItemManager::SetValueOfShown(uint32_t value) {
    int any = 0;
    for (int32_t i = 1; i < capacity_; ++i)
        if (items_[i] && (items_[i]->GetFlags() & BmTalkItem::kShown)) {
            items_[i]->SetValue(value);
            any = 1;
        }
    return any;
}

int BmTalkItemManager::RequestDraw(uint8_t id) {
    if (!requests_) {
        YqPrintTagged(&tag_, "[%s]!failed! not created", "RequestDraw");
        return 0;
    }
    // The queue holds as many ids as the table has slots. Neither the id nor repeats are checked
    // here; an id without an item is skipped when drawing.
    if (requestCount_ < capacity_) {
        requests_[requestCount_++] = id;
        return 1;
    }
    ErrorDialogPrintf(8003, "Draw request is over.");
    return 0;
}

void BmTalkItemManager::sortRequestedDraws() {
    if (!items_ || !requests_) {
        YqPrintTagged(&tag_, "[%s]!failed! not created", "_sortRequestedDraws");
        return;
    }
    if (requestCount_ > capacity_) {
        ErrorDialogPrintf(8003, "Draw request is over.");
        return;
    }
    const int32_t n = requestCount_;
    int32_t gap = n;
    bool swapped = false;
    do {
        // Comb sort: the gap shrinks by 1.3 each round, for 16 requests 12, 9, 6, 4, 3, 2, 1.
        // Rounds with gap 1 repeat until one passes without a swap. Such a sort does not preserve
        // the order of equal keys, which is why the serial in the key matters.
        gap = gap * 10 / 13;
        if (gap < 1)
            gap = 1;
        swapped = false;
        for (int32_t i = 0; i + gap < n; ++i) {
            const BmTalkItem* a = FindQuiet(requests_[i]);
            const BmTalkItem* b = FindQuiet(requests_[i + gap]);
            if (a && b && keyOf(b) < keyOf(a)) {
                const uint8_t t = requests_[i];
                requests_[i] = requests_[i + gap];
                requests_[i + gap] = t;
                swapped = true;
            }
        }
    } while (gap > 1 || swapped);
}

int BmTalkItemManager::Draw() {
    if (!items_ || !requests_) {
        YqPrintTagged(&tag_, "[%s]!failed! not created", "Draw");
        return 0;
    }
    if (requestCount_ > capacity_) {
        ErrorDialogPrintf(8003, "Draw request is over.");
        return 0;
    }
    sortRequestedDraws();
    SvEnv* env = baseEnv();
    if (!env)
        return 0;
    // The early returns all come before this point, so the pass environment set here is cleared
    // again on every path.
    BmTalkSetPassEnv(env);
    SvSetCurrentEnv(env);
    SvRenderAttr* attr = SvEnv::GetWritableAttr(env);
    const uint8_t filter = attr ? attr->filterMode : 0;
    if (attr)
        attr->filterMode = 1;
    float depth = kFirstDepth;
    int drew = 0;
    for (int32_t i = 0; i < requestCount_; ++i) {
        BmTalkItem* item = FindQuiet(requests_[i]);
        if (!item)
            continue;
        BmTalkItemState& s = item->State();
        // Depths are -150 plus multiples of 2, which a float holds exactly, so an item keeping its
        // place in the order passes this test unchanged and needs no new matrix.
        if (s.translate.z != depth) {
            s.translate.z = depth;
            s.matrixDirty = 1;
        }
        if (s.matrixDirty)
            item->BuildWorldMatrix();
        // Only an item that drew uses up a depth. If the second of three returns 0, the first has
        // -150 and the third gets -148.
        if (item->Draw()) {
            depth += kDepthStep;
            drew = 1;
        }
    }
    // The attributes are fetched again because the items drawn in between may have changed which
    // ones are current.
    if (SvRenderAttr* now = SvEnv::GetWritableAttr(env))
        now->filterMode = filter;
    BmTalkRestoreEnv();
    BmTalkSetPassEnv(nullptr);
    return drew;
}

SvEnv* BmTalkItemManager::baseEnv() const {
    SvEnv* env = BmTalkDefaultEnv();
    // Without an environment server the default is the current one, which the overlay may be.
    return overlay_ && env == overlay_ ? base_ : env;
}

SvEnv* BmTalkItemManager::SelectRenderEnv(uint8_t id) {
    SvEnv* env = baseEnv();
    if (flags_ & kOverlay) {
        const BmTalkItem* marker = FindQuiet(FindByValue(kOverlayMarker));
        const BmTalkItem* item = FindQuiet(id);
        // The marker itself counts as overlay. With its key at 0x00300004, an item at 0x00300005
        // goes to the overlay and one at 0x00300003 stays in the base. If there is no marker, or
        // the overlay cannot be made, the base is used.
        if (marker && item && keyOf(item) >= keyOf(marker))
            if (SvEnv* overlay = getOverlayEnv())
                env = overlay;
    } else {
        releaseOverlayEnv();
    }
    if (env)
        SvSetCurrentEnv(env);
    return env;
}

SvEnv* BmTalkItemManager::getOverlayEnv() {
    if (overlay_)
        return overlay_;
    // Remembered before the overlay exists, since later the default may turn out to be the overlay
    // itself.
    base_ = BmTalkDefaultEnv();
    KdEnv* parent = g_pEnvServer ? g_pEnvServer->GetRoot(2) : nullptr;
    overlay_ = new (std::nothrow) KdEnv(parent, kOverlayEnvCapacity);
    if (!overlay_)
        return nullptr;
    SvAttrSetFlags(&overlay_->initialAttr, 0xFFFFFFFFu, 0x8000u);
    overlay_->initialAttr.filterMode = 1;
    return overlay_;
}

SvEnv* BmTalkItemManager::GetOverlayEnvIfMade() const {
    return overlay_;
}

void BmTalkItemManager::releaseOverlayEnv() {
    if (!overlay_)
        return;
    KdEnv* e = overlay_;
    overlay_ = nullptr;
    // The current environment is moved off the overlay before its release. Without a server the
    // default would be that same overlay, hence the remembered base.
    if (SvGetCurrentEnv() == e)
        SvSetCurrentEnv(g_pEnvServer ? BmTalkDefaultEnv() : base_);
    base_ = nullptr;
    e->Release();
}
