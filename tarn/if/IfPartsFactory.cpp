/*
 * Turns a slot number and an IfPartsDesc into a newly allocated part. IfPartsFactory::Create picks
 * a virtual creator, so an override in a derived factory also takes effect for callers that know
 * the slot number alone. The creators go through make, for classes that fix their own kind, or
 * plain, for a bare IfParts with the kind passed in. The factory keeps no record of the parts, so
 * the caller holds the sole pointer that Create returns.
 */
#include "tarn/if/IfPartsFactory.h"

#include <new>

#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsPointer.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfPartsScrollList.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfPartsSpriteBase.h"
#include "tarn/if/IfPartsTextBase.h"

namespace {

// T needs a constructor taking id, owner, sprite and texture in this order. A failed allocation
// gives null instead of an exception, so callers must test the result. The word field of the
// description is not passed on.
template <class T>
IfParts* make(const IfPartsDesc& s) {
    return new (std::nothrow) T(s.id, s.owner, s.sprite, s.texture);
}

// The kind goes in as a number because no subclass exists here to supply it.
IfParts* plain(const IfPartsDesc& s, int32_t kind) {
    return new (std::nothrow) IfParts(s.id, s.owner, kind, s.sprite, s.texture);
}

}  // namespace

IfParts* IfPartsFactory::CreateSprite(const IfPartsDesc& s) {
    return make<IfPartsSpriteBase>(s);
}
IfParts* IfPartsFactory::CreateNumber(const IfPartsDesc& s) {
    return make<IfPartsNumber>(s);
}
IfParts* IfPartsFactory::CreateText(const IfPartsDesc& s) {
    return make<IfPartsTextBase>(s);
}
IfParts* IfPartsFactory::CreateListGroup(const IfPartsDesc& s) {
    return make<IfPartsRowList>(s);
}
IfParts* IfPartsFactory::CreateButton(const IfPartsDesc& s) {
    return make<IfPartsButton>(s);
}
IfParts* IfPartsFactory::CreatePlain13(const IfPartsDesc& s) {
    return plain(s, 13);
}
IfParts* IfPartsFactory::CreateValue(const IfPartsDesc& s) {
    return make<IfPartsGaugeBase>(s);
}
IfParts* IfPartsFactory::CreatePlain12(const IfPartsDesc& s) {
    return plain(s, 12);
}
IfParts* IfPartsFactory::CreatePlain9(const IfPartsDesc& s) {
    return plain(s, 9);
}
IfParts* IfPartsFactory::CreatePlain10(const IfPartsDesc& s) {
    return plain(s, 10);
}
IfParts* IfPartsFactory::CreateScrollBar(const IfPartsDesc& s) {
    return make<IfPartsScrollBar>(s);
}
IfParts* IfPartsFactory::CreateScrollList(const IfPartsDesc& s) {
    return make<IfPartsScrollList>(s);
}
IfParts* IfPartsFactory::CreatePointer(const IfPartsDesc& s) {
    return make<IfPartsPointer>(s);
}
IfParts* IfPartsFactory::CreateClamped(const IfPartsDesc& s) {
    return make<IfPartsViewPoint>(s);
}
IfParts* IfPartsFactory::CreateNavigator(const IfPartsDesc& s) {
    return make<IfPartsPointerNav>(s);
}

// Slot numbers are not kinds: slot 6 makes kind 13, while slot 13 calls CreatePointer. Null can
// mean an unknown slot, a creator that makes nothing (16 and 17 unless overridden) or a failed
// allocation.
IfParts* IfPartsFactory::Create(int slot, const IfPartsDesc& s) {
    switch (slot) {
        case 1:
            return CreateSprite(s);
        case 2:
            return CreateNumber(s);
        case 3:
            return CreateText(s);
        case 4:
            return CreateListGroup(s);
        case 5:
            return CreateButton(s);
        case 6:
            return CreatePlain13(s);
        case 7:
            return CreateValue(s);
        case 8:
            return CreatePlain12(s);
        case 9:
            return CreatePlain9(s);
        case 10:
            return CreatePlain10(s);
        case 11:
            return CreateScrollBar(s);
        case 12:
            return CreateScrollList(s);
        case 13:
            return CreatePointer(s);
        case 14:
            return CreateClamped(s);
        case 15:
            return CreateNavigator(s);
        case 16:
            return CreateSlot16(s);
        case 17:
            return CreateSlot17(s);
        default:
            return nullptr;
    }
}

IfParts* IfPartsFactoryEx::CreateSprite(const IfPartsDesc& s) {
    // The order decides when both are set: sprite data wins and the texture is still handed to the
    // constructor.
    if (s.sprite)
        return make<IfPartsSprite>(s);
    if (s.texture)
        return make<IfPartsTexSprite>(s);
    return make<IfPartsRect>(s);
}
IfParts* IfPartsFactoryEx::CreateValue(const IfPartsDesc& s) {
    return make<IfPartsGauge>(s);
}
IfParts* IfPartsFactoryEx::CreateScrollList(const IfPartsDesc& s) {
    return make<IfPartsSizedScrollList>(s);
}
