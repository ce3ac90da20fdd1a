// One in-match interface frame inside the program's frame: the controls of the roster polled
// and stepped, ticked and drawn; the 22 player markers with their number plates, the ball,
// the scoreboard and clock with the user's indicator, both notice banners and name plates, the
// versus countdown and the waiting circle; the head-up display with a full event list (its row
// texts made again once a second); all of it linked into a scene slot, sorted and drawn
// by the application's frame. "objects" is the number of layout draw objects of the
// presentation and the display; "x30fps" how many such frames fit in one 30 Hz frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "standard/app/AppSystem.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/app/bench/BenchPlatform.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/matchui/MatchControlLoop.h"
#include "standard/matchui/MatchHudView.h"
#include "standard/matchui/MatchIdleControl.h"
#include "standard/matchui/MatchMenu.h"
#include "standard/matchui/MatchPresentationView.h"
#include "standard/matchui/MatchPromptControl.h"
#include "standard/matchui/MatchScreenControl.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/SubstitutionList.h"
#include "standard/matchui/SubstitutionPanel.h"
#include "standard/matchui/SubstitutionPlayerCard.h"
#include "standard/matchui/TeamBadgeControl.h"
#include "standard/matchui/tests/MatchLayoutsSupport.h"
#include "standard/pkb/PkbMatchHud.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuScreen.h"
#include "tools/pkbfixtures/PkbFixtures.h"
#include "tools/stdfixtures/MatchPackFixtures.h"

