#pragma once
// The button guide (screen 36): up to ten items, each a frame with a button icon and a short
// label, on two bars (items 0..4 and 5..9). Other screens fill, show and hide the items with
// messages 84 to 88.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class IfParts;
class IfPartsFontText;
class SvObject;
class SvSprite;

class SlgIfButtonGuide : public SlgIfScreen {
  public:
    static constexpr int32_t kItems = 10;
    static constexpr int32_t kIcons = 17;

    explicit SlgIfButtonGuide(SlgInterfaceManager* manager);
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateParts(IfPartsFactory* factory) override;

    IfParts* GetBar(int32_t i) const { return i == 0 || i == 1 ? bars_[i] : nullptr; }
    IfParts* GetFrame(int32_t n) const { return inRange(n) ? frames_[n] : nullptr; }
    IfParts* GetIcon(int32_t n) const { return inRange(n) ? icons_[n] : nullptr; }
    IfPartsFontText* GetLabel(int32_t n) const { return inRange(n) ? labels_[n] : nullptr; }

  private:
    static bool inRange(int32_t n) { return n >= 0 && n < kItems; }
    void request(int32_t n, int32_t icon, const char* text);
    void show(int32_t n);
    void hide(int32_t n);
    // Forgets item n's parts (released with their subtree).
    void drop(int32_t n);

    SvSprite* sprite_ = nullptr;
    SvObject* texture_ = nullptr;
    IfParts* bars_[2] = {};
    IfParts* frames_[kItems] = {};
    IfParts* icons_[kItems] = {};
    IfPartsFontText* labels_[kItems] = {};
};
