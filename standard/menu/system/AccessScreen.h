#pragma once
// AccessScreen: the window shown while save data is read, written or erased, with an opening,
// a resting and a closing animation, and AccessIndicatorScreen: the animated access mark in
// its write, read and erase variants, both on AccessScreenBase. Neither takes input or decides
// anything; their status is the phase of their animation (2 opening, 3 and 4 open, 5 closing,
// 6 closed).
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

// What both screens share: the pack's layout item 0 at the back, an item of its parts in
// front (riding on the back's part 1), the phases played on one of the two, and no input.
class AccessScreenBase : public MenuScreen {
  public:
    ~AccessScreenBase() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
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

  protected:
    // The pack's layouts by name; the phases' animations play on the front instance when
    // `phasesFront`, else on the back one.
    AccessScreenBase(TaskBase* owner, int32_t id, CHeap* heap, int32_t pack, const char* layoutName,
                     const char* partsName, bool phasesFront)
        : MenuScreen(owner, id, heap),
          pack_(pack),
          layoutName_(layoutName),
          partsName_(partsName),
          phasesFront_(phasesFront) {}
    // Opens both layouts and creates the back instance and the front one of the parts' item,
    // on the current heap.
    void CreateInstances(int32_t partsItem);
    void SetPhase(int32_t phase);

    DrawObjectQlvBase* back_ = nullptr;
    DrawObjectQlvBase* front_ = nullptr;
    int32_t phase_ = AccessPhase::kIdle;

  private:
    const int32_t pack_;
    const char* const layoutName_;
    const char* const partsName_;
    const bool phasesFront_;
    FileBase* packFile_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    QlvPart* anchor_ = nullptr;
};

class AccessScreen : public AccessScreenBase {
  public:
    static constexpr int32_t kPack = 137;

    AccessScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : AccessScreenBase(owner, id, heap, kPack, "layout", "parts", false) {}

    void OnStart() override;
    void Update() override;

    const DrawObjectQlvBase* Window() const { return back_; }
};

class AccessIndicatorScreen : public AccessScreenBase {
  public:
    static constexpr int32_t kPack = 242;
    class Write;
    class Read;
    class Erase;

    AccessIndicatorScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : AccessScreenBase(owner, id, heap, kPack, "circle_layout", "circle_parts", true) {}

    // The item of "circle_parts" the variant shows.
    virtual int32_t VariantItem() const = 0;

    void OnStart() override;
    void Update() override;

    const DrawObjectQlvBase* Mark() const { return front_; }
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
