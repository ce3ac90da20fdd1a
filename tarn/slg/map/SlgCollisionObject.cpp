#include "tarn/slg/map/SlgCollisionObject.h"

#include "tarn/yq/YqTag.h"

SlgCollisionObject::SlgCollisionObject(Task* parent) : BmUnit(parent) {
    SetTag(YqMakeTag("SCOL"));
}

int SlgCollisionObject::IsVisible() const {
    return (hidden_ & (kHidden2 | kHidden4)) == 0 && (flags & kNoDraw) == 0;
}