namespace {

constexpr int32_t kSlot = 4;

// The task borrows everything it points to. The benchmark fills the pointers before the first
// frame, because Update and Draw use them without a null test, and destroys the task before the
// objects they lead to.
class MatchFrameTask : public TaskBase {
  public:
    // Only bit 4 is set (1 << 4 = 16), the same slot the benchmark creates its scene in.
    MatchFrameTask(CHeap* heap) : TaskBase(0, 0, 0, heap, -1, -1) { sceneMask = 1u << kSlot; }
    void Update() override {
        loop->Frame();
        for (MenuScreen* c : controls) {
            c->Tick();
        }
    }
    // The slot argument is ignored because the mask names only kSlot, and the controls are told
    // that slot directly.
    void Draw(int) override {
        for (MenuScreen* c : controls) {
            c->Draw(kSlot);
        }
        view->DrawMarkers(points, *presenter);
        view->DrawBall(ball);
        view->DrawBoard(board);
        view->DrawUserMark(*presenter, 1, true);
        view->DrawBanners(*presenter, 0);
        // The name plates stay up; the rows scroll (their texts made again) once a second.
        for (int32_t team = 0; team < 2; ++team) {
            // A plate whose state has gone back to 0 is shown again, so the cost of drawing both
            // plates stays in the measured frames.
            if (presenter->GetNamePlate(team).state == 0) {
                presenter->ShowNamePlate(18, team, 2 + team);
            }
        }
        view->DrawNamePlates(*presenter, nullptr, 0);
        // The direction alternates: a count of 30 scrolls by 1, 60 by -1, 90 by 1 again. The list
        // therefore swings about one place however long the run lasts, rather than moving steadily
        // to one end.
        if (board.timeFrames % 30 == 0) {
            hud->Scroll(board.timeFrames % 60 == 0 ? -1 : 1);
        }
        view->StepVersusCountdown(*presenter);
        view->StepWaiting();
        hudView->Draw(*hud, false);
        // The count advances once per draw, after the scroll test has read it, and the next
        // DrawBoard gets the new time.
        ++board.timeFrames;
    }
    MatchControlLoop* loop = nullptr;
    std::vector<MenuScreen*> controls;
    MatchPresentationView* view = nullptr;
    MatchHudView* hudView = nullptr;
    PkbMatchPresenter* presenter = nullptr;
    PkbMatchHud* hud = nullptr;
    MatchPresentationView::MarkerPoint points[22];
    MatchPresentationView::Board board;
    MatchPresentationView::BallPoint ball{1, 240, 120, 242, 136, 0.5f};
};

void BM_InMatchInterfaceFrame(benchmark::State& state) {
    if (!benchplatform::FreshSampleDiscPlatform()) {
        state.SkipWithError("the bench disc could not be written");
        return;
    }
    // The game starts with request 4, which leaves the mode heap to the match.
    host::HostOptions options = host::options();
    // Works on a copy of the options, which is set back before the application starts. rfind with
    // position 0 matches only at the start of the string, so this is a prefix test; an existing
    // entry is replaced and none is added.
    for (std::string& setting : options.settings) {
        if (setting.rfind("standard.first_request=", 0) == 0) {
            setting = "standard.first_request=4";
        }
    }
    host::setOptions(options);
    const std::string disc = (benchplatform::BenchRoot() / "disc").string();
    // Both packs must be on the disc before RunStartedApp, since the match layouts are loaded
    // inside its callback.
    if (!stdfix::writeDiscFileById(disc, 167, stdfix::matchLayoutPack()) ||
        !stdfix::writeDiscFileById(disc,
                                   PkbResourceManager::StadiumPackOfVenue(matchlayouts::kVenue),
                                   stdfix::matchWipePack())) {
        state.SkipWithError("the match packs could not be written");
        return;
    }
    // Declared outside the callback because the counter is written after the application has
    // ended; it stays 0 if the callback returns before the views are built.
    int32_t objects = 0;
    benchplatform::RunStartedApp(state, [&](AppSystem& app) {
        if (!matchlayouts::Load(app)) {
            state.SkipWithError("the match layouts did not load");
            return;
        }
        PkbResourceManager& m = PkbResourceManager::Get();
        matchlayouts::InstallHudTexts();
        {
            // This block bounds the lifetime of the engine, controls and views, so they are gone
            // before ReleaseAll gives up the resource manager's contents, including the heap they
            // were built on.
            pkbfixtures::LoadedMatchWorld world;
            PkbSystem::InstallComponents();
            pkbfixtures::MatchData data;
            pkbfixtures::BuildMatchData(&data);
            PkbRandom random;
            PkbSystem system;
            uint8_t settings[20] = {1, 1, 1, 1, 1, 1, 1, 4, 4};
            PkbMatchSetup setup{
                &data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
            setup.viewSettings = settings;
            // The conditions run in order and stop at the first failure: SetupMatch is called only
            // on a system that has started.
            if (world.status() != 0 || !system.Start(0, nullptr, nullptr, &random, 0, 0) ||
                !system.SetupMatch(setup)) {
                state.SkipWithError("the match did not start");
                return;
            }
            CHeap* heap = m.GetHeap(0);
            std::vector<std::unique_ptr<MenuScreen>> owned;
            MatchControlLoop loop;
            // Generic because each control has its own type. The roster gets a plain pointer while
            // the vector takes ownership, so Set has to come before the move.
            auto add = [&](auto control, int32_t number) {
                control->Create();
                control->Tick();
                loop.Roster().Set(number, control.get());
                owned.push_back(std::move(control));
            };
            {
                HeapScope scope(heap);
                add(std::make_unique<MatchScreenControl>(nullptr, 0, heap), 0);
                add(std::make_unique<MatchMenu5>(nullptr, 1, heap), 1);
                add(std::make_unique<SubstitutionPanel>(nullptr, 2, heap), 2);
                add(std::make_unique<BenchList>(nullptr, 3, heap), 3);
                add(std::make_unique<StarterList>(nullptr, 4, heap), 4);
                add(std::make_unique<SubstitutionPlayerCard>(nullptr, 5, heap), 5);
                add(std::make_unique<MatchIdleControl>(nullptr, 6, heap), 6);
                add(std::make_unique<TeamBadgeControl>(nullptr, 7, heap), 7);
                add(std::make_unique<MatchMenu7>(nullptr, 10, heap), 10);
                add(std::make_unique<MatchPromptControl>(nullptr, 12, heap), 12);
            }
            // Started only after the roster is filled; numbers 8, 9 and 11 are left unset.
            loop.Start(&system, system.GetMatchCore(), nullptr);

            PkbMatchPresenter presenter;
            PkbMatchHud hud;
            MatchPresentationView view;
            MatchHudView hudView;
            view.Setup(m, heap);
            hudView.Build(m, heap, hud);
            objects = view.ObjectCount() + hudView.ObjectCount();
            // Fills the list with 250 varied events. For i = 45 the values are 10, 45, side 1 and
            // 1; the first value runs from 5 to 44 and then repeats.
            for (int32_t i = 0; i < 250; ++i) {
                hud.AddEvent(PkbCommentary{5 + i % 40, i, {0, 0, 0, 0}, i % 2, i % 11});
            }
            // 1 << 30 is 1,073,741,824, a count far beyond the number of frames a run draws.
            presenter.StartCountdown(1 << 30);
            presenter.ShowNoticeBanner(0, true);
            presenter.ShowNoticeBanner(1, true);
            presenter.StepNumberMode(1);
            view.ShowWaiting(1);

            MatchFrameTask* task = nullptr;
            {
                // The scene and the task are created under the instance heap, and the same scope
                // is opened again to destroy them.
                HeapScope scope(MemRootHeap(kHeapInstance));
                gSceneManager->CreateScene(kSlot);
                task = new MatchFrameTask(MemRootHeap(kHeapInstance));
            }
            task->loop = &loop;
            for (auto& c : owned) {
                task->controls.push_back(c.get());
            }
            task->view = &view;
            task->hudView = &hudView;
            task->presenter = &presenter;
            task->hud = &hud;
            // Spreads the markers so that they differ in place, side and number. For i = 13: side
            // 1, x 20 + 260 = 280, y 40 + 481 % 200 = 121, number 3. Indexes 0 and 11 take 27
            // instead of 4.
            for (int32_t i = 0; i < 22; ++i) {
                task->points[i] = {1,
                                   static_cast<uint8_t>(i % 2),
                                   20 + 20 * i,
                                   40 + (i * 37) % 200,
                                   i % 11 == 0 ? 27 : 4,
                                   i % 11 + 1,
                                   i % 4};
            }
            // Only whole application frames are timed; the setup above and the teardown below stay
            // outside the loop.
            for (auto _ : state) {
                app.Frame();
            }
            // Checks one marker and one event row for submissions, so a run that drew nothing
            // reports an error instead of a misleadingly fast time.
            if (view.Marker(0) == nullptr || view.Marker(0)->SubmitCount() == 0 ||
                hudView.Row(4) == nullptr || hudView.Row(4)->SubmitCount() == 0) {
                state.SkipWithError("the interface was not drawn");
            }
            {
                HeapScope scope(MemRootHeap(kHeapInstance));
                // The task goes first because it points at the views and controls released below;
                // its scene follows, and the engine ends only after the controls are gone.
                gTaskManager->DestroyTask(task);
                gSceneManager->DestroyScene(kSlot);
            }
            hudView.Release();
            view.Release();
            owned.clear();
            system.End();
            // The registry is static and outlives this block, so each factory entry is cleared to
            // undo InstallComponents.
            for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id) {
                PkbComponentRegistry::SetFactory(id, nullptr);
            }
        }
        matchlayouts::RemoveHudTexts();
        m.ReleaseAll();
    });
    benchplatform::RemoveBenchRoot();
    state.counters["objects"] = objects;
    benchplatform::FrameRateCounters(state);
}
BENCHMARK(BM_InMatchInterfaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
