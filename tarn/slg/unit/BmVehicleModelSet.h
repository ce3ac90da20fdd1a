#pragma once
// The drawable objects of a vehicle's parts 0-6 (body, turret, armor, shoulder, backpack,
// palette model, vehicle pack container) made from a loaded parts model and joined into one
// hierarchy: armor, backpack and turret hang on the body, the shoulder on the turret.
#include <cstdint>

class BmVehiclePartsModel;
class SvModelObject;

class BmVehicleModelSet {
  public:
    static constexpr int32_t kParts = 7;

    // A set over the parts model's part objects (none without a parts model); null when the
    // allocation fails.
    static BmVehicleModelSet* Create(BmVehiclePartsModel* parts);
    // A set over part objects already made (owned by the set from here on).
    explicit BmVehicleModelSet(SvModelObject* const objects[kParts],
                               BmVehiclePartsModel* parts = nullptr);
    ~BmVehicleModelSet();
    BmVehicleModelSet(const BmVehicleModelSet&) = delete;
    BmVehicleModelSet& operator=(const BmVehicleModelSet&) = delete;

    // Part object i; an index above 6 reads part 0.
    SvModelObject* GetPart(int32_t i) const;
    BmVehiclePartsModel* GetPartsModel() const { return parts_; }
    // Selects variant (detail level) n, at most each model's last, on every present part.
    void SelectVariant(int32_t n);

  private:
    BmVehiclePartsModel* parts_;
    SvModelObject* objects_[kParts] = {};
};
