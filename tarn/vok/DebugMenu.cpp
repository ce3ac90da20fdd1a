#include "tarn/vok/DebugMenu.h"

#include "tarn/yq/YqTag.h"

namespace {
constexpr uint32_t kInputBlocked = 0x40000u;

bool inputAllowed(const DebugMenuContext* c) {
    return c->inputEnabled && c->pad && !(c->owner && (c->owner->GetFlags() & kInputBlocked));
}
}  // namespace

DebugMenu::DebugMenu(Task* parent, DebugWidget* root, const char* label)
    : DebugWidget(parent, root, label, "") {
    SetTag(YqMakeTag("GDMN"));
    selected_ = 0;
    if (!root)
        Open();
}

void DebugMenu::Open() {
    if (DebugMenuContext* c = GetContext())
        c->currentMenu = this;
    OnOpen();
}

void DebugMenu::Select(int32_t index) {
    DebugMenuContext* c = GetContext();
    DebugWidget* chosen = GetFirstItem();
    if (!chosen) {
        selected_ = 0;
        if (c)
            c->currentItem = nullptr;
        return;
    }
    if (index < 0) {
        int32_t n = 1;
        while (chosen->GetNextItem()) {
            chosen = chosen->GetNextItem();
            ++n;
        }
        selected_ = n - 1;
    } else {
        int32_t i = 0;
        while (chosen && i < index) {
            chosen = chosen->GetNextItem();
            ++i;
        }
        if (!chosen) {
            chosen = GetFirstItem();
            selected_ = 0;
        } else {
            selected_ = index;
        }
    }
    if (c)
        c->currentItem = chosen;
}

void DebugMenu::Update() {
    if (GetRoot())
        return;
    Step();
    if (!(GetStatus() & kStatusReady)) {
        MarkReady();
        return;
    }
    DebugMenuContext* c = GetContext();
    if (!c)
        return;
    if (DebugMenu* m = c->currentMenu) {
        m->Select(m->selected_);
        if (inputAllowed(c))
            m->Input();
    }
    if (DebugWidget* item = c->currentItem)
        if (c->hold == 0 && inputAllowed(c))
            item->Input();
}
