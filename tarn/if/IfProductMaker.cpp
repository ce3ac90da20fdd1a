/*
 * Keeps one table of maker function pointers indexed by product type minus 2, so types 2 to 24 use
 * entries 0 to 22; an entry nobody has set reads as null.
 */
#include "tarn/if/IfProductMaker.h"

namespace {

IfProductMaker g_makers[kIfLastMadeProduct - kIfFirstMadeProduct + 1] = {};

bool inRange(int32_t productId) {
    return productId >= kIfFirstMadeProduct && productId <= kIfLastMadeProduct;
}

}  // namespace

void IfSetProductMaker(int32_t productId, IfProductMaker maker) {
    if (inRange(productId))
        g_makers[productId - kIfFirstMadeProduct] = maker;
}

IfProductMaker IfGetProductMaker(int32_t productId) {
    return inRange(productId) ? g_makers[productId - kIfFirstMadeProduct] : nullptr;
}
