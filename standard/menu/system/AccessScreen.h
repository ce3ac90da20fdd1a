#pragma once
// AccessScreen: the window shown while save data is read, written or erased, with an opening,
// a resting and a closing animation, and AccessIndicatorScreen: the animated access mark in
// its write, read and erase variants. Neither takes input or decides anything; their status
// is the phase of their animation (2 opening, 3 and 4 open, 5 closing, 6 closed).
// Module of the start and system menus; it uses the screen base, the layout packs 137 and 242
// through the owner task's registry, and the layout instances.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuScreen.h"

class DrawObjectQlvBase;
class QlvPart;

// Updates and advances an instance; 0 until its animation reaches the end. At the end, with
// `loop`, an opening animation continues with its rest (0x10002 and 0x10006 with 0x10001,
// 0x10004 with 0x10005, 0x1000C with 0x1000D) and any other starts again; without, it stays
// at its end. 1 at the end.
int32_t AccessAdvanceAnimation(DrawObjectQlvBase* instance, bool loop);

// Phases and animations shared by both screens.
struct AccessPhase {
    enum : int32_t { kOpening = 2, kOpen = 3, kResting = 4, kClosing = 5, kClosed = 6, kIdle = 7 };
    static constexpr int32_t kAnimRest = 0x10001;
    static constexpr int32_t kAnimOpen = 0x10002;
    static constexpr int32_t kAnimClose = 0x10003;
    static constexpr int32_t kAnimCircle = 0x10000;
};

class AccessScreen : public MenuScreen {
  public:
    static constexpr int32_t kPack = 137;

    AccessScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {}
    ~AccessScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return 0; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return 0; }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Open() override;
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float*) override {}
    void GetCursorPosition(float*) override {}
    int32_t GetPageRow() override { return -1; }

    int32_t GetPhase() const { return phase_; }
    const DrawObjectQlvBase* Window() const { return window_; }

  private:
    void SetPhase(int32_t phase);

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    DrawObjectQlvBase* window_ = nullptr;
    DrawObjectQlvBase* content_ = nullptr;
    QlvPart* anchor_ = nullptr;
    int32_t phase_ = AccessPhase::kIdle;
};

class AccessIndicatorScreen : public MenuScreen {
  public:
    static constexpr int32_t kPack = 242;
    class Write;
    class Read;
    class Erase;

    AccessIndicatorScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {}
    ~AccessIndicatorScreen() override { ReleaseResources(); }

    // The item of "circle_parts" the variant shows.
    virtual int32_t VariantItem() const = 0;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return 0; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return 0; }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Open() override;
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float*) override {}
    void GetCursorPosition(float*) override {}
    int32_t GetPageRow() override { return -1; }

    int32_t GetPhase() const { return phase_; }
    const DrawObjectQlvBase* Mark() const { return mark_; }

  private:
    void SetPhase(int32_t phase);

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    DrawObjectQlvBase* circle_ = nullptr;
    DrawObjectQlvBase* mark_ = nullptr;
    QlvPart* anchor_ = nullptr;
    int32_t phase_ = AccessPhase::kIdle;
};

class AccessIndicatorScreen::Write : public AccessIndicatorScreen {
  public:
    using AccessIndicatorScreen::AccessIndicatorScreen;
    int32_t VariantItem() const override { return 0; }
};
class AccessIndicatorScreen::Read : public AccessIndicatorScreen {
  public:
    using AccessIndicatorScreen::AccessIndicatorScreen;
    int32_t VariantItem() const override { return 1; }
};
class AccessIndicatorScreen::Erase : public AccessIndicatorScreen {
  public:
    using AccessIndicatorScreen::AccessIndicatorScreen;
    int32_t VariantItem() const override { return 2; }
};
