#pragma once
// LogoScreen: one of the two logo screens of the "LOGO" menu (pack 227): variant 0 shows item 0
// of "parts" on part 1 of "layout" item 0, variant 1 item 2 on part 2. It never answers.
// Module of the start and system menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/MenuViewScreen.h"

class LogoScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 227;
    LogoScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant)
        : MenuViewScreen(owner, id, heap), variant_(variant) {}

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t GetVariant() const { return variant_; }

  private:
    int32_t variant_;
    ScreenLayoutPack pack_;
};
