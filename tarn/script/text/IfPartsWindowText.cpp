/*
 * Lays out one page of text in a box of its own and draws it at the part's world position.
 * ShowPage() keeps the string in the base class and prints it into the box, and SetTextBox()
 * changes the box's measures and prints the kept page again. The box may be null if its allocation
 * failed, so every use of it is guarded.
 */
#include "tarn/script/text/IfPartsWindowText.h"

#include <new>
#include <string>

#include "tarn/if/IfManager.h"
#include "tarn/script/text/BmTxtServer.h"
#include "tarn/vok/VokTextBox.h"

IfPartsWindowText::IfPartsWindowText(int16_t id, IfProduct* owner, int columns, int lines)
    : IfPartsTextBase(id, owner, nullptr, nullptr),
      box_(new (std::nothrow) VokTextBox(columns, lines)) {}

IfPartsWindowText::~IfPartsWindowText() {
    delete box_;
}

void IfPartsWindowText::ShowPage(const char* page) {
    SetText(page);
    if (!box_)
        return;
    box_->Clear();
    // SetFontSize() only stores its value; it reaches the box here, so a new size shows from the
    // next ShowPage() on.
    box_->size = fontSize_;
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
    // An alignment of 0 or less gives 0, anything between 0 and 1 (0.5, say) gives 1, and 1 or
    // more gives 2.
    box_->SetLineAlign(align >= 1.0f ? 2 : align > 0.0f ? 1 : 0);
    // Lines take their alignment when printed: lay the page out again.
    if (GetText()) {
        // ShowPage() hands its argument to SetText(), which would otherwise be given the base's
        // own stored string while replacing it; the copy stays valid throughout.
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
    if (!box_)
        return;
    SvMatrix m;
    // Only the world position goes into the matrix, in its fourth row; no rotation or scale is
    // passed on.
    SvMtxIdentity(&m);
    m.m[3][0] = GetWorldPosition().x;
    m.m[3][1] = GetWorldPosition().y;
    m.m[3][2] = GetWorldPosition().z;
    BmTxtServer::DrawText(box_, 0, IfManager::IsSlgActive(), &m);
}
