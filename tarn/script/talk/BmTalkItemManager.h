#pragma once
// The item manager: owns every talk item of a scene by a one-byte id (a table grown by 16 up to
// 256 entries), finds and deletes items, collects the frame's draw requests, sorts them by the
// priority word and draws them back to front, and picks each item's draw environment (the 2D
// environment, or an overlay environment from the marker item on).
#include <cstdint>

class BmTalkItem;
class KdEnv;
class SvEnv;

class BmTalkItemManager {
  public:
    static constexpr uint32_t kOverlay = 0x1u;
    // The value of the item from whose priority on items draw in the overlay environment.
    static constexpr uint32_t kOverlayMarker = 0x80500000u;

    static BmTalkItemManager* Create();
    static BmTalkItemManager* Get();
    // The instance without a message (null when none).
    static BmTalkItemManager* Instance();
    static void Destroy();

    BmTalkItemManager();
    ~BmTalkItemManager();
    BmTalkItemManager(const BmTalkItemManager&) = delete;
    BmTalkItemManager& operator=(const BmTalkItemManager&) = delete;

    int Init();
    uint8_t AddItem(BmTalkItem* item);
    BmTalkItem* SearchItem(uint8_t id);
    // The item of an id without any message (null for 0, out of range or empty).
    BmTalkItem* FindQuiet(uint8_t id) const;
    int DeleteItem(uint8_t id);
    int DeleteByTag(uint32_t tag);
    int DeleteTransparent();
    uint8_t FindByValue(uint32_t value) const;
    int SetValueOfShown(uint32_t value);
    int RequestDraw(uint8_t id);
    void ClearRequests() { requestCount_ = 0; }
    int Draw();
    // The environment the item draws in, made current.
    SvEnv* SelectRenderEnv(uint8_t id);

    void SetFlags(uint32_t bits) { flags_ |= bits; }
    void ClearFlags(uint32_t bits) { flags_ &= ~bits; }
    uint32_t GetFlags() const { return flags_; }
    int32_t GetCapacity() const { return capacity_; }
    int32_t GetRequestCount() const { return requestCount_; }
    const uint8_t* GetRequests() const { return requests_; }
    uint8_t GetLastId() const { return lastId_; }
    SvEnv* GetOverlayEnvIfMade() const;

  private:
    int32_t reallocateItems();
    uint8_t assignId(uint8_t last);
    void sortRequestedDraws();
    SvEnv* getOverlayEnv();
    SvEnv* baseEnv() const;
    void releaseOverlayEnv();
    void freeAll();

    uint32_t tag_;
    uint32_t flags_ = 0;
    uint8_t lastId_ = 0;
    int32_t capacity_ = 0;
    BmTalkItem** items_ = nullptr;
    int32_t requestCount_ = 0;
    uint8_t* requests_ = nullptr;
    uint16_t serial_ = 0;
    KdEnv* overlay_ = nullptr;
    SvEnv* base_ = nullptr;  // the default environment when the overlay was made
};
