/*
 * Stores the chosen picture number, where 40 resets it to 0 and 39 leaves it unchanged.
 */
#include "standard/ui/ResidentImageBackground.h"

int32_t ResidentImageBackground::SelectImage(int32_t image, int32_t /*variant*/) {
    if (image == 40) {
        picture = 0;
    } else if (image != 39) {
        picture = image;
    }
    return picture;
}
