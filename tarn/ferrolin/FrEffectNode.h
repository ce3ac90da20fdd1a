#pragma once
// An effect node: plays one effect of effect data on its time line. Built from the data and an
// effect index, it is stepped with a screen and the frame time and finishes when its time line
// ends (a running kind ends only when stopped). Emitters, particles and drawing come with the
// rest of the node library; here the node keeps its time, colour and parameter.
#include <cstddef>
#include <cstdint>

class FrEffectData;

class FrEffectNode {
  public:
    static constexpr uint32_t kDead = 0x8000000u;
    static constexpr uint32_t kTimeline = 0x10000000u;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    FrEffectNode() = default;
    // 1, or 0 for a missing effect.
    int Build(const FrEffectData* data, int32_t index, const void* weapon);
    int IsBuilt() const { return data_ != nullptr; }
    void Restart(float time);
    void Step(const void* screen, float frameTime);
    void Draw(const void* screen) const;
    int IsFinished() const { return finished_; }
    void StopEmission();
    int SetParameter(int32_t value);
    void SetColour(float r, float g, float b, float a);
    const float* GetColour() const { return colour_; }
    float GetTime() const { return time_; }
    float GetLength() const { return length_; }
    void BindCoordinate(const void* coordinate) { coordinate_ = coordinate; }
    const void* GetCoordinate() const { return coordinate_; }
    // The node's world placement (identity until set).
    void SetMatrix(const float m[16]);
    const float* GetMatrix() const { return matrix_; }
    int32_t GetParameterValue() const { return parameter_; }
    // Called after every step of any node (the library's step callback; none by default).
    using StepHook = void (*)(FrEffectNode* node, void* user);
    static void SetStepHook(StepHook hook, void* user);
    // Called on every draw of any node (the library's draw callback; none by default).
    using DrawHook = void (*)(const FrEffectNode* node, void* user);
    static void SetDrawHook(DrawHook hook, void* user);
    int32_t GetDrawCount() const { return draws_; }
    // The screens of the last step and the last draw.
    const void* GetStepScreen() const { return stepScreen_; }
    const void* GetDrawScreen() const { return drawScreen_; }

    uint32_t flags = 0;  // kDead, kTimeline
    float scale = 1.0f;

  private:
    const FrEffectData* data_ = nullptr;
    int32_t index_ = -1;
    float time_ = 0.0f;
    float length_ = 0.0f;
    int32_t finished_ = 0;
    int32_t emitting_ = 0;
    int32_t parameter_ = 0;
    float colour_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const void* coordinate_ = nullptr;
    float matrix_[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    mutable int32_t draws_ = 0;
    const void* stepScreen_ = nullptr;
    mutable const void* drawScreen_ = nullptr;
};
