/*
 * Drives MenuPerson against a real TaskEventHuman, created as task 4 inside a running application,
 * and checks what reaches that task. One test walks a table of set-up calls, comparing the start
 * parameters at once and the descriptor after the person is ready. The other counts queued entries
 * to show that a stop goes out only from the object that played. The task has to exist before a
 * person is shown.
 */
#include "standard/app/MenuPerson.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "standard/app/TaskEventHuman.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_state.h"

namespace {

// One row of the table: call runs on the shared person, and start holds the expected firstMotion,
// facing and hidden in that order. The fourth descriptor word is listed but left out of the
// comparison.
struct SetupCase {
    const char* name;
    std::function<void(MenuPerson&)> call;
    int32_t descriptor[4];
    int32_t start[3];
};

TEST(MenuPerson, EachSetUpSendsItsDescriptorAndStartParameters) {
    MenuPerson p;
    // Without the task nothing happens and the queries answer true.
    EXPECT_TRUE(p.IsReady());
    EXPECT_TRUE(p.IsFadeDone());
    FreshPlatform("4");
    AddEventPeopleFiles();
    RunInApp([](AppSystem& app) {
        auto* t = dynamic_cast<TaskEventHuman*>(gTaskManager->CreateTask(4, 0, nullptr));
        ASSERT_NE(t, nullptr);
        // The calls without an argument take their ids from this state, so it is filled before the
        // table runs: 3 comes back as the third word of the secretary rows and 4321 as that of the
        // scout row.
        sim_state().own.secretary_index = 3;
        sim_state().own.scout_staff.staff_id = 4321;
        const std::vector<SetupCase> cases = {
            {"start menus", [](MenuPerson& m) { m.Show(1234); }, {2, 1234, 1, 0}, {2, 1, 1}},
            {"secretary", [](MenuPerson& m) { m.ShowSecretary(); }, {0, 0, 3, 0}, {0, 1, 0}},
            {"leaving scout",
             [](MenuPerson& m) { m.ShowLeavingPerson(77, 3); },
             {6, 3, 77, 0},
             {0, 1, 0}},
            {"secretary at desk",
             [](MenuPerson& m) { m.ShowSecretaryAtDesk(); },
             {2, 0, 3, 0},
             {0, 1, 0}},
            {"scout", [](MenuPerson& m) { m.ShowScout(); }, {2, 3, 4321, 1}, {0, 1, 0}},
            {"secretary choice",
             [](MenuPerson& m) { m.ShowSecretaryChoice(); },
             {0, 0, 3, 0},
             {0, 1, 1}},
            {"player", [](MenuPerson& m) { m.ShowPlayer(500); }, {0, 1, 500, 9}, {2, 1, 0}},
            {"manager", [](MenuPerson& m) { m.ShowManager(60); }, {0, 2, 60, 1}, {2, 1, 1}},
        };
        MenuPerson person;
        for (const SetupCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Released before the next person, as the controllers do.
            person.Release();
            c.call(person);
            EXPECT_EQ(t->GetMode(), 0);
            EXPECT_EQ(t->GetStartParams(0).firstMotion, c.start[0]);
            EXPECT_EQ(t->GetStartParams(0).facing, c.start[1]);
            EXPECT_EQ(t->GetStartParams(0).hidden, c.start[2]);
            // Getting ready may take several frames; the bound of 200 makes a person that never
            // gets there fail the assertion below instead of hanging the test.
            for (int n = 0; n < 200 && !person.IsReady(); ++n) {
                app.Frame();
            }
            ASSERT_TRUE(person.IsReady());
            // The task keeps its shared file in the last word.
            int32_t words[4];
            std::memcpy(words, &t->Person(0).Descriptor(), sizeof words);
            EXPECT_EQ(std::vector<int32_t>(words, words + 3),
                      std::vector<int32_t>(c.descriptor, c.descriptor + 3));
        }
        // The manager row ran last and left hidden at 1, so reading 0 shows that this call changed
        // it.
        person.SetParam3(0);
        EXPECT_EQ(t->GetStartParams(0).hidden, 0);
        person.FadeOut();
        EXPECT_FALSE(person.IsFadeDone());
        person.Release();
        EXPECT_EQ(t->GetPersonState(0), TaskEventHuman::kNone);
        gTaskManager->DeleteTask(4, 0);
    });
}

TEST(MenuPerson, StopMotionSendsOneStopAfterItsOwnPlay) {
    FreshPlatform("4");
    AddEventPeopleFiles();
    RunInApp([](AppSystem&) {
        auto* t = dynamic_cast<TaskEventHuman*>(gTaskManager->CreateTask(4, 0, nullptr));
        ASSERT_NE(t, nullptr);
        MenuPerson a;
        MenuPerson b;
        a.Show(1234);
        // Stop without play sends nothing.
        a.StopMotion();
        EXPECT_EQ(t->QueuedCount(0), 0);
        a.PlayMotion();
        EXPECT_TRUE(a.IsMotionPlaying());
        // Another user's flag is its own.
        EXPECT_FALSE(b.IsMotionPlaying());
        b.StopMotion();
        // The one entry is a's play; b never played, so its stop added nothing.
        EXPECT_EQ(t->QueuedCount(0), 1);
        // Twice in a row: the task is called once.
        a.StopMotion();
        a.StopMotion();
        EXPECT_EQ(t->QueuedCount(0), 2);
        EXPECT_FALSE(a.IsMotionPlaying());
        gTaskManager->DeleteTask(4, 0);
    });
}

}  // namespace
