#pragma once
// CommonPackLayout: one layout resource of a loaded layout pack (the common pack of the
// resident screens) bound into its own texture set, with the item list its instances are
// made from.
// Module of the screen framework; it uses the file manager and the layout resources.
#include <cstdint>

#include "standard/ui/QlvRuntime.h"

class CHeap;
class DrawObjectQlvBase;
class QlvTextureSet;

class CommonPackLayout {
  public:
    // Binds the "QLV" resource of the name in the pack of the file id; false (said once per
    // name) when the pack is not loaded or lacks the resource.
    bool Open(int32_t packId, const char* name, CHeap* heap);
    // The instance of the first item, or of the item with the id; none when it is missing.
    DrawObjectQlvBase* CreateFirst(CHeap* heap) const;
    DrawObjectQlvBase* Create(int32_t itemId, CHeap* heap) const;
    void Close();
    bool IsOpen() const { return set_ != nullptr; }
    // The item record of the id (null when missing) and the bound texture set, for the
    // controls that build their own instances.
    const uint8_t* Item(int32_t itemId) const;
    const uint8_t* ItemByName(const char* name) const;
    const uint8_t* FirstItem() const {
        return set_ != nullptr && items_.count > 0 ? items_.items : nullptr;
    }
    const QlvTextureSet* Set() const { return set_; }

  private:
    QlvTextureSet* set_ = nullptr;
    QlvItemList items_{nullptr, 0};
};
