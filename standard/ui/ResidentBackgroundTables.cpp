/*
 * Maps background numbers to pack ids by a fixed offset and answers the layout item lookups with
 * constants.
 */
#include "standard/ui/ResidentBackgroundTables.h"

namespace {

constexpr int32_t kFirstPack = 97;
constexpr int32_t kCount = 39;

}  // namespace

// Number 1 gives 97 and 39 gives 135; 0 and 40 give -1.
int32_t ResidentBgPackId(int32_t number) {
    return number >= 1 && number <= kCount ? kFirstPack + number - 1 : -1;
}

int32_t ResidentLayoutPackId(int32_t number) {
    return ResidentBgPackId(number);
}

int32_t ResidentLayoutPartsItem(int32_t) {
    return 1;
}

int32_t ResidentLayoutLayoutItem(int32_t) {
    return 1;
}

int32_t ResidentLayoutAttachItem(int32_t) {
    return 2;
}
