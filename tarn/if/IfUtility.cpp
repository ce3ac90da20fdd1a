#include "tarn/if/IfUtility.h"

#include <cstdio>
#include <cstring>

#include "tarn/yq/YqLog.h"

namespace IfUtility {

int32_t GetFaceNumber(int32_t memberKind, int32_t number) {
    if (memberKind == 0)
        return number * 10;
    if (memberKind == 1)
        return 3000 + number * 10;
    return -1;
}

int GetFaceTextureName(int32_t memberKind, int32_t number, char* directory, size_t directorySize,
                       char* name, size_t nameSize) {
    const int32_t face = GetFaceNumber(memberKind, number);
    if (face < 0 || !directory || !name || directorySize == 0 || nameSize == 0)
        return 0;
    std::snprintf(directory, directorySize < 23 ? directorySize : 23, "%s",
                  "data/resource/if/face");
    std::snprintf(name, nameSize, "tnif_ba_face%04d.htx", int(face));
    return 1;
}

int32_t GetClassIcon(int32_t c) {
    struct Band {
        int32_t last, icon;
    };
    static constexpr Band kBands[] = {{3, 4},  {6, 5},   {10, 6},  {13, 7},  {17, 8},
                                      {20, 9}, {24, 10}, {27, 11}, {31, 12}, {34, 13}};
    if (c < 4)
        return 4;
    for (const Band& b : kBands)
        if (c <= b.last)
            return b.icon;
    return 4;
}

int32_t GetWeaponIcon(int32_t t) {
    // Icon by weapon type 0..50; -1 marks a type without an icon.
    static constexpr int8_t kIcons[51] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  1,  1,  1,
                                          0,  2,  3,  3,  3,  6,  6,  9,  7,  7,  7,  15, 16,
                                          19, 18, -1, 17, -1, 12, 11, 13, 13, 4,  5,  10, 3,
                                          -1, 20, 20, 19, 19, 19, 15, 15, 16, 19, 19, 19};
    if (t < 0 || t > 50 || kIcons[t] < 0) {
        YqPrintWarning("[IfUtility] Error. Can't show weapon icon.");
        return 0;
    }
    return kIcons[t];
}

}  // namespace IfUtility
