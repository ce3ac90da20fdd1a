/*
 * Chooses the class of a picture part by the request's type word; make() hands the request's id,
 * owner, sprite and texture to the constructor and gives null when memory runs out.
 */
#include "tarn/if/IfPartsTypeFactory.h"

#include <new>

#include "tarn/if/IfPartsImageForms.h"
#include "tarn/if/IfPartsSprite.h"

namespace {

template <class T>
IfParts* make(const IfPartsDesc& s) {
    return new (std::nothrow) T(s.id, s.owner, s.sprite, s.texture);
}

}  // namespace

IfParts* IfPartsTypeFactory::CreateSprite(const IfPartsDesc& s) {
    switch (s.word) {
        case 100:
            return make<IfPartsSprite>(s);
        case 101:
            return make<IfPartsImageQuad>(s);
        case 102:
            return make<IfPartsImageTint>(s);
        default:
            return make<IfPartsTexSprite>(s);
    }
}
