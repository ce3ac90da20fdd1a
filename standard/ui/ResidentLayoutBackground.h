#pragma once
// ResidentLayoutBackground: the resident animated background: an item of its pack's "parts"
// layout shown on the attach part of an item of its "layout" layout. Numbers 3 and 4 are not
// layout backgrounds and are ignored.
// Module of the screen framework; it uses the resident screen base and the layouts.
#include <cstdint>

#include "standard/ui/ResidentScreenBase.h"

class ResidentLayoutBackground : public ResidentScreenBase {
  public:
    using ResidentScreenBase::ResidentScreenBase;
    ~ResidentLayoutBackground() override;

    void Request(int32_t number) override;
    // 1 while a background exists and it is fading in or shown.
    int32_t IsShowing() const;
    const DrawObjectQlvBase* GetParts() const { return parts_; }
    const DrawObjectQlvBase* GetLayout() const { return layout_; }

  protected:
    int32_t PackIdOf(int32_t number) const override;
    void BuildBackground() override;
    void DestroyBackground() override;
    DrawObjectQlvBase* ShownObject() const override { return parts_; }
    void PlaceBackground() override;

  private:
    CommonPackLayout partsLayout_;
    CommonPackLayout layoutLayout_;
    DrawObjectQlvBase* parts_ = nullptr;
    DrawObjectQlvBase* layout_ = nullptr;
    int32_t attachItem_ = 0;
};
