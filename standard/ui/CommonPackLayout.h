#pragma once
// CommonPackLayout: one layout resource of a loaded layout pack (the common pack of the
// resident screens) bound into its own texture set, with the item list its instances are
// made from.
// Module of the screen framework; it uses the file manager and the layout resources.
#include <cstdint>

#include "standard/ui/QlvRuntime.h"

class CHeap;
class FileBase;
class DrawObjectQlvBase;
class QlvTextureSet;

class CommonPackLayout {
  public:
    // Binds the "QLV" resource of the name in the pack of the file id; false (said once per
    // name) when the pack is not loaded or lacks the resource.
    bool Open(int32_t packId, const char* name, CHeap* heap);
    // The same in a pack file the caller holds.
    bool OpenIn(const FileBase* pack, const char* name, CHeap* heap);
    // The instance of the first item, or of the item with the id; none when it is missing.
    DrawObjectQlvBase* CreateFirst(CHeap* heap) const;
    DrawObjectQlvBase* Create(int32_t itemId, CHeap* heap) const;
    // The relocated item records by id, by name and the first one; none when missing.
    const uint8_t* Item(int32_t itemId) const;
    const uint8_t* ItemByName(const char* name) const;
    const uint8_t* FirstItem() const;
    const QlvTextureSet* Set() const { return set_; }
    void Close();
    bool IsOpen() const { return set_ != nullptr; }

  private:
    QlvTextureSet* set_ = nullptr;
    QlvItemList items_{nullptr, 0};
};
