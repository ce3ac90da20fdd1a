/*
 * Shows a manager's practice programme as names, level pips and effect bars, working out the
 * values separately from drawing them. OnStart creates the text boxes and part slots in a fixed
 * order, and Refresh later addresses them by that order. Refresh reads the squad's manager and the
 * training preview, stores the results, and touches the control only once built_ is set. It also
 * gives the bars their target frames, at which UpdateContents stops them.
 */
#include "standard/menu/club/PracticeWindowScreen.h"

#include <cstring>

#include "standard/menu/club/PackMessages.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_training.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCarrierPart = 1;
constexpr int32_t kFirstText = 2;
constexpr int32_t kFirstPip = 20;
constexpr int32_t kFirstBar = 50;
constexpr int32_t kPipItem = 60;
constexpr int32_t kBarItem = 61;
constexpr int32_t kBarAnimation = 1;
constexpr int32_t kNameTable = 3;
constexpr int32_t kCapUnit = 15;
// The bars' slots follow the 24 pip slots, so bar 0 is slot 24 and bar 5 is slot 29, the last of
// the 30 allocated in OnStart.
constexpr int32_t kBarSlot = PracticeWindowScreen::kItems * PracticeWindowScreen::kPips;

}  // namespace

void PracticeWindowScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    built_ = false;
}

// The cap limits the bonus but not the count. Count 1, bonus 2 and cap 2 give 50, 51 and -1.
int32_t PracticeWindowScreen::PipAnimation(int32_t j, int32_t count, int32_t bonus, int32_t cap) {
    if (j < count) {
        return kPipOn;
    }
    const int32_t reach = count + bonus < cap ? count + bonus : cap;
    return j < reach ? kPipBonus : -1;
}

// A value of 25 or more means a full bar. With 50 frames, value 5 gives frame 10, and value 25
// gives 50, which is pulled back to the last frame, 49.
int32_t PracticeWindowScreen::BarTarget(int32_t value, int32_t frames) {
    if (frames <= 0) {
        return 0;
    }
    float f = static_cast<float>(value) / 25.0f;
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    const int32_t t = static_cast<int32_t>(static_cast<float>(frames) * f);
    return t < 0 ? 0 : (t > frames - 1 ? frames - 1 : t);
}

void PracticeWindowScreen::OnStart() {
    HeapScope scope(heap);
    if (pack_.Open(kLayout, "practice_window_layout", heap) &&
        pack_.Open(kParts, "practice_window_parts", heap)) {
        control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 5, heap);
        control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), kCarrierPart);
        control.AllocPartSlots(30);
        control.AllocAttachSlots(8);
        control.AllocTextBoxes(8);
        // The order of these calls sets the indices used in Refresh: text box i for item i, part
        // slot 3 * i + j for its pips, then the bars.
        for (int32_t i = 0; i < kItems; ++i) {
            control.AddEmptyTextBox(kFirstText + 2 * i, kFirstText + 2 * i + 1, 0, kNameChars);
            for (int32_t j = 0; j < kPips; ++j) {
                control.AddPartSlot(kFirstPip + kPips * i + j);
            }
        }
        for (int32_t k = 0; k < kBars; ++k) {
            control.AddPartSlot(kFirstBar + k);
        }
        built_ = true;
    }
    Refresh();
}

void PracticeWindowScreen::Open() {
    MenuViewScreen::Open();
    Refresh();
}

void PracticeWindowScreen::Refresh() {
    if (squad_ == nullptr) {
        return;
    }
    const ManagerMaster* manager = sim_manager_master_of(squad_->manager);
    // The row's first word is not used here; words 1 to 8 are the name indices of the eight items.
    int32_t words[1 + kItems];
    std::memcpy(words, sim_table55_row(manager != nullptr ? manager->tactic_kind : 0),
                sizeof words);
    TrainingCategory levels[kItems];
    sim_training_preview(levels, effects_);
    const MessageTable names = PackMessageTable(texts_, kNameTable);
    for (int32_t i = 0; i < kItems; ++i) {
        const TrainingCategory& l = levels[i];
        for (int32_t j = 0; j < kPips; ++j) {
            pips_[i][j] = PipAnimation(j, l.coach, l.facility, l.total);
            if (built_) {
                if (pips_[i][j] >= 0) {
                    control.ReplacePartInstance(kPips * i + j, pack_.Item(kParts, kPipItem),
                                                pack_.Set(kParts), pips_[i][j]);
                } else {
                    control.DestroyPartInstance(kPips * i + j);
                }
            }
        }
        char16_t* name = names_[i];
        int32_t n = 0;
        const char16_t* base = MessageTableGetTextOrBlank(names, words[1 + i]);
        for (; base[n] != 0 && n < kNameChars; ++n) {
            name[n] = base[n];
        }
        // Adds a space, the unit text and the last digit of the total. The name holds at most 18
        // characters and the unit stops at index 29, so digit and terminator still fit in the 32
        // characters.
        if (l.total != 0) {
            name[n++] = u' ';
            const char16_t* unit = SysMsgTable4Text(kCapUnit);
            for (int32_t k = 0; unit != nullptr && unit[k] != 0 && n < 29; ++k) {
                name[n++] = unit[k];
            }
            name[n++] = static_cast<char16_t>(u'0' + l.total % 10);
        }
        name[n] = 0;
        if (built_) {
            control.SetText(i, name);
        }
    }
    if (!built_) {
        return;
    }
    for (int32_t k = 0; k < kBars; ++k) {
        // A new instance each time lets the fill run again when the window is reopened. A bar
        // without an animation player gets target -1, which UpdateContents skips.
        DrawObjectQlvBase* bar = control.ReplacePartInstance(
            kBarSlot + k, pack_.Item(kParts, kBarItem), pack_.Set(kParts), kBarAnimation);
        const QlvAnimationPlayer* player = bar != nullptr ? bar->GetAnimationPlayer() : nullptr;
        targets_[k] = player != nullptr ? BarTarget(effects_[k], player->GetEndFrame()) : -1;
    }
}

void PracticeWindowScreen::UpdateContents() {
    for (int32_t k = 0; k < kBars; ++k) {
        DrawObjectQlvBase* bar = control.PartSlotInstance(kBarSlot + k);
        if (bar == nullptr || targets_[k] < 0) {
            continue;
        }
        const int32_t target = targets_[k];
        // A step can carry the bar past its target, say to 21 for 20, so the time is set back
        // before the bar is halted.
        if (bar->GetTime() >= target) {
            bar->SetTime(target);
            bar->SetSpeed(0);
        }
    }
}
