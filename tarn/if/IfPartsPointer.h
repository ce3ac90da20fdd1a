#pragma once
// Stick-driven pointing: the pointer (a sprite moved by the analogue stick inside its bounds),
// the view point (a container scrolled against a point) and the pointer navigator, which owns
// the registered lists, lets the view follow the pointer and glides a resting pointer onto the
// nearest entry; the direction buttons jump it to the nearest entry in their direction.
#include <cstdint>

#include "tarn/if/IfPartsRelay.h"
#include "tarn/if/IfPartsSpriteBase.h"
#include "tarn/if/IfProduct.h"

class IfPartsGroup;

constexpr int32_t kIfKindViewPoint = 16;
constexpr int32_t kIfKindPointerNav = 17;

// Messages: the view moved (its local position in the vector), the pointer's state (value 5
// free, 6 on an entry whose local position is the vector), the pointer moved (its point).
constexpr int32_t kIfMsgViewMoved = 10;
constexpr int32_t kIfMsgPointerState = 11;
constexpr int32_t kIfMsgPointerMoved = 12;
constexpr int32_t kIfPointerFree = 5;
constexpr int32_t kIfPointerOnEntry = 6;

// The 16-bit angle (0 = +x, 0x4000 = up) of the direction bits 0x1 up, 0x2 down, 0x4 left,
// 0x8 right and their diagonals; -1 for no direction.
int32_t IfDirectionAngle(uint32_t pressed);

class IfPartsPointer : public IfPartsSpriteBase {
  public:
    IfPartsPointer(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfPartsSpriteBase(id, owner, sprite, texture) {}
    void Draw(const SvVector* colour, float alpha) override;
    // Reads the stick of the routed pad.
    int Update() override;
    // One frame of a dead-zoned stick vector (y up): 1 when it moved the pointer.
    int Step(float stickX, float stickY);
    // Clamps the point to the bounds and places the part there (z 100); the owner hears of a
    // move of at least 0.001 (message 12).
    void MoveTo();

    SvVector& Point() { return point_; }
    void SetBounds(float minX, float minY, float maxX, float maxY);
    void SetSpeed(float speed) { speed_ = speed; }
    void SetStick(int32_t stick) { stick_ = stick; }
    bool IsMoving() const { return moving_ != 0; }
    float GetRampTime() const { return ramp_; }

  private:
    SvVector point_{0, 0, 0, 1};
    float bounds_[4] = {};
    float speed_ = 0.0f;
    int32_t stick_ = 1;
    int32_t moving_ = 0;
    float ramp_ = 0.0f;
    SvVector previous_{0, 0, 0, 1};
    float announced_[5] = {};
};

class IfPartsViewPoint : public IfParts {
  public:
    IfPartsViewPoint(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfParts(id, owner, kIfKindViewPoint, sprite, texture) {}
    // Clamps and truncates the point and scrolls the content against it (message 10).
    void SetPoint();

    SvVector& Point() { return point_; }
    void SetBounds(float minX, float minY, float maxX, float maxY);
    // The point clamped to the bounds (x, y).
    void Clamp(float* x, float* y) const;
    void SetSpeed(float speed) { speed_ = speed; }
    float GetSpeed() const { return speed_; }
    // The screen's frame part, which takes the two frame values as its width and height.
    void SetFramePart(IfParts* frame) { frame_ = frame; }
    IfParts* GetFramePart() const { return frame_; }

  private:
    SvVector point_{0, 0, 0, 1};
    float bounds_[4] = {};
    float speed_ = 0.0f;
    IfParts* frame_ = nullptr;
};

class IfPartsPointerNav;

// The navigator's set-up: start point, pointer and view bounds (min x, min y, max x, max y),
// speeds, the frame part's two values, snapping, and the parts (the first list may be none).
struct IfPointerNavSetup {
    float start[4];
    float pointerBounds[4];
    float viewBounds[4];
    float pointerSpeed;
    float viewSpeed;
    float frameValues[2];
    float snapRadius;
    float snapSpeed;
    IfPartsViewPoint* view;
    IfPartsPointer* pointer;
    IfPartsGroup* firstList;
};

class IfPartsPointerNav : public IfParts {
  public:
    IfPartsPointerNav(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    // Its children go while their owner still lives.
    ~IfPartsPointerNav() override;

    void UpdateTransform(const SvVector* parentWorldPosition, int32_t parentWorldAngle) override;
    int Update() override;
    // One frame of pad input: the pressed bits and the dead-zoned stick (y up).
    int HandleInput(uint32_t pressed, float stickX, float stickY);
    void SetUserValue(int32_t entry) override { SetSelected(entry); }
    int32_t GetUserValue() override { return GetSelected(); }
    virtual void SetSelected(int32_t entry) { SelectEntry(0, entry); }
    virtual int32_t GetSelected();
    // The messages of its view, pointer and lists.
    virtual int OnMessage(IfParts* sender, IfMessage* message);
    // Moves the pointer by d, at most speed x frame time; 1 once distance is below 1.
    virtual int GlidePointer(const SvVector& d, float distance, float speed);
    virtual void MovePointerBy(IfParts* part, const SvVector& d);

    void Setup(const IfPointerNavSetup& setup);
    void AddList(IfPartsGroup* list);
    int SnapPointerTo(IfParts* part);
    void FindInDirection(int32_t angle, int32_t tolerance);
    void ClearSelections();
    void SelectEntry(int32_t listPosition, int32_t entry);
    void Snap();

    IfPartsViewPoint* GetView() const { return view_; }
    IfPartsPointer* GetPointer() const { return pointer_; }
    IfPartsGroup* GetList(int32_t position) const;
    int32_t GetListCount() const;
    int32_t GetRestFrames() const { return restFrames_; }
    bool IsSnapped() const { return snapped_ != 0; }
    // The owner its view, pointer and lists report to.
    IfProduct* GetRelay() { return &relay_; }

  private:
    struct ListNode {
        ListNode* next;
        IfPartsGroup* list;
    };

    void dropLists();
    int appendList(IfPartsGroup* list);
    void tell(int32_t value, const SvVector& v);

    IfPartsRelay<IfPartsPointerNav> relay_;
    ListNode* lists_ = nullptr;
    IfPartsViewPoint* view_ = nullptr;
    IfPartsPointer* pointer_ = nullptr;
    float snapRadius_ = 0.0f;
    float snapSpeed_ = 0.0f;
    float bestDistance_ = 1000.0f;
    int32_t restFrames_ = 0;
    int32_t snapped_ = 0;
    int32_t suppress_ = 0;
};
