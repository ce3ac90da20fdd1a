/*
 * Takes what an entity needs from its package's current link record when the link is made, and
 * looks up named entries and the objects behind them on request. Construction registers the link
 * in the package; Detach or the destructor takes it out. Lookups go through the package each time,
 * so after Detach they give null or 0.
 */
#include "tarn/sv/layers/QzLink.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"

namespace {

// The entries of a link record, whole in the owner's image, or null.
const QzLinkEntry* entriesOf(const QzPackage* owner, const QzLinkRecord* r) {
    const uint32_t n = r ? r->entryCount : 0;
    // Dividing the image size keeps n * 16 below from wrapping: a 64-byte image admits at most 4
    // entries.
    if (!owner || !n || n > owner->GetImageSize() / 16)
        return nullptr;
    return static_cast<const QzLinkEntry*>(owner->GetData(r->entries, n * 16));
}

}  // namespace

QzLink::QzLink(QzPackage* owner) : owner_(owner) {
    if (!owner)
        return;
    root_ = owner->GetRoot();
    linkRecord_ = owner->GetCurrentLinkRecord();
    if (const QzLinkRecord* r = linkRecord_) {
        id_ = r->id;
        value_ = r->value;
        if (const QzLinkEntry* e = entriesOf(owner, r)) {
            int64_t total = 0;
            for (uint32_t i = 0; i < r->entryCount; ++i)
                total += e[i].count;
            referenceTotal_ = int32_t(total);
            typeName_ = owner->GetText(e[r->entryCount - 1].name);
        }
    }
    owner->AddLink(this);
}

QzLink::~QzLink() {
    if (owner_)
        owner_->RemoveLink(this);
}

void QzLink::Detach() {
    if (owner_)
        owner_->RemoveLink(this);
    // With no owner left, the destructor does not leave the package a second time.
    owner_ = nullptr;
}

const QzLinkEntry* QzLink::FindEntry(const char* name) const {
    const QzLinkRecord* r = GetLinkRecord();
    const QzLinkEntry* e = entriesOf(owner_, r);
    if (!e || !name)
        return nullptr;
    for (uint32_t i = 0; i < r->entryCount; ++i)
        if (const char* n = owner_->GetText(e[i].name); n && std::strcmp(n, name) == 0)
            return &e[i];
    return nullptr;
}

uint32_t QzLink::GetEntryCount(const char* name) const {
    const QzLinkEntry* e = FindEntry(name);
    return e ? e->count : 0;
}

void* QzLink::GetLinkedObject(const char* name, uint32_t index) const {
    const QzLinkEntry* e = FindEntry(name);
    if (!e || index >= e->count)
        return nullptr;
    // Added in 64 bits so that a large index cannot wrap to a low offset; 0xFFFFFFFC is the last
    // one whose four bytes end within 32 bits.
    const uint64_t at = e->indices + uint64_t(index) * 4;
    const auto* indices = at <= 0xFFFFFFFCu
                              ? static_cast<const uint32_t*>(owner_->GetData(uint32_t(at), 4))
                              : nullptr;
    const QzPackageItem* item = indices ? owner_->GetItem(*indices) : nullptr;
    if (!item || !item->record || !guest::isValid(item->record, 1))
        return nullptr;
    return guest::toHost(item->record);
}
