#pragma once
// ControlMessageBox: a message box of the layout parts and controls: a message window at a
// part of the owner's main layout instance, placed there in the part's text colour each frame
// and drawn by the attachment at that part. A message is a table and the id of its first
// page: page p shows message first + p.
// Module of the screen framework; it uses the message windows of the system services.
#include <cstdint>

#include "standard/sys/MessageTextWindow.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvSprite.h"

struct ControlMessageBox : AttachedDrawable {
    void Draw() override { window.GetFont().Draw(); }
    void Place() {
        float x, y;
        part->GetPosition(&x, &y);
        window.SetPosition(static_cast<int32_t>(x), static_cast<int32_t>(y));
        window.SetColour(part->GetTextColor());
        window.Draw();
    }
    // None, or a negative first id, shows no message.
    void SetMessage(const MessageTable* table, int32_t firstId, int32_t page) {
        window.SetMessageTable(table);
        window.SetMessage(table != nullptr && firstId >= 0 ? firstId + page : -1);
    }
    QlvPart* part = nullptr;
    MessageTextWindow window;
};
