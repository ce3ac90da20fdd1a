/*
 * Counts references to a data block it never frees, and takes its own storage from FrAlloc.
 */
#include "tarn/ferrolin/FrNativeData.h"

#include "tarn/ferrolin/FrAlloc.h"

void* FrNativeData::operator new(size_t size) noexcept {
    return FrAlloc(static_cast<uint32_t>(size));
}

void FrNativeData::operator delete(void* p) noexcept {
    FrFree(p);
}

FrNativeData::FrNativeData(const uint8_t* body, uint32_t size) : body_(body), size_(size) {}

// Reaching 0 deletes nothing here; further releases keep returning 0.
int32_t FrNativeData::ReleaseReference(int all) {
    if (all)
        references_ = 0;
    else if (references_ > 0)
        --references_;
    return references_;
}
