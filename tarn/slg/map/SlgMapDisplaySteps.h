#pragma once
// The display steps of map scenery: 0 waits for the area's request and enables the resources
// once, 1 waits while any of them loads, 2 applies them and sets the link's loaded bit, 10 stays
// shown while the request holds; when it goes the loaded bit is cleared, the resources are
// released and the steps start again, so they load on every activation of the area.
#include <cstdint>

#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/map/SlgMapEntity.h"

class SlgMapDisplaySteps {
  public:
    enum : int32_t { kWait = 0, kLoading = 1, kApply = 2, kShown = 10 };

    // One update over `count` ids (0 entries are skipped): `apply()` runs in step 2,
    // `release()` when the request goes. True while shown.
    template <class Apply, class Release>
    bool Update(SlgMapEntity* link, const uint64_t* ids, int32_t count, Apply apply,
                Release release) {
        ResourceServer* rs = ResourceServer::GetInstance();
        if (!rs)
            return false;
        switch (step_) {
            case kWait:
                if (!(link->GetFlags() & SlgMapEntity::kRequested))
                    return false;
                for (int32_t i = 0; i < count; ++i)
                    if (ids[i])
                        rs->EnableResource(ids[i]);
                requested_ = true;
                step_ = kLoading;
                [[fallthrough]];
            case kLoading:
                for (int32_t i = 0; i < count; ++i)
                    if (ids[i] && rs->GetResourceStatus(ids[i]) == kRcsvStatusEnabling)
                        return false;
                step_ = kApply;
                [[fallthrough]];
            case kApply:
                apply();
                link->SetFlags(SlgMapEntity::kLoaded);
                step_ = kShown;
                return true;
            case kShown:
                if (link->GetFlags() & SlgMapEntity::kRequested)
                    return true;
                link->ClearFlags(SlgMapEntity::kLoaded);
                release();
                Disable(ids, count);
                step_ = kWait;
                return false;
            default:
                return false;
        }
    }
    // Disables what the steps enabled (also on a kill).
    void Disable(const uint64_t* ids, int32_t count) {
        if (!requested_)
            return;
        if (ResourceServer* rs = ResourceServer::GetInstance())
            for (int32_t i = 0; i < count; ++i)
                if (ids[i])
                    rs->DisableResource(ids[i]);
        requested_ = false;
    }
    int32_t GetStep() const { return step_; }

  private:
    int32_t step_ = kWait;
    bool requested_ = false;
};
