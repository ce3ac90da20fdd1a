/*
 * Builds a title bar by opening two layouts of one pack, creating one panel with a text box and
 * hanging it under the screen's control as the single sub-part. ReleaseResources takes it down
 * again, control first and layouts last, and also runs from the destructor.
 */
#include "standard/menu/info/ColleTitleScreen.h"

#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kTitleChars = 18;
constexpr int32_t kTitleFont = 2;

}  // namespace

ColleTitleScreen::~ColleTitleScreen() {
    ColleTitleScreen::ReleaseResources();
}

void ColleTitleScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // The flag lets a second release, such as the destructor's after an explicit one, skip the
    // panel.
    if (made_) {
        panel_.Release();
        made_ = false;
    }
    layout_.Close();
    parts_.Close();
}

void ColleTitleScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kCommonPack, "cmn_menu_layout", heap);
    parts_.Open(kCommonPack, "cmn_menu_parts", heap);
    control.Create(layout_.FirstItem(), layout_.Set(), Input(), 0, 0, heap);
    panel_.Create(parts_.Item(0), parts_.Set(), heap);
    made_ = true;
    panel_.AllocAttachSlots(1);
    panel_.AllocTextBoxes(1);
    panel_.AddTextBox(2, 3, SysMsgTable3Text(textId_), 1, kTitleChars, kTitleFont);
    control.AllocSubParts(1);
    control.AddSubPart(1, &panel_);
}
