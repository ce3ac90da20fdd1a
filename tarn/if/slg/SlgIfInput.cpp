/*
 * Gathers the reading in a zeroed local, so a non-null `out` is overwritten whole.
 */
#include "tarn/if/slg/SlgIfInput.h"

#include "tarn/framework/BmPad.h"

void SlgIfGetSubStick(BmVec4* out) {
    if (!out)
        return;
    BmVec4 v{0.0f, 0.0f, 0.0f, 0.0f};
    if (BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr)
        pad->GetStick(&v, 1);
    *out = v;
}
