#pragma once
// Makers of the products the folders above the interface core install: the text and talk
// products (types 2 to 6) and the front-end menus (8 options, 9 save and load, 10 the common
// background, 11 the common menu frame); the manager's factory asks them before its
// request-keeping stand-in.
#include <cstdint>

class IfController;
class IfParts;

using IfProductMaker = IfController* (*)(IfController* manager, int32_t productId, IfParts* sender);

constexpr int32_t kIfFirstMadeProduct = 2;
constexpr int32_t kIfLastMadeProduct = 11;

// Installs (null: removes) the maker of a product type 2..11; other types are ignored.
void IfSetProductMaker(int32_t productId, IfProductMaker maker);
// The installed maker of a type, or null.
IfProductMaker IfGetProductMaker(int32_t productId);
