/*
 * Finds the textures of a node's element in one of two sources: a list of library indices, which
 * wins whenever it is present, even if empty, or an array of pointers. FrElementTextureAt checks
 * its index against FrElementTextureCount, which gives 0 for a null node or block, so the pointers
 * it follows afterwards are known to be set.
 */
#include "tarn/ferrolin/nodes/FrElementTextures.h"

#include "tarn/ferrolin/FrData.h"
#include "tarn/ferrolin/FrElement.h"
#include "tarn/ferrolin/FrLibrary.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/FrNode.h"
#include "tarn/sv/texture/SvTexture.h"

int32_t FrElementTextureCount(const FrNode* n) {
    const FrElementBlock* b = n ? n->elementBlock : nullptr;
    if (!b)
        return 0;
    if (b->textureList)
        return int32_t(b->textureList->count);
    return b->textures ? b->textureCount : 0;
}

const SvTexture* FrElementTextureAt(const FrNode* n, int32_t i) {
    if (i < 0 || i >= FrElementTextureCount(n))
        return nullptr;
    if (const FrResourceList* l = n->elementBlock->textureList) {
        const auto* id = FrPtrAt<const int32_t>(l->records, uint32_t(i));
        const FrLibrary* lib = n->library;
        // An index within the count can still give null here, so callers must test the result.
        if (!id || *id < 0 || !lib || lib->IsBroken() ||
            lib->GetResourceKind(*id) != FrResourceTag("HTEX"))
            return nullptr;
        return static_cast<const SvTexture*>(lib->GetResource(*id));
    }
    return n->elementBlock->textures[i];
}

const SvTexture* FrElementCurrentTexture(const FrNode* n) {
    if (!n || !n->elementBlock)
        return nullptr;
    const FrElementBlock* b = n->elementBlock;
    // The block's own texture comes first; a holder whose texture is null or of another class
    // falls through to entry 0.
    if (b->texture)
        return b->texture;
    // A model element draws with its model's texture.
    if (b->kind == 0 && b->element)
        if (FrModelHolder* h = b->element->ModelHolder())
            if (const auto* t = dynamic_cast<const SvTexture*>(h->GetTexture()))
                return t;
    return FrElementTextureAt(n, 0);
}

int32_t FrTextureEntryCount(const SvTexture* t) {
    return t ? t->count : 0;
}
