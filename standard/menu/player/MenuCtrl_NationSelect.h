#pragma once
// MenuCtrl_NationSelect ("NATIONSELECT"): a country in two steps: an area of the 8-area map,
// then a country of that area (MenuCtrl_NationTeamSelect). The chosen country goes to the
// opener's result word, which holds the initial value until then (and after a cancel). Area 1
// is one country, country 1, chosen at once.
// Module of the player management menus.
#include <cstdint>

#include "standard/menu/player/MenuCtrl_SelectListBase.h"

struct NationSelectParams {
    int32_t unused;
    int32_t initial;
    int32_t* result;
    int32_t messageFile;  // 0: 337
    int32_t messageId;    // 0: 500
};

class MenuCtrl_NationSelect : public MenuCtrl_SelectListBase {
  public:
    static constexpr int32_t kSingleCountryArea = 1;

    MenuCtrl_NationSelect(TaskBase* owner, CHeap* heap);

    void Setup(const void* block, uint32_t size);

    bool IsRefused(int32_t) override { return false; }
    int32_t OnDecide() override;
    int32_t OnResume() override;

    int32_t Done() const { return done_; }

  private:
    int32_t initial_ = 0;
    int32_t* result_ = nullptr;
    int32_t done_ = 0;
};
