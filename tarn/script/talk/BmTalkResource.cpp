/*
 * Wraps the resource server and texture lookup for the talk classes, so that a missing server, a
 * zero id or a missing entry gives 0 or null and no crash. Textures are built from checked file
 * images, and their sizes are read through one shared entry lookup. Text drawing goes through a
 * hook table kept in one global, with the message window's hook as fallback.
 */
#include "tarn/script/talk/BmTalkResource.h"

#include "tarn/framework/ResourceServer.h"
#include "tarn/script/talk/IfPartsWindowText.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvTextureLookup.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

const BmTalkTextHooks* g_textHooks = nullptr;

}  // namespace

int32_t BmTalkResourceStatus(uint64_t id) {
    ResourceServer* rs = ResourceServer::GetInstance();
    return rs && id ? rs->GetResourceStatus(id) : 0;
}

void BmTalkEnableResource(uint64_t id) {
    if (id)
        RcsvEnableResource(id);
}

void BmTalkDisableResource(uint64_t id) {
    ResourceServer* rs = ResourceServer::GetInstance();
    if (rs && id)
        rs->DisableResource(id);
}

const uint8_t* BmTalkResourceData(uint64_t id, uint32_t* size) {
    ResourceServer* rs = ResourceServer::GetInstance();
    // `size` is written on each path, so it is 0 whenever the result is null.
    const void* data = rs && id ? rs->GetData(id) : nullptr;
    *size = data ? rs->GetDataSize(id) : 0;
    return static_cast<const uint8_t*>(data);
}

SvObject* BmTalkResourceObject(uint64_t id) {
    ResourceServer* rs = ResourceServer::GetInstance();
    return rs && id ? rs->GetResource(id) : nullptr;
}

SvTexture* BmTalkTextureFromImage(const void* image, uint32_t size) {
    auto* chunk = static_cast<const SvChunkHeader*>(image);
    // The 32 header bytes must be there before the tree check may read them. A null image with
    // size 0, as BmTalkResourceData gives for an unloaded resource, ends here.
    if (!chunk || size < 32 || !SvChunkCheckTree(chunk, size))
        return nullptr;
    SvTexture* t = SvTextureCreateFromChunk(chunk);
    // A failed or empty texture is released here, so callers need only test for null.
    if (t && (t->IsFailed() || t->count <= 0)) {
        t->Release();
        t = nullptr;
    }
    return t;
}

SvTexture* BmTalkTextureFromResource(uint64_t id) {
    uint32_t size = 0;
    const uint8_t* data = BmTalkResourceData(id, &size);
    return BmTalkTextureFromImage(data, size);
}

bool BmTalkTextureEntry(const SvTexture* texture, int32_t entry, const SvTexImage** image,
                        const SvClutImage** clut) {
    *image = nullptr;
    *clut = nullptr;
    // The image is required, but the palette may stay null on success.
    return texture && SvTextureLookup(texture, entry, image, clut) && *image;
}

float BmTalkTextureWidth(const SvTexture* texture, int32_t entry) {
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    // Returns 0 for a missing entry, so callers must test before dividing by it.
    return BmTalkTextureEntry(texture, entry, &image, &clut) ? float(SvTexImageGetWidth(image))
                                                             : 0.0f;
}

float BmTalkTextureHeight(const SvTexture* texture, int32_t entry) {
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    return BmTalkTextureEntry(texture, entry, &image, &clut) ? float(SvTexImageGetHeight(image))
                                                             : 0.0f;
}

void BmTalkSetTextHooks(const BmTalkTextHooks* hooks) {
    // Keeps the pointer, not a copy, so the table must outlive its use; null restores the
    // fallbacks.
    g_textHooks = hooks;
}

void BmTalkDrawText(VokTextBox* text, int batch, const SvMatrix* transform) {
    if (g_textHooks && g_textHooks->draw)
        g_textHooks->draw(text, batch, transform);
    else if (IfWindowTextDraw draw = IfPartsWindowText::GetDrawHook())
        draw(text, batch, transform);
}

float BmTalkRevealInterval() {
    return g_textHooks && g_textHooks->revealInterval ? g_textHooks->revealInterval() : -1.0f;
}
