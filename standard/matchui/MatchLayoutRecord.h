#pragma once
// MatchLayoutRecord: one of the fifteen match layouts: its "QLV" resource found in its layout
// pack, its instance (two for the player layout, one per side) bound on the 2D heap, and the
// layout's first data word (its item table) copied when the first instance is made.
// Module of the match interface; it uses the layout resources of the screen framework.
#include <cstdint>

#include "standard/ui/QlvRuntime.h"

class CHeap;
class DrawObjectQlvBase;
class FileBase;
class QlvResource;
class QlvTextureSet;

class MatchLayoutRecord {
  public:
    MatchLayoutRecord() = default;
    MatchLayoutRecord(const MatchLayoutRecord&) = delete;
    MatchLayoutRecord& operator=(const MatchLayoutRecord&) = delete;
    ~MatchLayoutRecord() { Release(); }

    // Finds the named resource in the pack (none while the pack is missing or not loaded).
    void Find(const FileBase* pack, const char* name, bool twoInstances);
    // Makes the instances still missing; nothing without a resource.
    void Instantiate(CHeap* heap);
    void Release();

    bool IsReady() const { return resource_ != nullptr && instances_[0] != nullptr; }
    bool HasTwoInstances() const { return twoInstances_ != 0; }
    const QlvResource* GetResource() const { return resource_; }
    // Instance 0, or 1 for the second side of a two-instance layout; null otherwise.
    const QlvTextureSet* GetInstance(int32_t i) const {
        return i == 0 || (i == 1 && twoInstances_ != 0) ? instances_[i] : nullptr;
    }
    uint32_t GetFirstWord() const { return firstWord_; }
    QlvItemList Items() const { return items_; }
    // The draw object of an item of the layout, made from instance 0 or 1; null when missing.
    DrawObjectQlvBase* CreateItem(int32_t itemId, CHeap* heap, int32_t instance = 0) const;
    DrawObjectQlvBase* CreateItemByName(const char* name, CHeap* heap) const;

  private:
    uint8_t twoInstances_ = 0;
    const QlvResource* resource_ = nullptr;
    QlvTextureSet* instances_[2] = {nullptr, nullptr};
    int32_t spare_ = 0;
    uint32_t firstWord_ = 0;
    QlvItemList items_{nullptr, 0};
};
