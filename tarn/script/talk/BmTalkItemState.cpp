/*
 * Makes `world` an identity matrix, since the header gives it no initialiser.
 */
#include "tarn/script/talk/BmTalkItemState.h"

BmTalkItemState::BmTalkItemState() {
    SvMtxIdentity(&world);
}
