#pragma once
// A bag of the integers base .. base + n - 1 drawn in random order (the global random stream),
// none twice before every one was drawn.
#include <cstdint>

class SlgRandomBag {
  public:
    SlgRandomBag() = default;
    ~SlgRandomBag();
    SlgRandomBag(const SlgRandomBag&) = delete;
    SlgRandomBag& operator=(const SlgRandomBag&) = delete;

    void Init(int32_t n, int32_t base);
    // With `avoidLast`, the value drawn last is left out of the next cycle (when n > 1).
    void Refill(bool avoidLast);
    // The next value, -1 when every value was drawn.
    int32_t Draw();

    int32_t GetCount() const { return count_; }
    int32_t GetDrawn() const { return drawn_; }
    int32_t GetLastIndex() const { return last_; }

  private:
    int32_t* values_ = nullptr;
    int32_t count_ = 0;
    int32_t drawn_ = 0;
    int32_t base_ = 0;
    int32_t last_ = -1;
};
