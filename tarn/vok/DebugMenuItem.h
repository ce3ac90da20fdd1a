#pragma once
// The base of the debug menu widgets: a task with an id, a label, a value format and four typed
// values (value, minimum, maximum, step), linked into its parent's list of entries. One context
// record per tree holds the cursor focus, the active page, the print state, the pad input and
// the decision of the frame.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/vok/DebugValue.h"

class DebugMenuItem;
class DebugMenu;
class YqPadClient;
class SvEnv;

// Pad bits the widgets read.
constexpr uint32_t kDebugPadUp = 0x1;
constexpr uint32_t kDebugPadDown = 0x2;
constexpr uint32_t kDebugPadLeft = 0x4;
constexpr uint32_t kDebugPadRight = 0x8;
constexpr uint32_t kDebugPadBack = 0x10;
constexpr uint32_t kDebugPadDecide = 0x20;
constexpr uint32_t kDebugPadTimes100 = 0x80;
constexpr uint32_t kDebugPadTimes10 = 0x100;

// The pad words a tree reads: held, pressed this frame, and pressed or repeating; the pad's
// virtual axes and its left stick.
struct DebugPadState {
    uint32_t held = 0;
    uint32_t pressed = 0;
    uint32_t repeat = 0;
    float axis[6] = {};
    float stickX = 0.0f;
    float stickY = 0.0f;
    int32_t rawStickX = 0;
    int32_t rawStickY = 0;
};

struct DebugMenuContext {
    DebugMenuItem* root = nullptr;
    DebugMenuItem* focus = nullptr;
    DebugMenu* active = nullptr;
    int32_t lineHeight = 12;
    int32_t originX = 48;
    int32_t originY = 24;
    int32_t printX = 0;
    int32_t printY = 0;
    int32_t extentX = 0;
    int32_t extentY = 0;
    const DebugPadState* pad = nullptr;
    // Decision record of the frame.
    DebugMenuItem* decided = nullptr;
    DebugMenuItem* decidedParent = nullptr;
    int32_t decidedId = -1;
    int32_t decisionKind = 0;  // 0 none, 1 decided, 2 value changed
    int32_t holdDecision = 0;
    int32_t spare0 = 0;
    int32_t labelColumn = 0;
    int32_t open = 1;
    int32_t overlay = 1;
    int32_t spare1 = 0;
    int32_t spare2 = 0;
    // Print state saved while the tree prints.
    uint32_t savedColour = 0;
    int32_t savedWidth = 0;
    int32_t savedHeight = 0;
    // Draw environment current before the tree prints, and the one it prints in (none: the
    // current one).
    SvEnv* savedEnv = nullptr;
    SvEnv* drawEnv = nullptr;
};

class DebugMenuItem : public Task {
  public:
    static constexpr int kTextSize = 64;

    // A null parent is allowed only for a root (id 0); `owner` is the task a root lives under.
    DebugMenuItem(DebugMenuItem* parent, int32_t id, const char* label, const char* format,
                  Task* owner = nullptr);
    ~DebugMenuItem() override;

    virtual void Refresh() {}
    virtual void Input() {}
    virtual DebugValue GetValue() const { return value_; }
    virtual void SetValue(const DebugValue& v) { value_ = v; }
    virtual const char* GetText() const { return ""; }
    virtual DebugValue GetMin() const { return min_; }
    virtual DebugValue GetMax() const { return max_; }
    virtual int32_t IndexOfValue(const DebugValue&) const { return 0; }
    virtual bool IsMenu() const { return false; }

    void Kill() override;
    void DebugDrawBegin() override;
    void DebugDrawEnd() override;

    void SetLabel(const char* label);
    void SetFormat(const char* format);
    DebugMenuItem* FindById(int32_t id);
    // Kills every entry and empties the list.
    void KillChildren();
    // The tree is open and this is the active page or one of its entries.
    bool IsShown() const;
    void ReportDecision(int32_t kind);
    void ClearDecision();

    int32_t GetId() const { return id_; }
    const char* GetLabel() const { return label_; }
    const char* GetFormat() const { return format_; }
    DebugMenuContext* GetContext() const { return context_; }
    DebugMenuItem* GetParentItem() const { return parentItem_; }
    DebugMenuItem* GetFirstChildItem() const { return firstChildItem_; }
    DebugMenuItem* GetNextItem() const { return nextItem_; }
    DebugMenuItem* GetPrevItem() const { return prevItem_; }
    int32_t CountItems() const;
    DebugMenuItem* ItemAt(int32_t index) const;
    int32_t GetWrap() const { return wrap_; }
    DebugValue GetStep() const { return step_; }
    void SetStep(const DebugValue& v) { step_ = v; }

  protected:
    // Prints the label and, for value kinds, `valueText` in the value column; moves one line.
    void printLine(const char* valueText);
    void grow(int32_t x, const char* text);

    int32_t id_;
    DebugMenuContext* context_ = nullptr;
    char label_[kTextSize] = {};
    char format_[kTextSize] = {};
    DebugValue value_, min_, max_, step_;
    int32_t wrap_ = 1;
    DebugMenuItem* parentItem_ = nullptr;
    DebugMenuItem* firstChildItem_ = nullptr;
    DebugMenuItem* prevItem_ = nullptr;
    DebugMenuItem* nextItem_ = nullptr;
    int32_t cursor_ = 0;

  private:
    void unlinkItem();
    static void detachContext(Task* task, const DebugMenuContext* context);
    bool ownsContext_ = false;
};

class DebugCommandItem : public DebugMenuItem {
  public:
    DebugCommandItem(DebugMenuItem* parent, int32_t id, const char* label);
    void Input() override;
    void DebugDrawBegin() override;
};
