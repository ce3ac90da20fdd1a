/*
 * Keeps one text box that is thrown away and made anew for each string. Build only stores the
 * settings and Rebuild copies them into the new box, so Build has to come before the Rebuild it is
 * meant for. Without a box the sizes read as 0 and Draw does nothing.
 */
#include "tarn/script/text/TalkVertexText.h"

#include <new>

#include "tarn/script/text/BmTxtServer.h"
#include "tarn/vok/VokTextBox.h"

namespace {
// Font slots the text task keeps.
constexpr int32_t kFontSlots = 8;
}  // namespace

TalkVertexText::~TalkVertexText() {
    delete box_;
}

void TalkVertexText::Build(int32_t font, float size, float x, float y) {
    font_ = font >= 0 && font < kFontSlots ? font : 0;
    size_ = size > 0.0f ? size : 16.0f;
    x_ = x;
    y_ = y;
}

void TalkVertexText::Rebuild(const char* text) {
    // Pointers handed out earlier by GetTextBox dangle from here on.
    delete box_;
    box_ = nullptr;
    if (!text || !*text)
        return;
    // One cell per byte is enough for any line.
    int columns = 1, lines = 1, run = 0;
    // For "ab\ncde" the runs are 2 and 3, so the box gets 3 columns and 2 lines.
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            ++lines;
            run = 0;
        } else if (++run > columns) {
            columns = run;
        }
    }
    box_ = new (std::nothrow) VokTextBox(columns, lines);
    if (!box_)
        return;
    box_->flags |= VokTextBox::kReady;
    box_->fontSlot = font_;
    box_->size = size_;
    box_->originX = x_;
    box_->originY = y_;
    box_->SetColour(colour_);
    box_->Clear();
    box_->Print(text);
}

float TalkVertexText::GetWidth() const {
    return box_ ? box_->GetWidth() : 0.0f;
}

float TalkVertexText::GetHeight() const {
    return box_ ? box_->GetHeight() : 0.0f;
}

void TalkVertexText::SetColour(uint32_t colour) {
    colour_ = colour;
    // Stored for later rebuilds and also applied to the box on show.
    if (box_)
        box_->SetColour(colour);
}

void TalkVertexText::Draw(int batch, const SvMatrix* matrix) {
    if (box_)
        BmTxtServer::DrawText(box_, 1, batch, matrix);
}
