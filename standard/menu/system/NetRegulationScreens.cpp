/*
 * Shows the four match rules by name, beside the opponent's name, on a selectable grid and on a
 * plain summary, with a further grid for the values of one rule. The names come from message files
 * that both screens acquire along with their pack. The text holder keeps its five lines itself and
 * reaches its control through a stored function, so the same code serves both kinds of control.
 * Lines set before the control exists appear once it is attached.
 */
#include "standard/menu/system/NetRegulationScreens.h"

#include <algorithm>

#include "standard/app/MenuTextFile.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/ScreenResources.h"

namespace {

void CopyText(char16_t* out, const char16_t* text, int32_t max) {
    int32_t n = 0;
    for (; text != nullptr && n < max && text[n] != 0; ++n) {
        out[n] = text[n];
    }
    out[n] = 0;
}

}  // namespace

// Forces each value into the range of its rule and returns how many had to change, so 0 means the
// input was valid. For a rule with 3 values, 5 becomes 2 and -1 becomes 0.
int32_t NetClampRules(int32_t values[kNetRules]) {
    int32_t changed = 0;
    for (int32_t r = 0; r < kNetRules; ++r) {
        const int32_t v = std::clamp(values[r], 0, kNetRuleValues[r] - 1);
        changed += v != values[r] ? 1 : 0;
        values[r] = v;
    }
    return changed;
}

void NetRuleNames::Acquire(MenuScreen& screen) {
    HeapScope scope(screen.heap);
    for (int32_t r = 0; r < kNetRules; ++r) {
        // Slots already filled are skipped, so calling this again takes no second reference that
        // Release would not drop.
        if (files_[r] == nullptr) {
            files_[r] = ScreenAcquireFile(screen.owner, kFiles[r], screen.heap);
            if (files_[r] != nullptr) {
                screen.AddResourceWait(files_[r]);
            }
        }
    }
}

void NetRuleNames::Release(MenuScreen& screen) {
    for (FileBase*& f : files_) {
        if (f != nullptr) {
            ScreenReleaseResource(screen.owner, f);
            f = nullptr;
        }
    }
}

void NetRuleNames::Name(int32_t rule, int32_t value, char16_t* out) const {
    // Emptied first, so that every early return leaves a valid string. `out` must hold kChars + 1
    // units.
    out[0] = 0;
    if (rule < 0 || rule >= kNetRules) {
        return;
    }
    const MessageTable table = MenuTextFileTable(files_[rule]);
    if (table.IsNull()) {
        return;
    }
    CopyText(out, MessageTableGetTextOrBlank(table, value), kChars);
}

void NetRuleTexts::SetOpponentName(const char16_t* text) {
    CopyText(texts_[0], text, kNetPeerNameChars);
    Show();
}

void NetRuleTexts::SetValues(int32_t a, int32_t b, int32_t c, int32_t d) {
    const int32_t values[kNetRules] = {a, b, c, d};
    for (int32_t r = 0; r < kNetRules; ++r) {
        names.Name(r, values[r], texts_[1 + r]);
    }
    Show();
}

template <class Control>
void NetRuleTexts::Attach(Control& control) {
    control.AllocAttachSlots(5);
    control.AllocTextBoxes(5);
    control.AddEmptyTextBox(23, 24, 0, NetRuleNames::kChars);
    control.SetTextBoxFontSize(0, 0);
    for (int32_t i = 1; i <= kNetRules; ++i) {
        // Each rule line uses a pair of layout positions: 30 and 31 for the first, 36 and 37 for
        // the fourth.
        control.AddEmptyTextBox(28 + 2 * i, 29 + 2 * i, 0, NetRuleNames::kChars);
        control.SetTextBoxFontSize(i, 1);
    }
    control_ = &control;
    // Without captures the lambda converts to a plain function pointer. It remembers the control's
    // type, which the void pointer has lost, so the two must be set together.
    show_ = [](void* c, int32_t k, const char16_t* text) {
        static_cast<Control*>(c)->SetText(k, text);
    };
    Show();
}

void NetRuleTexts::Show() {
    // Nothing is attached before the start; the lines are kept until then.
    if (show_ != nullptr) {
        for (int32_t k = 0; k < 5; ++k) {
            show_(control_, k, texts_[k]);
        }
    }
}

void NetRegulationGrid::AcquireResources() {
    pack_.Acquire(*this, kPack);
    texts.names.Acquire(*this);
}

void NetRegulationGrid::ReleaseResources() {
    // Detached first, so that a later text change cannot reach the control released below.
    texts.Detach();
    for (StatePart& c : cells_) {
        c.Release();
    }
    control.Release();
    texts.names.Release(*this);
    pack_.Release(*this);
}

void NetRegulationGrid::OnStart() {
    HeapScope scope(heap);
    pack_.Open(0, "layout", heap);
    pack_.Open(1, "parts", heap);
    DrawObjectQlvBase* main =
        control.Create(pack_.Item(1, 19), pack_.Set(1), Input(), 0x200, 3, 0, kCancel, 2, heap, 1);
    if (main != nullptr) {
        // The summary is built from the same pack item with animation 21; the animation sets the
        // two looks apart.
        main->SelectAnimationById(20);
    }
    control.CreateCursorFrame(pack_.Item(0, 15), pack_.Set(0), 16);
    control.AllocCells(5);
    for (int32_t i = 0; i < 5; ++i) {
        if (pack_.Item(1, 38) != nullptr) {
            cells_[i].Create(pack_.Item(1, 38), pack_.Set(1), heap);
        }
        control.AddCell(i, 25 + i, &cells_[i], 25 + i, 0);
        // The rows before the confirm row start out locked.
        if (i < kConfirmRow) {
            control.SetCellLocked(i, 1);
        }
    }
    texts.Attach(control);
}

void NetRegulationValueGrid::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

void NetRegulationValueGrid::OnStart() {
    HeapScope scope(heap);
    pack_.Open(0, "layout", heap);
    pack_.Open(1, "parts", heap);
    control.Create(pack_.Item(1, 39), pack_.Set(1), Input(), 0xC, 2, 0, 2, 3, heap, 1);
    // The cursor frame depends on the rule: kind 0 uses 18, kind 2 uses 20.
    control.CreateCursorFrame(pack_.Item(0, 17), pack_.Set(0), 18 + kind_);
    // One cell per value of the rule. kind_ indexes the table directly, so it must be a valid rule
    // before the start.
    const int32_t n = kNetRuleValues[kind_];
    control.AllocCells(n);
    for (int32_t i = 0; i < n; ++i) {
        control.AddCell(i, 43, nullptr, 43, 0);
    }
}

void NetRegulationSummary::AcquireResources() {
    pack_.Acquire(*this, kPack);
    texts.names.Acquire(*this);
}

void NetRegulationSummary::ReleaseResources() {
    texts.Detach();
    control.Release();
    texts.names.Release(*this);
    pack_.Release(*this);
}

void NetRegulationSummary::OnStart() {
    HeapScope scope(heap);
    pack_.Open(0, "layout", heap);
    pack_.Open(1, "parts", heap);
    DrawObjectQlvBase* main = control.Create(pack_.Item(1, 19), pack_.Set(1), Input(),
                                             ViewControl::kFlagOwnAnimation, 4, heap);
    if (main != nullptr) {
        main->SelectAnimationById(21);
    }
    control.CreatePartsInstance(pack_.Item(0, 15), pack_.Set(0), 16);
    // Comes after the control is created, since attaching adds the text boxes and fills them at
    // once.
    texts.Attach(control);
}
