#pragma once
// The texture list of a node's element: the element's list of resource indices (each a loaded
// "HTEX" entry of the node's library), else the texture objects its owner gave the block.
#include <cstdint>

class FrNode;
class SvTexture;

int32_t FrElementTextureCount(const FrNode* node);
// Null outside the list, for an entry that is no texture, or a broken library.
const SvTexture* FrElementTextureAt(const FrNode* node, int32_t i);
// The texture the element draws with: the block's current one, else a model element's model
// texture, else entry 0 of its list.
const SvTexture* FrElementCurrentTexture(const FrNode* node);
// The number of images of a texture (0 for none).
int32_t FrTextureEntryCount(const SvTexture* texture);
