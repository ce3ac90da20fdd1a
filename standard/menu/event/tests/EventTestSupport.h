#pragma once
// Shared set-up of the event controller tests: the sample disc with the test's own scripts as
// the tutorial file (80) and its messages (322), the real application with the event-people
// task, and a recording event controller whose log outlives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/display/Display.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskEventHuman.h"
#include "standard/app/tests/AppRun.h"
#include "standard/menu/event/EventMenuControllers.h"
#include "standard/menu/event/MenuCtrl_EventBase.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "tools/stdfixtures/EventScriptFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

// What the recording controller does and saw; plain arrays, so nothing is allocated on the
// controller's heap.
struct EventLog {
    static constexpr int kMax = 64;
    // Scripts to select in turn: {id, skippable}.
    int32_t scripts[8][2] = {};
    int32_t scriptCount = 0;
    int32_t returnTag = 0;
    int32_t variable = -1;  // index set to `value` before each selection (-1 none)
    int32_t value = 0;
    int32_t hooked[kMax] = {};
    int32_t hookedCount = 0;
    int32_t states[kMax] = {};
    int32_t stateCount = 0;
    int32_t results[kMax] = {};
    int32_t resultCount = 0;
    int32_t chooses = 0;
    int32_t ended = 0;
};
inline EventLog gEventLog;

inline void LogDistinct(int32_t* list, int32_t& count, int32_t value) {
    if ((count == 0 || list[count - 1] != value) && count < EventLog::kMax) {
        list[count++] = value;
    }
}

class RecordingEvent : public MenuCtrl_EventBase {
  public:
    using MenuCtrl_EventBase::MenuCtrl_EventBase;
    ~RecordingEvent() override { gEventLog.ended = 1; }
    void CreateEventScreens() override {
        LoadEventFiles(80, 322);
        SetReturnTag(gEventLog.returnTag);
    }
    void ChooseScript() override {
        const int32_t n = gEventLog.chooses++;
        if (n < gEventLog.scriptCount) {
            if (gEventLog.variable >= 0) {
                Variable(gEventLog.variable) = gEventLog.value;
            }
            SelectScript(static_cast<uint32_t>(gEventLog.scripts[n][0]), gEventLog.scripts[n][1]);
        }
    }
    int32_t GetMessageId(const uint8_t* record) override {
        const int32_t id = MenuCtrl_EventBase::GetMessageId(record);
        if (gEventLog.hookedCount < EventLog::kMax) {
            gEventLog.hooked[gEventLog.hookedCount++] = id;
        }
        return id;
    }
    int32_t Update() override {
        const int32_t r = MenuCtrl_EventBase::Update();
        LogDistinct(gEventLog.states, gEventLog.stateCount, State());
        LogDistinct(gEventLog.results, gEventLog.resultCount, r);
        return r;
    }
};

// A controller of a given tag that stays.
class TaggedCtrl : public MenuCtrl {
  public:
    TaggedCtrl(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    int32_t GetTag() override { return 7; }
};

inline std::vector<int32_t> Logged(const int32_t* list, int32_t count) {
    return std::vector<int32_t>(list, list + count);
}

// Whether `part` appears in `whole` in order, back to back.
inline bool HasRun(const std::vector<int32_t>& whole, const std::vector<int32_t>& part) {
    for (size_t i = 0; i + part.size() <= whole.size(); ++i) {
        if (std::equal(part.begin(), part.end(), whole.begin() + static_cast<long>(i))) {
            return true;
        }
    }
    return false;
}

// The messages of the test scripts: ids 100..109 "Line <n>", 7..15 "Name <n>".
inline std::vector<uint8_t> TestMessages() {
    std::vector<stdfix::MessageDesc> m;
    for (int k = 0; k < 10; ++k) {
        m.push_back({100 + k, stdfix::u16("Line " + std::to_string(100 + k)), {}, {}});
    }
    for (int k = 7; k <= 15; ++k) {
        m.push_back({k, stdfix::u16("Name " + std::to_string(k)), {}, {}});
    }
    return stdfix::messageTable(m);
}

// The displayed frame saved as a PNG at the path.
inline void SaveFramePng(const std::string& path) {
    const std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
    std::string error;
    EXPECT_TRUE(host::writePng(path, rgba.data(), 480, 272, &error)) << error;
}

// Distinct colours of the displayed frame in the rows y0..y1 and columns x0..x1 (every second
// pixel and row).
inline size_t FrameColours(int y0, int y1, int x0 = 0, int x1 = 480) {
    const std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
    std::vector<uint32_t> seen;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2) {
            const uint8_t* q = &rgba[static_cast<size_t>(4 * (480 * y + x))];
            const uint32_t c = uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
                seen.push_back(c);
            }
        }
    }
    return seen.size();
}

// The displayed frame's colour (0xRRGGBB) at (x, y).
inline uint32_t FramePixel(int x, int y) {
    const std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
    const uint8_t* q = &rgba[static_cast<size_t>(4 * (480 * y + x))];
    return uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
}

class EventTest : public AppMenuTest {
  protected:
    void SetUp() override {
        RegisterEventMenuControllers();
        gEventLog = EventLog{};
        FreshPlatform("4");
        disc_ = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc_, id, data));
        }
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 322, TestMessages()));
    }
    void Scripts(const std::vector<stdfix::EventScriptDesc>& scripts) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 80, stdfix::eventScriptImage(scripts)));
    }
    void Plan(std::vector<std::pair<int32_t, int32_t>> scripts) {
        gEventLog.scriptCount = static_cast<int32_t>(scripts.size());
        for (size_t i = 0; i < scripts.size() && i < 8; ++i) {
            gEventLog.scripts[i][0] = scripts[i].first;
            gEventLog.scripts[i][1] = scripts[i].second;
        }
    }
    // Runs the body in the application with scenes 0 and 6 and the event-people task.
    void Run(const std::function<void(AppSystem&)>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            gSceneManager->CreateScene(0);
            gSceneManager->CreateScene(6);
            people_ = dynamic_cast<TaskEventHuman*>(gTaskManager->CreateTask(4, 0, nullptr));
            ASSERT_NE(people_, nullptr);
            body(app);
            gTaskManager->DeleteTask(4, 0);
        });
    }
    // Pushes the recording event; it runs until `done` holds.
    RecordingEvent* Push() {
        RecordingEvent* ev = nullptr;
        PushMenu<RecordingEvent>(ev, "EV_TUTORIAL", 512 * 1024, 2);
        return ev;
    }

    // Opens a registered event class with its block as the menu task's opener would.
    template <class C>
    C* Open(const char* className, const char* screenId, const void* block, uint32_t size) {
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        EXPECT_NE(menu_, nullptr);
        const int32_t slot = menu_->OpenMenuSlot(screenId, 2 * 1024 * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        auto* ctrl = dynamic_cast<C*>(CreateMenuCtrl(className, menu_, block, size, &s->heap));
        EXPECT_NE(ctrl, nullptr);
        EXPECT_TRUE(menu_->PushScreen(ctrl, 2, 0, slot));
        menu_->CommitTransition();
        return ctrl;
    }
    bool Gone() { return gTaskManager->GetTask(1) != menu_; }

    // Waits for the line to be typed out, then presses circle.
    void Acknowledge(MenuCtrl_EventBase* ev) {
        ASSERT_TRUE(Until([&] {
            const MessageWindow* w = ev->GetMessageWindow();
            return w != nullptr && w->IsTextComplete() != 0;
        }));
        Press({"CIRCLE"});
    }

    std::string disc_;
    TaskEventHuman* people_ = nullptr;
};
