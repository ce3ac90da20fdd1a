#pragma once
// The check a picture stored in save data passes before it is registered as a texture: a
// texture image header of a known kind with a width and a height, whose palette and pixels
// fit in the block the save format gives it. A forged or damaged header shows no picture.
// Module of the start and system menus; it uses the texture images of the system services.
#include <cstdint>

constexpr uint32_t kSaveEmblemImageBytes = 4128;
constexpr uint32_t kSavePhotoImageBytes = 17408;

bool SaveImageFits(const void* image, uint32_t blockBytes);
