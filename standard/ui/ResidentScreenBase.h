#pragma once
// ResidentScreenBase: the base of the two resident menu backgrounds. A background is asked
// for by number; the screen loads its pack, fades it in from black over three frames, and
// when another number is asked for fades it out, releases it and loads the next. While no
// background is shown a plain black quad covers the screen.
// The packs come from the owner task's registry (loaded with flags 16).
// Module of the screen framework; it uses the screen resource registry, the layouts, the 2D
// draw context and the 3D library's primitives.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/SceneObject.h"

class DrawObjectQlvBase;

// The full-screen quad (480 x 272, primitive blend mode 1, opaque black unless given another
// 0xRRGGBBAA colour) on scene layer 13.
class ResidentQuad : public SceneObject {
  public:
    ResidentQuad() : SceneObject(13) {}
    uint32_t GetSortKey() const override { return sortKey; }
    void Draw() override;
    uint32_t sortKey = 0;
    uint32_t colour = 0x000000FFu;
    int32_t draws = 0;
};

class ResidentScreenBase : public MenuScreen {
  public:
    enum BackgroundState : int32_t {
        kIdle = 0,
        kLoadingBackground = 1,
        kFadingIn = 2,
        kShown = 3,
        kFadingOut = 4
    };
    static constexpr float kFadeStep = 85.0f;

    ResidentScreenBase(TaskBase* owner, int32_t id, CHeap* heap);
    ~ResidentScreenBase() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override {}
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return -1; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return -1; }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Close() override {}
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float[2]) override {}
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }

    virtual void Request(int32_t number) = 0;
    // 1 when no background draw object exists and the quad does.
    int32_t HasNoBackground() const;

    int32_t GetRequested() const { return requested_; }
    int32_t GetCurrent() const { return current_; }
    int32_t GetBackgroundState() const { return bgState_; }
    float GetFade() const { return fade_; }
    int32_t GetLoadedPackId() const { return loadedPackId_; }
    const ResidentQuad* GetQuad() const { return quad_; }

  protected:
    virtual int32_t PackIdOf(int32_t number) const = 0;
    // A request that is pending for the idle state.
    virtual bool IsPendingRequest() const { return requested_ != 0; }
    // In the shown state: the background is to go.
    virtual bool ShouldLeave() const { return requested_ != current_; }
    // Builds the instances of the loaded pack.
    virtual void BuildBackground() = 0;
    virtual void DestroyBackground() = 0;
    virtual DrawObjectQlvBase* ShownObject() const = 0;
    // Before the shown object is stepped (the layout background places it).
    virtual void PlaceBackground() {}

    FileBase* pack_ = nullptr;
    int32_t loadedPackId_ = -1;
    int32_t requested_ = 0;
    int32_t current_ = 0;
    float fade_ = 0;
    int32_t sortLayer_ = 0;
    int32_t bgState_ = kIdle;
    ResidentQuad* quad_ = nullptr;
    DrawObjectGroup quadGroup_;

  private:
    void ReleaseBackground();
};
