#pragma once
// The battle AI: the force it thinks for (-1 or 255: none) and its view option bits.
#include <cstdint>

class AISystem {
  public:
    static AISystem* GetInstance();
    static AISystem* Create();
    static void Destroy();
    // The AI exists and thinks for a force.
    static int IsActive();

    void SetThinkingForce(int32_t force) { force_ = force == 255 ? -1 : force; }
    int32_t GetThinkingForce() const { return force_; }
    // Bit 1: the acting unit is drawn while the AI thinks.
    uint32_t viewOptions = 0;
    // Drops a unit from the AI's lists (it keeps none yet).
    void RemoveUnit(int32_t) {}

  private:
    int32_t force_ = -1;
};
