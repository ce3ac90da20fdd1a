#pragma once
// Effect data of the node library, read in place from a native-data body: a count, then one
// 16-byte record per effect {parameter number, length in frame-time units (float), kind (0 ends
// with its time line, 1 runs until stopped), spare}. Its textures bind to a texture set.
#include <cstddef>
#include <cstdint>

class FrEffectData {
  public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    // A body whose records do not fit leaves the data without effects.
    FrEffectData(const uint8_t* body, uint32_t size);
    int32_t GetEffectCount() const { return count_; }
    // Parameter number of effect i (0 out of range).
    uint32_t GetParameter(int32_t i) const;
    float GetLength(int32_t i) const;
    int32_t GetKind(int32_t i) const;
    // Index of the effect with that parameter number, -1 when none.
    int32_t FindParameter(uint32_t parameter) const;
    void BindTextures(const void* textureSet) { textures_ = textureSet; }
    void ReleaseTextures() { textures_ = nullptr; }
    const void* GetTextures() const { return textures_; }

  private:
    const uint8_t* record(int32_t i) const { return records_ + 16 * i; }
    const uint8_t* records_ = nullptr;
    int32_t count_ = 0;
    const void* textures_ = nullptr;
};
