#pragma once
// A unit's arms object: six weapon models (0-5), each drawn only while shown; a model shown with
// a delay becomes visible after that many draws.
#include <cstdint>

class CSlgArmsInterface {
  public:
    static constexpr int32_t kModels = 6;

    explicit CSlgArmsInterface(const void* unit) : unit_(unit) {}

    void Show(int32_t model, int32_t delay);
    void Hide(int32_t model);
    void HideAll();
    // One draw: counts the delays down.
    void Draw();
    int IsShown(int32_t model) const;
    const void* GetUnit() const { return unit_; }

  private:
    const void* unit_;
    int32_t delay_[kModels] = {-1, -1, -1, -1, -1, -1};
};
