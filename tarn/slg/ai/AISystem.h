#pragma once
// The battle AI: the force it thinks for (-1 or 255: none) and its view option bits.
#include <cstdint>

struct SvVector;

class AISystem {
  public:
    static AISystem* GetInstance();
    static AISystem* Create();
    static void Destroy();
    // The AI exists and thinks for a force.
    static int IsActive();
    // The landform code (1..12) of the AI grid cell under a position; -1 without a grid,
    // outside it, or for a cell without a code.
    static int32_t GetLandformCodeAt(const SvVector* position);

    void SetThinkingForce(int32_t force) { force_ = force == 255 ? -1 : force; }
    int32_t GetThinkingForce() const { return force_; }
    // Bit 1: the acting unit is drawn while the AI thinks.
    uint32_t viewOptions = 0;
    // Drops a unit from the AI's lists (it keeps none yet).
    void RemoveUnit(int32_t) {}

  private:
    int32_t force_ = -1;
};
