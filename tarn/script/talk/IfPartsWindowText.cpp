#include "tarn/script/talk/IfPartsWindowText.h"

#include <new>
#include <string>

#include "tarn/if/IfManager.h"
#include "tarn/vok/VokTextBox.h"

namespace {

// The text manager's typing effect and the display bits that run the effects.
constexpr int32_t kTypingEffect = 6;
constexpr uint32_t kTypingBits = VokTextBox::kEffects | VokTextBox::kEffects2;

IfWindowTextDraw g_draw = nullptr;

}  // namespace

IfPartsWindowText::IfPartsWindowText(int16_t id, IfProduct* owner, int columns, int lines)
    : IfPartsTextBase(id, owner, nullptr, nullptr),
      box_(new (std::nothrow) VokTextBox(columns, lines)) {}

IfPartsWindowText::~IfPartsWindowText() {
    delete box_;
}

void IfPartsWindowText::SetDrawHook(IfWindowTextDraw draw) {
    g_draw = draw;
}

IfWindowTextDraw IfPartsWindowText::GetDrawHook() {
    return g_draw;
}

void IfPartsWindowText::ShowPage(const char* page) {
    SetText(page);
    if (!box_)
        return;
    box_->Clear();
    box_->size = fontSize_;
    box_->colour = GetColour();
    if (typing_) {
        box_->effectKind = kTypingEffect;
        box_->noEffects = 0;
        box_->flags |= kTypingBits;
        box_->typingInterval = typingInterval_;
    }
    if (page)
        box_->Print(page);
}

void IfPartsWindowText::SetTextBox(float width, float height, float align) {
    SetWidth(width);
    SetHeight(height);
    if (!box_)
        return;
    box_->width = box_->viewWidth = width;
    box_->height = box_->viewHeight = height;
    box_->SetLineAlign(align >= 1.0f ? 2 : align > 0.0f ? 1 : 0);
    // Lines take their alignment when printed: lay the page out again.
    if (GetText()) {
        const std::string page(GetText());
        ShowPage(page.c_str());
    }
}

float IfPartsWindowText::GetTextWidth() const {
    return box_ ? box_->GetWidth() : 0.0f;
}

float IfPartsWindowText::GetTextHeight() const {
    return box_ ? box_->GetHeight() : 0.0f;
}

void IfPartsWindowText::Draw(const SvVector* colour, float alpha) {
    IfParts::Draw(colour, alpha);
    if (!box_ || !g_draw)
        return;
    // The page is placed by the box's origin; the transform keeps only the depth (a translated
    // transform would reach the glyphs twice: through the batch and through their vertices).
    box_->originX = GetWorldPosition().x;
    box_->originY = GetWorldPosition().y;
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][2] = GetWorldPosition().z;
    if (g_draw)
        g_draw(box_, IfManager::IsSlgActive(), &m);
}

void IfPartsWindowText::SetTyping(float interval) {
    typing_ = true;
    typingInterval_ = interval;
}

void IfPartsWindowText::ShowAll() {
    if (!box_)
        return;
    box_->flags &= ~kTypingBits;
    box_->noEffects = 1;
}

bool IfPartsWindowText::AllShown() const {
    return !box_ || box_->IsFinished();
}
