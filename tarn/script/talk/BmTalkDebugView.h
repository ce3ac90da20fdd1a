#pragma once
// The talk debug view: a task that lists the talk items and the talk's resources and edits one
// item in place (move, scale, priority, alpha) with the debug pad, printing script lines that
// reproduce it. It works only while the program's debug switch is on, the pad manager's active
// channel is "SCRIPT" and its open bit is set. The first view made is the global one, to which
// the talk system reports the resources it lists and drops.
#include <cstdint>

#include "tarn/framework/Task.h"

class BmTalkItem;

// One frame of the debug pad: logical button words and the stick in stick units (-128..127,
// x to the right, y upwards).
struct BmTalkDebugInput {
    uint32_t held = 0;
    uint32_t pressed = 0;
    uint32_t repeat = 0;
    float stickX = 0.0f;
    float stickY = 0.0f;
};

class BmTalkDebugView : public Task {
  public:
    static constexpr uint32_t kOpen = 0x1u;
    static constexpr int32_t kScriptChannel = 5;
    static constexpr int kResources = 20;
    static constexpr int kFileNameBytes = 1024;
    static constexpr int kMaxRows = 24;
    static constexpr int kRowBytes = 128;
    static constexpr int32_t kTextSize = 10;

    enum Mode : int32_t { kItemList = 0, kResourceList = 1, kItemEdit = 2 };

    struct Resource {
        uint64_t id;
        int32_t status;
        int32_t inUse;
        char fileName[kFileNameBytes];
    };
    // One printed row of the frame.
    struct Row {
        int32_t x;
        int32_t y;
        uint32_t colour;
        char text[kRowBytes];
    };

    explicit BmTalkDebugView(Task* parent);
    ~BmTalkDebugView() override;

    static BmTalkDebugView* GetInstance();

    // The talk system's reports to the global view (nothing without one).
    static void RegisterResource(uint64_t id, const char* fileName);
    static void UnregisterResource(uint64_t id);
    static void ClearResources();

    // The talk colour setting (0-7) of the script debug menu; null reads 0.
    using ColourSource = int32_t (*)();
    static void SetColourSource(ColourSource source);

    // The open bit (the script debug menu's talk-edit entry sets it; closing clears it).
    void Open() { SetFlags(kOpen); }
    void Close();
    bool IsOpen() const { return (GetFlags() & kOpen) != 0; }
    // Debug switch on, active pad channel 5 and the open bit set.
    bool IsWorking() const;

    // Debug input and draw hooks: read the debug pad / print and mark, by mode.
    void DebugUpdateBegin() override;
    void DebugDrawBegin() override;

    // One frame of input for the current mode, and the rows the current mode prints.
    void Input(const BmTalkDebugInput& in);
    void Compose();

    int32_t GetMode() const { return mode_; }
    void SetMode(int32_t mode);
    uint8_t GetSelected() const { return selected_; }
    void Select(uint8_t id) { selected_ = id; }
    const Resource& GetResource(int i) const { return resources_[i]; }
    int32_t GetRowCount() const { return rowCount_; }
    const Row& GetRow(int i) const { return rows_[i]; }
    // Whether the marker triangle is drawn this frame and its corners (x, y pairs).
    bool HasMarker() const { return marker_; }
    const float* GetMarker() const { return markerXY_; }
    uint32_t GetMarkerColour() const { return markerColour_; }

    static uint32_t RowColour(int32_t setting);

  private:
    using InputHandler = void (*)(BmTalkDebugView&, const BmTalkDebugInput&);
    using DrawHandler = void (*)(BmTalkDebugView&);
    static const InputHandler kInputHandlers[3];
    static const DrawHandler kDrawHandlers[3];

    void inputItemList(const BmTalkDebugInput& in);
    void inputResourceList(const BmTalkDebugInput& in);
    void inputItemEdit(const BmTalkDebugInput& in);
    void drawItemList();
    void drawResourceList();
    void drawItemEdit();

    void register_(uint64_t id, const char* fileName);
    void unregister(uint64_t id);
    void refreshResources();
    BmTalkItem* selectedItem();
    void step(int direction);
    void row(int32_t x, int32_t y, uint32_t colour, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    void mark(BmTalkItem* item, uint32_t colour);

    int32_t mode_ = kItemList;
    uint8_t selected_ = 0;
    Resource resources_[kResources] = {};
    Row rows_[kMaxRows] = {};
    int32_t rowCount_ = 0;
    bool marker_ = false;
    float markerXY_[6] = {};
    uint32_t markerColour_ = 0;
};

// The creation function the script debug menu calls (parent: the menu).
BmTalkDebugView* BmTalkDebugViewCreate(Task* parent);
