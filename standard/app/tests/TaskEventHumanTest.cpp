#include "standard/app/TaskEventHuman.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"

namespace {

using Op = EventHuman::Op;
using Cmd = std::pair<int32_t, int32_t>;

std::vector<Cmd> Commands(const EventHuman& h) {
    std::vector<Cmd> out;
    for (const EventHuman::Command& c : h.Commands()) {
        out.emplace_back(c.op, c.value);
    }
    return out;
}

// Runs the body with the event-people task of the running application.
void WithTask(const std::function<void(AppSystem&, TaskEventHuman&)>& body) {
    FreshPlatform("4");
    AddEventPeopleFiles();
    RunInApp([&](AppSystem& app) {
        auto* task = dynamic_cast<TaskEventHuman*>(gTaskManager->CreateTask(4, 0, nullptr));
        ASSERT_NE(task, nullptr);
        body(app, *task);
        gTaskManager->DeleteTask(4, 0);
    });
}

TaskEventHuman::SetupBlock Block(int32_t mode) {
    TaskEventHuman::SetupBlock b{};
    b.mode = mode;
    b.people[0] = EventHumanDescriptor{2, 77, 1, 0};
    b.people[1] = EventHumanDescriptor{1, 88, 0, 0};
    return b;
}

// Commands sent while a person loads run, in order, in the update after it became ready and got
// its start parameters; person 1, facing and gestures do nothing in mode 0; 2 is person 0.
TEST(TaskEventHuman, QueuedCommandsRunAfterTheStartParameters) {
    WithTask([](AppSystem& app, TaskEventHuman& t) {
        EXPECT_TRUE(t.IsReady());
        const TaskEventHuman::SetupBlock b = Block(0);
        t.Setup(&b);
        t.SetStartParams(2, {7, 1, 0});
        t.PlayMotion(0);
        t.SetMotionA(2, 5);
        t.SetFacing(0, 1);
        t.SetGesture(2, 0);
        t.PlayMotion(1);
        t.SetStartParams(1, {9, 9, 9});
        EXPECT_FALSE(t.IsReady());
        EXPECT_EQ(t.QueuedCount(0), 4);
        EXPECT_EQ(t.QueuedCount(1), 0);
        for (int n = 0; n < 200 && t.GetPersonState(0) != TaskEventHuman::kReady; ++n) {
            app.Frame();
        }
        ASSERT_EQ(t.GetPersonState(0), TaskEventHuman::kReady);
        EXPECT_TRUE(t.IsReady());
        EXPECT_EQ(Commands(t.Person(0)),
                  (std::vector<Cmd>{{Op::kSetPlacement, 0}, {Op::kStartMotionPair, 7}}));
        app.Frame();
        EXPECT_EQ(Commands(t.Person(0)), (std::vector<Cmd>{{Op::kSetPlacement, 0},
                                                           {Op::kStartMotionPair, 7},
                                                           {Op::kPlayMotion, 0},
                                                           {Op::kSetMotionA, 5}}));
        EXPECT_EQ(t.QueuedCount(0), 0);
        EXPECT_EQ(t.GetPersonState(1), TaskEventHuman::kNone);
        EXPECT_EQ(t.Person(0).Descriptor().id, 77);
        // Ready: a command runs at once; a hidden person is stepped but not drawn.
        t.StopMotion(2);
        EXPECT_EQ(Commands(t.Person(0)).back(), (Cmd{Op::kStopMotion, 0}));
        t.Draw(4);
        EXPECT_EQ(t.Person(0).DrawCount(), 1);
        t.SetParam3(2, 1);
        t.Draw(4);
        EXPECT_EQ(t.Person(0).DrawCount(), 1);
        t.ReleaseAll();
        EXPECT_TRUE(t.IsReady());
        EXPECT_EQ(t.GetPersonState(0), TaskEventHuman::kNone);
    });
}

// Mode 1: two people, person 1 on layout 4, facing applied at readiness; a queue keeps 19
// commands; the fades of both people decide IsFadeDone.
TEST(TaskEventHuman, TwoPeopleKeepNineteenCommandsAndFadeTogether) {
    WithTask([](AppSystem& app, TaskEventHuman& t) {
        const TaskEventHuman::SetupBlock b = Block(1);
        t.Setup(&b);
        t.SetStartParams(1, {3, 1, 0});
        for (int32_t i = 0; i < 25; ++i) {
            t.SetMotionB(1, i);
        }
        EXPECT_EQ(t.QueuedCount(1), 19);
        for (int n = 0; n < 200 && t.GetPersonState(1) != TaskEventHuman::kReady; ++n) {
            app.Frame();
        }
        ASSERT_EQ(t.GetPersonState(1), TaskEventHuman::kReady);
        app.Frame();
        const std::vector<Cmd> c = Commands(t.Person(1));
        ASSERT_EQ(c.size(), size_t{3 + 19});
        EXPECT_EQ(c[0], (Cmd{Op::kSetPlacement, 4}));
        EXPECT_EQ(c[1], (Cmd{Op::kStartMotionPair, 3}));
        EXPECT_EQ(c[2], (Cmd{Op::kFacePartner, 1}));
        EXPECT_EQ(c[3], (Cmd{Op::kSetMotionB, 0}));
        EXPECT_EQ(c.back(), (Cmd{Op::kSetMotionB, 18}));
        EXPECT_EQ(Commands(t.Person(0))[0], (Cmd{Op::kSetPlacement, 3}));
        t.FadeIn(0, 1);
        t.FadeIn(1, 1);
        EXPECT_FALSE(t.IsFadeDone());
        int32_t frames = 0;
        while (!t.IsFadeDone() && frames < 20) {
            app.Frame();
            ++frames;
        }
        EXPECT_EQ(frames, 5);
        EXPECT_GE(t.Person(1).GetAlpha(), 1.0f);
    });
}

// A person whose fade-out has ended stands at alpha 0 until it is released: the task draws
// nothing of it, and draws it again from the first step of a fade-in.
TEST(TaskEventHuman, AFadedOutPersonIsNotDrawn) {
    WithTask([](AppSystem& app, TaskEventHuman& t) {
        const TaskEventHuman::SetupBlock b = Block(0);
        t.Setup(&b);
        for (int n = 0; n < 200 && t.GetPersonState(0) != TaskEventHuman::kReady; ++n) {
            app.Frame();
        }
        ASSERT_EQ(t.GetPersonState(0), TaskEventHuman::kReady);
        app.Frame();
        t.Draw(4);
        ASSERT_EQ(t.Person(0).DrawCount(), 1);
        t.FadeOut(2, 1);
        int32_t frames = 0;
        while (!t.IsFadeDone() && frames < 20) {
            app.Frame();
            t.Draw(4);
            ++frames;
        }
        ASSERT_TRUE(t.IsFadeDone());
        ASSERT_LE(t.Person(0).GetAlpha(), 0.0f);
        // Every step of the fade but the one that ended it at alpha 0 or below was drawn.
        EXPECT_EQ(t.Person(0).DrawCount(), frames);
        const int32_t drawn = t.Person(0).DrawCount();
        app.Frame();
        t.Draw(4);
        EXPECT_EQ(t.Person(0).DrawCount(), drawn);
        t.FadeIn(2, 1);
        t.Draw(4);
        EXPECT_EQ(t.Person(0).DrawCount(), drawn);
        app.Frame();
        t.Draw(4);
        EXPECT_EQ(t.Person(0).DrawCount(), drawn + 1);
    });
}

// A person loads through states 1 to 8 into three work buffers on the "EVHUMAN" heap, and is
// placed (ready) only once loaded; a mode above 6 leaves it loading; ReleaseAll frees them.
TEST(TaskEventHuman, PeopleLoadThroughEightStatesIntoBuffersOfTheTaskHeap) {
    WithTask([](AppSystem& app, TaskEventHuman& t) {
        app.Frame();
        CHeap* heap = t.PeopleHeap();
        ASSERT_TRUE(heap->IsInitialised());
        const std::string name = heap->GetName();
        EXPECT_EQ(name.substr(name.rfind('>') + 1), "EVHUMAN");
        EXPECT_EQ(heap->GetId(), 0x40000u);
        EXPECT_EQ(heap->End() - heap->Start(), 1048576u);
        const TaskEventHuman::SetupBlock b = Block(0);
        t.Setup(&b);
        std::vector<int32_t> states;
        for (int n = 0; n < 200 && t.GetPersonState(0) != TaskEventHuman::kReady; ++n) {
            app.Frame();
            if (states.empty() || states.back() != t.Person(0).GetState()) {
                states.push_back(t.Person(0).GetState());
            }
            if (t.Person(0).GetState() < 8) {
                EXPECT_EQ(t.GetPersonState(0), TaskEventHuman::kLoading);
            }
        }
        // Staff of kind 2 hold no trophy: states 5 and 6 are passed over.
        EXPECT_EQ(states, (std::vector<int32_t>{2, 3, 4, 7, 8}));
        ASSERT_EQ(t.GetPersonState(0), TaskEventHuman::kReady);
        for (int32_t i = 0; i < 3; ++i) {
            void* buffer = t.Person(0).Buffer(i);
            ASSERT_NE(buffer, nullptr);
            EXPECT_TRUE(heap->Holds(buffer));
            EXPECT_EQ(guest::toGuest(buffer) % 16, 0u);
        }
        const uint32_t loadedFree = heap->FreeTotal();
        EXPECT_LE(loadedFree, 1048576u - (163840u + 81920u + 10240u));
        t.ReleaseAll();
        EXPECT_EQ(t.Person(0).Buffer(0), nullptr);
        EXPECT_GE(heap->FreeTotal(), loadedFree + 163840u + 81920u + 10240u);

        // Mode 7 has no placement: the person loads but stays in state 2.
        const TaskEventHuman::SetupBlock odd = Block(7);
        t.Setup(&odd);
        for (int n = 0; n < 200 && !t.Person(0).IsLoaded(); ++n) {
            app.Frame();
        }
        app.Frame();
        EXPECT_TRUE(t.Person(0).IsLoaded());
        EXPECT_EQ(t.GetPersonState(0), TaskEventHuman::kLoading);
        EXPECT_FALSE(t.IsReady());
        EXPECT_FALSE(t.IsFadeDone());
    });
}

// In mode 0 person 1 takes no request, parameter or command, and IsFadeDone is person 0's.
TEST(TaskEventHuman, InModeZeroPersonOneIgnoresEverything) {
    WithTask([](AppSystem& app, TaskEventHuman& t) {
        const TaskEventHuman::SetupBlock b = Block(0);
        t.Setup(&b);
        t.SetStartParams(1, {5, 1, 1});
        t.SetParam3(1, 1);
        t.SetMotionPair(1, 3);
        t.FadeIn(1, 1);
        t.SetGesture(1, 1);
        t.SetFacing(1, 1);
        EXPECT_EQ(t.GetPersonState(1), TaskEventHuman::kNone);
        EXPECT_EQ(t.QueuedCount(1), 0);
        EXPECT_EQ(t.GetStartParams(1).hidden, 0);
        for (int n = 0; n < 200 && t.GetPersonState(0) != TaskEventHuman::kReady; ++n) {
            app.Frame();
        }
        EXPECT_EQ(t.GetPersonState(1), TaskEventHuman::kNone);
        EXPECT_TRUE(t.Person(1).Commands().empty());
        EXPECT_EQ(t.Person(1).Buffer(0), nullptr);
        EXPECT_TRUE(t.IsFadeDone());
        t.FadeOut(0, 2);  // a mode other than 1 never ends
        EXPECT_FALSE(t.IsFadeDone());
    });
}

}  // namespace

// The animation variant is clamped into 0..4 and queued as the motion pair while she loads.
TEST(TaskEventHuman, AnimationVariantsAreClampedAndQueuedWhileLoading) {
    WithTask([](AppSystem& app, TaskEventHuman& t) {
        const TaskEventHuman::SetupBlock b = Block(0);
        t.Setup(&b);
        t.SetStartParams(2, {7, 1, 0});
        t.SetAnimVariant(2, 9);
        t.SetAnimVariant(0, -3);
        t.SetAnimVariant(2, 2);
        EXPECT_EQ(t.QueuedCount(0), 3);
        for (int n = 0; n < 200 && t.GetPersonState(0) != TaskEventHuman::kReady; ++n) {
            app.Frame();
        }
        ASSERT_EQ(t.GetPersonState(0), TaskEventHuman::kReady);
        app.Frame();
        EXPECT_EQ(Commands(t.Person(0)), (std::vector<Cmd>{{Op::kSetPlacement, 0},
                                                           {Op::kStartMotionPair, 7},
                                                           {Op::kSetMotionPair, 4},
                                                           {Op::kSetMotionPair, 0},
                                                           {Op::kSetMotionPair, 2}}));
    });
}
