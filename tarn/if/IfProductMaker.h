#pragma once
// Makers of the products the folders above the interface core install: the text and talk
// products (types 2 to 6) and the front-end menus (8 options, 9 save and load, 10 the common
// background, 11 the common menu frame; 22-24, the contents and the trial guides, for the
// adventure manager); the managers' factories ask them before their stand-ins.
#include <cstdint>

class IfController;
class IfParts;

using IfProductMaker = IfController* (*)(IfController* manager, int32_t productId, IfParts* sender);

constexpr int32_t kIfFirstMadeProduct = 2;
constexpr int32_t kIfLastMadeProduct = 24;

// Installs (null: removes) the maker of a product type 2..24; other types are ignored.
void IfSetProductMaker(int32_t productId, IfProductMaker maker);
// The installed maker of a type, or null.
IfProductMaker IfGetProductMaker(int32_t productId);
