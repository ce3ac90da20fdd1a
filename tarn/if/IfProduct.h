#pragma once
// The part-holding side of a screen: its root part (kind 2), its main part, the block of cache
// ids it asks for, its serial, its message entry and the layout builder.
#include <cstdint>

class IfController;
class IfParts;
class IfPartsFactory;
class SvSprite;
class SvObject;
struct IfMessage;

class IfProduct {
  public:
    explicit IfProduct(int16_t idCount) : idCount_(idCount) {}
    virtual ~IfProduct() = default;
    IfProduct(const IfProduct&) = delete;
    IfProduct& operator=(const IfProduct&) = delete;

    virtual int OnMessage(IfParts* sender, IfMessage* message) = 0;
    virtual IfController* GetController() { return nullptr; }
    virtual int CreateParts(IfPartsFactory* factory) = 0;
    // Builds the layout's part tree under the root; 0 (logged, nothing built) for a layout
    // that is malformed or larger than the builder's tables.
    virtual int BuildFromLayout(IfPartsFactory* factory, const void* layout, uint32_t size,
                                SvSprite* const* spriteTable, SvObject* const* textureTable,
                                int32_t tableCount);

    // 0 when the product already has a root; null asks the server for one.
    int SetRoot(IfParts* root);
    IfParts* GetParts(int32_t id);

    IfParts* GetRoot() const { return root_; }
    void ClearRoot() { root_ = nullptr; }
    IfParts* GetMain() const { return main_; }
    void SetMain(IfParts* main) { main_ = main; }
    int16_t GetIdCount() const { return idCount_; }
    int32_t GetSerial() const { return serial_; }

  private:
    IfParts* root_ = nullptr;
    IfParts* main_ = nullptr;
    int16_t idCount_;
    int32_t serial_ = -1;
};
