#pragma once
// ScreenLayoutPack: the layout pack of one system menu screen, taken through the owner task's
// reference-counted registry on the screen's heap and waited for, and the texture sets of the
// layouts the screen instantiates from it (or from the already loaded common pack).
// Module of the application frame; it uses the task registry, the file layer and the
// screen framework's layout instances.
#include <cstdint>

#include "standard/ui/QlvRuntime.h"

class CHeap;
class DrawObjectQlvBase;
class FileBase;
class MenuScreen;
class QlvTextureSet;

class ScreenLayoutPack {
  public:
    static constexpr int32_t kSlots = 4;
    // The common pack the cursor frames come from (loaded at boot).
    static constexpr int32_t kCommonPack = 155;

    ScreenLayoutPack() = default;
    ScreenLayoutPack(const ScreenLayoutPack&) = delete;
    ScreenLayoutPack& operator=(const ScreenLayoutPack&) = delete;

    // Takes the pack of `id` for the screen and puts it on the screen's wait list.
    void Acquire(MenuScreen& screen, int32_t id);
    // Drops the texture sets and the pack reference.
    void Release(MenuScreen& screen);
    // Binds the "QLV" resource of the name of this pack (or, with a pack id, of that loaded
    // pack) into slot k; false (and a log line) when it is missing.
    bool Open(int32_t k, const char* name, CHeap* heap, int32_t packId = -1);
    const uint8_t* Item(int32_t k, int32_t id) const;
    const uint8_t* ItemByName(int32_t k, const char* name) const;
    const QlvTextureSet* Set(int32_t k) const;
    // An instance of item `id` of slot k on the heap; null when the slot or item is missing.
    DrawObjectQlvBase* Instance(int32_t k, int32_t id, CHeap* heap) const;
    DrawObjectQlvBase* InstanceByName(int32_t k, const char* name, CHeap* heap) const;
    FileBase* Pack() const { return pack_; }

  private:
    void Close();

    FileBase* pack_ = nullptr;
    int32_t id_ = -1;
    QlvTextureSet* sets_[kSlots] = {};
    QlvItemList items_[kSlots] = {};
};
