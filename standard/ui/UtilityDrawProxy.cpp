/*
 * Wraps the held object's draw in a begin and an end step, each using its hook when set and the
 * shared sprite batch otherwise; without an object neither step runs.
 */
#include "standard/ui/UtilityDrawProxy.h"

#include "standard/ui/SpriteBatch.h"

namespace {

void (*gBeginForeign)() = nullptr;
void (*gEndForeign)() = nullptr;

}  // namespace

void UtilityForeignDrawSetHooks(void (*begin)(), void (*end)()) {
    gBeginForeign = begin;
    gEndForeign = end;
}

void UtilityDrawProxy::Draw() {
    if (object_ == nullptr) {
        return;
    }
    if (gBeginForeign != nullptr) {
        gBeginForeign();
    } else {
        SharedSpriteBatch().Suspend();
    }
    object_->Draw();
    if (gEndForeign != nullptr) {
        gEndForeign();
    } else {
        SharedSpriteBatch().Reset();
    }
}
