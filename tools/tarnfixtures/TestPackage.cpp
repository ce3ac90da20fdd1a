/*
 * Gives the package guest memory through plain function pointers. These carry no state, so a
 * shared map owns each buffer under its data address, and freeing erases that entry.
 */
#include "tools/tarnfixtures/TestPackage.h"

#include <map>

namespace tarnfix {

namespace {

std::map<void*, std::unique_ptr<GuestBuffer>>& images() {
    static std::map<void*, std::unique_ptr<GuestBuffer>> m;
    return m;
}

void* guestAlloc(uint32_t size) {
    auto b = std::make_unique<GuestBuffer>(size);
    void* at = b->data();
    images()[at] = std::move(b);
    return at;
}

void guestFree(void* data) {
    images().erase(data);
}

const QzPackageAllocator kGuest = {&guestAlloc, &guestFree};

}  // namespace

TestPackageFile::TestPackageFile(const Bytes& file) : file_(std::make_unique<GuestBuffer>(file)) {
    QzPackageSetAllocator(&kGuest);
}

// Bases are built in declaration order, so the image and the allocator are ready before
// QzPackage's constructor receives the pointer.
TestPackage::TestPackage(const Bytes& file, MakeLink makeLink)
    : TestPackageFile(file),
      QzPackage(file_->data(), file.size()),
      makeLink_(std::move(makeLink)) {}

QzLink* TestPackage::CreateLink(QzLink* parent) {
    return makeLink_ ? makeLink_(this, parent) : nullptr;
}

}  // namespace tarnfix
