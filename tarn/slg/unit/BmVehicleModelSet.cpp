/*
 * Makes one drawable object per loaded part, joins them into a tree under the body and takes the
 * tree apart on destruction. Create asks the parts model for the objects and hands them to the
 * constructor, which keeps them until the destructor releases them. The parts model is only
 * remembered: the set does not delete it.
 */
#include "tarn/slg/unit/BmVehicleModelSet.h"

#include <initializer_list>
#include <new>

#include "tarn/slg/unit/BmVehiclePartsModel.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/sv/object/SvModel.h"

namespace {
constexpr int32_t kBody = 0, kTurret = 1, kArmor = 2, kShoulder = 3, kBackpack = 4;
}  // namespace

BmVehicleModelSet* BmVehicleModelSet::Create(BmVehiclePartsModel* parts) {
    SvModelObject* objects[kParts] = {};
    for (int32_t i = 0; parts && i < kParts; ++i)
        objects[i] = parts->CreatePart(i, 0);
    auto* set = new (std::nothrow) BmVehicleModelSet(objects, parts);
    // No set took the objects over, so they are released here.
    if (!set)
        for (SvModelObject* o : objects)
            if (o)
                o->Release();
    return set;
}

BmVehicleModelSet::BmVehicleModelSet(SvModelObject* const objects[kParts],
                                     BmVehiclePartsModel* parts)
    : parts_(parts) {
    for (int32_t i = 0; i < kParts; ++i)
        objects_[i] = objects ? objects[i] : nullptr;
    // Without a body nothing is attached, not even the shoulder to its turret.
    if (SvModelObject* body = objects_[kBody]) {
        for (int32_t part : {kArmor, kBackpack, kTurret})
            if (objects_[part])
                SvModelObject::AttachChild(body, objects_[part]);
        if (objects_[kTurret] && objects_[kShoulder])
            SvModelObject::AttachChild(objects_[kTurret], objects_[kShoulder]);
    }
}

// Links go first, turret before body; then each object is released once.
BmVehicleModelSet::~BmVehicleModelSet() {
    if (objects_[kTurret])
        SvModelObject::DetachAllChildren(objects_[kTurret]);
    if (objects_[kBody])
        SvModelObject::DetachAllChildren(objects_[kBody]);
    for (SvModelObject*& o : objects_) {
        if (o)
            o->Release();
        o = nullptr;
    }
}

SvModelObject* BmVehicleModelSet::GetPart(int32_t i) const {
    return objects_[i >= 0 && i < kParts ? i : 0];
}

void BmVehicleModelSet::SelectVariant(int32_t n) {
    for (SvModelObject* o : objects_)
        SlgApplyDetailLevel(o, n);
}
