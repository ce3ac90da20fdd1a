// The emblem designer's palette: one frame of the running program with the colour palette
// open and its cursor moved every frame, so that every frame recolours the emblem and the
// maker rebuilds its layer and the composite. Reported as frames per second and as "x30fps",
// how many of them fit in one 30 Hz frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/AppSystem.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/bench/BenchPlatform.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/ColourPaletteScreen.h"
#include "standard/menu/club/MenuCtrl_EmblemEdit.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

// Presses one button per ten frames from the next frame on; frames until `done` or 600.
template <class Done>
bool Drive(AppSystem& app, const std::string& buttons, Done&& done) {
    uint64_t at = host::vblankCount() + 2;
    std::string script;
    size_t from = 0;
    while (from < buttons.size()) {
        const size_t to = buttons.find(' ', from);
        const std::string b = buttons.substr(from, to == std::string::npos ? to : to - from);
        script += std::to_string(at) + " " + b + "\n" + std::to_string(at + 2) + " -\n";
        at += 10;
        from = to == std::string::npos ? buttons.size() : to + 1;
    }
    host::PadScript pad;
    std::string error;
    if (!pad.parse(script, error)) {
        return false;
    }
    host::setPadScript(pad);
    for (int n = 0; n < 900 && !done(); ++n) {
        app.Frame();
    }
    return done();
}

void BM_EmblemPaletteScrollFrame(benchmark::State& state) {
    if (!benchplatform::FreshSampleDiscPlatform()) {
        state.SkipWithError("the bench disc could not be written");
        return;
    }
    RegisterClubMenuControllers();
    benchplatform::RunStartedApp(state, [&](AppSystem& app) {
        BuildSeasonStartState();
        auto* menu = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        const int32_t slot = menu->OpenMenuSlot("EMBLEM_EDIT", 3 * 1024 * 1024, 16);
        MenuSlot* s = menu->GetMenuSlot(slot);
        auto* editor = dynamic_cast<MenuCtrl_EmblemEdit*>(
            CreateMenuCtrl("MenuCtrl_EmblemEdit", menu, nullptr, 0, &s->heap));
        if (editor == nullptr || !menu->PushScreen(editor, 2, 0, slot)) {
            state.SkipWithError("the emblem designer did not open");
            return;
        }
        menu->CommitTransition();
        auto* palette = dynamic_cast<ColourPaletteScreen*>(
            editor->GetScreen(editor->Handle(MenuCtrl_EmblemEdit::kPalette)));
        // Layers, the base, its colours, the first base colour: each press once its menu waits.
        auto waiting = [&](int32_t screen) {
            MenuScreen* m = editor->GetScreen(editor->Handle(screen));
            return m != nullptr && m->TestFlags(MenuScreen::kFlagHidden) == 0 &&
                   m->GetStatus() == 3;
        };
        const struct {
            const char* buttons;
            int32_t state, screen;
        } steps[] = {{"", 4, MenuCtrl_EmblemEdit::kTopMenu},
                     {"CIRCLE", 5, MenuCtrl_EmblemEdit::kLayerMenu},
                     {"CIRCLE", 6, MenuCtrl_EmblemEdit::kBaseMenu},
                     {"DOWN DOWN DOWN DOWN DOWN CIRCLE", 11, MenuCtrl_EmblemEdit::kBaseColourMenu},
                     {"CIRCLE", 13, MenuCtrl_EmblemEdit::kPalette}};
        for (const auto& step : steps) {
            if (!Drive(app, step.buttons,
                       [&] { return editor->GetState() == step.state && waiting(step.screen); })) {
                state.SkipWithError("the palette was not reached");
                return;
            }
        }
        int32_t colour = 0;
        for (auto _ : state) {
            colour = (colour + 7) % 84;
            palette->SetCursorColour(colour);
            app.Frame();
        }
    });
    benchplatform::RemoveBenchRoot();
    benchplatform::FrameRateCounters(state);
}
BENCHMARK(BM_EmblemPaletteScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
