#include "standard/ui/ResidentLayoutBackground.h"

int32_t ResidentLayoutBackground::SelectImage(int32_t /*image*/, int32_t selected) {
    if (selected != 3 && selected != 4) {
        variant = selected;
    }
    return variant;
}
