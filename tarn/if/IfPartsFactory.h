#pragma once
// Parts factories: one creator per part kind (17 slots). The basic and the extended factory
// make the standard classes; products derive a factory and replace single creators.
#include <cstdint>

class IfParts;
class IfProduct;
class SvSprite;
class SvObject;

struct IfPartsDesc {
    int16_t id;
    IfProduct* owner;
    SvSprite* sprite;
    SvObject* texture;  // a texture surface or a texture object
    int32_t word;       // 100 with sprite data, else 0
};

class IfPartsFactory {
  public:
    IfPartsFactory() = default;
    virtual ~IfPartsFactory() = default;
    IfPartsFactory(const IfPartsFactory&) = delete;
    IfPartsFactory& operator=(const IfPartsFactory&) = delete;

    virtual IfParts* CreateSprite(const IfPartsDesc& desc);      // 1: kind 3
    virtual IfParts* CreateNumber(const IfPartsDesc& desc);      // 2: kind 4
    virtual IfParts* CreateText(const IfPartsDesc& desc);        // 3: kind 5
    virtual IfParts* CreateListGroup(const IfPartsDesc& desc);   // 4: kind 6
    virtual IfParts* CreateButton(const IfPartsDesc& desc);      // 5: kind 8
    virtual IfParts* CreatePlain13(const IfPartsDesc& desc);     // 6: kind 13
    virtual IfParts* CreateValue(const IfPartsDesc& desc);       // 7: kind 7
    virtual IfParts* CreatePlain12(const IfPartsDesc& desc);     // 8: kind 12
    virtual IfParts* CreatePlain9(const IfPartsDesc& desc);      // 9: kind 9
    virtual IfParts* CreatePlain10(const IfPartsDesc& desc);     // 10: kind 10
    virtual IfParts* CreateScrollBar(const IfPartsDesc& desc);   // 11: kind 11
    virtual IfParts* CreateScrollList(const IfPartsDesc& desc);  // 12: kind 14
    virtual IfParts* CreatePointer(const IfPartsDesc& desc);     // 13: kind 3
    virtual IfParts* CreateClamped(const IfPartsDesc& desc);     // 14: kind 16
    virtual IfParts* CreateNavigator(const IfPartsDesc& desc);   // 15: kind 17
    virtual IfParts* CreateSlot16(const IfPartsDesc&) { return nullptr; }
    virtual IfParts* CreateSlot17(const IfPartsDesc&) { return nullptr; }

    // The creator of slot 1-17; null for other numbers or a slot that makes nothing.
    IfParts* Create(int slot, const IfPartsDesc& desc);
};

// The extended factory: a sprite part with sprite data draws its animation, one with only a
// texture its textured rectangle, one with neither a coloured rectangle; its value part is the
// bar gauge; its scrolling list has a list area of its own size.
class IfPartsFactoryEx : public IfPartsFactory {
  public:
    IfParts* CreateSprite(const IfPartsDesc& desc) override;
    IfParts* CreateValue(const IfPartsDesc& desc) override;
    IfParts* CreateScrollList(const IfPartsDesc& desc) override;
};
