/*
 * Supplies four text ids and their styles to the common text list, which runs the menu itself.
 */
#include "standard/menu/system/VersusEtcMenuListScreen.h"

namespace {

constexpr int32_t kTexts[4] = {273, 274, 275, 276};
constexpr int32_t kStyles[4] = {1, 1, 1, 1};

}  // namespace

VersusEtcMenuListScreen::VersusEtcMenuListScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : CommonTextListScreen(owner, id, heap, 272, kTexts, kStyles, 4, 3) {}
