#include "standard/app/MenuCtrlStandIn.h"

#include <cstdio>
#include <cstring>

namespace {

// Classes already reported, so a menu opened again logs nothing new.
constexpr int kMaxReports = 128;
char gReported[kMaxReports][48];
int gReportCount = 0;

bool Reported(const char* name) {
    for (int i = 0; i < gReportCount; ++i) {
        if (std::strcmp(gReported[i], name) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

MenuCtrlStandIn::MenuCtrlStandIn(TaskBase* owner, CHeap* heap, const char* className)
    : MenuCtrl(owner, heap) {
    if (className != nullptr) {
        // Copying at most 47 characters into the zero-filled array keeps the name terminated.
        std::strncpy(className_, className, sizeof className_ - 1);
    }
}

void MenuCtrlStandIn::Setup(const void* block, uint32_t size) {
    // A longer block is cut: of 200 bytes, the first 128 are kept and SetupSize gives 128.
    setupSize_ = size < kMaxSetup ? size : kMaxSetup;
    if (block != nullptr && setupSize_ > 0) {
        std::memcpy(setup_, block, setupSize_);
    }
    CreateScreens();
}

int32_t MenuCtrlStandIn::Update() {
    // Before Start the update returns 1 and neither logs nor closes anything.
    if (started_ == 0) {
        return 1;
    }
    if (!Reported(className_)) {
        std::fprintf(stderr, "%s: screens not built, closed at once\n",
                     className_[0] != 0 ? className_ : "(unnamed controller)");
        if (gReportCount < kMaxReports) {
            // Both arrays are 48 bytes, so the terminator is copied along with the name.
            std::memcpy(gReported[gReportCount++], className_, sizeof className_);
        }
    }
    // A child reports finished to its parent; a stacked controller leaves the stack.
    if (Parent() == nullptr && ChildFlag() == 0) {
        PopAndCloseScreens();
    }
    return 3;
}

bool MenuCtrlStandIn::WasReported(const char* className) {
    return className != nullptr && Reported(className);
}

void MenuCtrlStandIn::ResetReports() {
    gReportCount = 0;
}
