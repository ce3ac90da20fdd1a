#include "standard/app/MenuCtrlFactory.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuCtrlStandIn.h"
#include "standard/ui/MenuCtrl.h"

namespace {

struct MakerEntry {
    char name[48];
    MenuCtrlMake make;
    MenuCtrlSetup setup;
};

// Fixed storage: the registry outlives every game heap.
constexpr int kMaxMakers = 192;
MakerEntry gMakers[kMaxMakers];
int gMakerCount = 0;

MakerEntry* Find(const char* className) {
    if (className == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < gMakerCount; ++i) {
        if (std::strcmp(gMakers[i].name, className) == 0) {
            return &gMakers[i];
        }
    }
    return nullptr;
}

// The largest block a null set-up stands for.
constexpr uint32_t kMaxZeroBlock = 256;

}  // namespace

bool RegisterMenuController(const char* className, MenuCtrlMake make, MenuCtrlSetup setup) {
    if (className == nullptr || make == nullptr) {
        std::fprintf(stderr, "menu factory: registration without a name or maker refused\n");
        return false;
    }
    // A name may have at most 47 characters, which leaves room for the terminating zero that
    // Find's strcmp relies on.
    if (std::strlen(className) >= sizeof gMakers[0].name) {
        std::fprintf(stderr, "menu factory: class name %s too long\n", className);
        return false;
    }
    // A name that is already present keeps its entry and gets the new functions, so registering it
    // twice uses no second place.
    MakerEntry* e = Find(className);
    if (e == nullptr) {
        if (gMakerCount >= kMaxMakers) {
            std::fprintf(stderr, "menu factory: registry full, %s refused\n", className);
            return false;
        }
        e = &gMakers[gMakerCount++];
        std::memset(e->name, 0, sizeof e->name);
        std::memcpy(e->name, className, std::strlen(className));
    }
    e->make = make;
    e->setup = setup;
    return true;
}

bool IsMenuControllerRegistered(const char* className) {
    return Find(className) != nullptr;
}

void ClearMenuControllers() {
    // The old entries stay in the array, but Find stops at the count and later registrations
    // overwrite them.
    gMakerCount = 0;
}

MenuCtrl* CreateMenuCtrl(const char* className, TaskBase* menuTask, const void* block,
                         uint32_t size, CHeap* heap) {
    static const uint8_t kZero[kMaxZeroBlock] = {};
    if (block == nullptr) {
        block = kZero;
        // The size is cut to what kZero really holds: a null block with size 300 reaches the
        // set-up as 256 zero bytes.
        if (size > kMaxZeroBlock) {
            size = kMaxZeroBlock;
        }
    }
    // The chosen heap stays current until the function returns, so allocations made by the maker
    // and by the set-up inside Prepare come from it.
    HeapScope scope(heap != nullptr ? heap : MemCurrentHeap());
    const MakerEntry* e = Find(className);
    MenuCtrl* ctrl = nullptr;
    MenuCtrlSetup setup = nullptr;
    if (e != nullptr) {
        ctrl = e->make(menuTask, heap);
        setup = e->setup;
    } else {
        auto* standIn = new MenuCtrlStandIn(menuTask, heap, className);
        ctrl = standIn;
        if (standIn != nullptr) {
            // The lambda captures nothing, so it converts to the plain function pointer that
            // MenuCtrlSetup requires.
            setup = [](MenuCtrl* c, const void* b, uint32_t n) {
                static_cast<MenuCtrlStandIn*>(c)->Setup(b, n);
            };
        }
    }
    if (ctrl == nullptr) {
        std::fprintf(stderr, "menu factory: %s does not fit its heap\n",
                     className != nullptr ? className : "(null)");
        return nullptr;
    }
    MenuCtrl::Prepare(ctrl, nullptr, setup, block, size);
    return ctrl;
}
