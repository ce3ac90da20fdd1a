#pragma once
// The talk classes' side of the resource server: resource status, enabling and disabling, the
// loaded file image, and a texture object built from a loaded texture file.
#include <cstdint>

class SvObject;
class SvTexture;
struct SvTexImage;
struct SvClutImage;
class VokTextBox;
struct SvMatrix;

constexpr int32_t kTalkResourceEnabled = 3;
constexpr int32_t kTalkResourceLoading = 4;

int32_t BmTalkResourceStatus(uint64_t id);
void BmTalkEnableResource(uint64_t id);
void BmTalkDisableResource(uint64_t id);
// The loaded file image of a resource and its size (null when none).
const uint8_t* BmTalkResourceData(uint64_t id, uint32_t* size);
// The resource's object (a container such as a model set), or null.
SvObject* BmTalkResourceObject(uint64_t id);
// A texture object over a texture file image of `size` bytes (null when it is none or failed).
SvTexture* BmTalkTextureFromImage(const void* image, uint32_t size);
// A texture object over a loaded texture resource (null when it cannot be made).
SvTexture* BmTalkTextureFromResource(uint64_t id);
// The image and palette of a texture's entry; its texel size (0 when the entry is missing).
bool BmTalkTextureEntry(const SvTexture* texture, int32_t entry, const SvTexImage** image,
                        const SvClutImage** clut);
float BmTalkTextureWidth(const SvTexture* texture, int32_t entry);
float BmTalkTextureHeight(const SvTexture* texture, int32_t entry);

// The text task's side: the draw of one text object and the reveal interval. The text folder
// installs them; until then the message window's text draw serves.
struct BmTalkTextHooks {
    void (*draw)(VokTextBox* text, int batch, const SvMatrix* transform);
    float (*revealInterval)();
};
void BmTalkSetTextHooks(const BmTalkTextHooks* hooks);
void BmTalkDrawText(VokTextBox* text, int batch, const SvMatrix* transform);
// The text task's reveal interval, or -1 when it is not known.
float BmTalkRevealInterval();
