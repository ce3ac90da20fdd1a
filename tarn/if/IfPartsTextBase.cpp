/*
 * Keeps a text part's string as an owned copy and shows it in three ways. SetText replaces the
 * copy and calls onTextChanged, through which font text reprints its VokTextBox and talk text
 * rebuilds its vertex text; print text reads the string at draw time instead. Font and talk text
 * fit the layout anchor to their current extent before the inherited transform runs. Talk text
 * works through a hook table that has to be installed before the part is constructed.
 */
#include "tarn/if/IfPartsTextBase.h"

#include <cstring>
#include <new>

#include "tarn/if/IfManager.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/vok/VokGraphics.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"

IfPartsTextBase::~IfPartsTextBase() {
    delete[] text_;
}

// Null text and a failed allocation both leave text_ null, and onTextChanged still runs, so
// overrides must cope with GetText() returning null. The length excludes the terminator: "abc"
// gives n = 3 and 4 bytes are copied.
void IfPartsTextBase::SetText(const char* text) {
    delete[] text_;
    text_ = nullptr;
    if (!text) {
        onTextChanged();
        return;
    }
    const size_t n = std::strlen(text);
    text_ = new (std::nothrow) char[n + 1];
    if (text_)
        std::memcpy(text_, text, n + 1);
    onTextChanged();
}

void IfPartsTextBase::SetTextId(uint32_t textId) {
    // The id is kept even when no text can be fetched for it yet.
    textId_ = textId;
    // Without the text pack server the shown text stays.
    if (IfTextAvailable())
        SetText(IfGetText(textId));
}

void IfDrawTextObject(const IfParts* part, VokTextBox* text) {
    VokText* t = VokText::GetInstance();
    if (!part || !text || !t || !(t->GetStatus() & VokText::kReady))
        return;
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][0] = part->GetWorldPosition().x;
    m.m[3][1] = part->GetWorldPosition().y;
    m.m[3][2] = part->GetWorldPosition().z;
    if (part->GetWorldAngle() != 0)
        SvMtxRotateZ(&m, &m, part->GetWorldAngle());
    // Only the environment route sets the environment's matrix; the graphics matrix is set on
    // both.
    const bool battle = IfManager::IsSlgActive() && !part->HasFlag(kIfScopeSkip);
    if (!battle)
        if (SvEnv* env = SvGetCurrentEnv())
            SvEnv::SetMatrix(env, &m);
    VokGfxSetMatrix(&m);
    text->Draw(battle ? 1 : 0);
}

// ---- IfPartsFontText ----

namespace {
constexpr int32_t kEdgeMode = 5;
}  // namespace

IfPartsFontText::IfPartsFontText(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture,
                                 int32_t columns, int32_t lines)
    : IfPartsTextBase(id, owner, sprite, texture) {
    textObject_ = new (std::nothrow) VokTextBox(columns, lines);
}

IfPartsFontText::~IfPartsFontText() {
    delete textObject_;
}

void IfPartsFontText::refresh() {
    // Without a string the last print stays in the box, but Draw tests GetText() too and does not
    // show it.
    if (!textObject_ || !GetText())
        return;
    textObject_->flags |= VokTextBox::kReady;
    textObject_->size = fontScale_ * 16.0f;
    textObject_->SetColour(textColour_);
    // Only the alpha byte decides: 0x00FFFFFF is below the limit and gets no edge, 0xFF202020 is
    // above it and does.
    if (edgeColour_ < 0x01000000u) {
        textObject_->decorationType = 0;
    } else {
        textObject_->decorationType = kEdgeMode;
        textObject_->decorationColour = edgeColour_;
    }
    textObject_->Clear();
    textObject_->Print(GetText());
}

void IfPartsFontText::SetFontSize(float size) {
    // Kept as a multiple of 16, which refresh() multiplies back: 24 becomes 1.5, and the starting
    // 0.75 means size 12.
    fontScale_ = size / 16.0f;
    refresh();
}

void IfPartsFontText::SetTextColour(uint32_t colour) {
    textColour_ = colour;
    refresh();
}

void IfPartsFontText::SetEdgeColour(uint32_t colour) {
    edgeColour_ = colour;
    refresh();
}

void IfPartsFontText::UpdateTransform(const SvVector* parent, int32_t parentAngle) {
    if (textObject_)
        IfApplyAnchor(this, textObject_->GetWidth(), textObject_->GetHeight(), anchor_);
    IfPartsTextBase::UpdateTransform(parent, parentAngle);
}

void IfPartsFontText::Draw(const SvVector*, float alpha) {
    if (!textObject_ || !GetText())
        return;
    // Replaces the alpha byte of textColour_ rather than scaling it. With alpha 0.5 and
    // alphaScale_ 1.0, 127.5 truncates to 127, so 0xFFFFFFFF is drawn as 0x7FFFFFFF.
    float a = alpha * 255.0f * alphaScale_;
    a = a < 0.0f ? 0.0f : a > 255.0f ? 255.0f : a;
    textObject_->SetColour((textColour_ & 0x00FFFFFFu) | (uint32_t(a) << 24));
    IfDrawTextObject(this, textObject_);
}

IfParts* IfPartsFontText::CreateSameKind(int16_t idOffset) {
    return new (std::nothrow)
        IfPartsFontText(int16_t(GetId() + idOffset), GetOwner(), nullptr, nullptr, 60, 1);
}

IfParts* IfPartsFontText::Clone(int16_t idOffset) {
    IfParts* copy = IfParts::Clone(idOffset);
    auto* t = dynamic_cast<IfPartsFontText*>(copy);
    if (!t)
        return copy;
    t->alphaScale_ = alphaScale_;
    t->colourScale_ = colourScale_;
    t->fontScale_ = fontScale_;
    t->anchor_[0] = anchor_[0];
    t->anchor_[1] = anchor_[1];
    t->textColour_ = textColour_;
    t->edgeColour_ = edgeColour_;
    // Comes last because SetText calls refresh(), which prints with the size and colours copied
    // above.
    t->SetText(GetText());
    return copy;
}

// ---- IfPartsPrintText ----

void IfPartsPrintText::Draw(const SvVector*, float) {
    if (!GetText())
        return;
    SvSetPrintSize(int32_t(printSize_));
    SvSetPrintColor(IfEffectiveColour(GetColour(), colourScale_, alphaScale_, nullptr, 1.0f));
    // The text is an argument, so a percent sign in it is printed and not read as a format.
    SvPrint(GetWorldPosition().x, GetWorldPosition().y, "%s", GetText());
}

// ---- IfPartsTalkText ----

namespace {
const IfTalkTextHooks* g_talkTextHooks = nullptr;
}

void IfPartsTalkText::SetHooks(const IfTalkTextHooks* hooks) {
    g_talkTextHooks = hooks;
}

IfPartsTalkText::IfPartsTalkText(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
    : IfPartsTextBase(id, owner, sprite, texture) {
    const IfTalkTextHooks* h = g_talkTextHooks;
    // The whole table is tested once here, and hooks_ is set only together with text_. A non-null
    // text_ is therefore the one test the other methods need before calling a hook.
    if (h && h->create && h->destroy && h->build && h->rebuild && h->width && h->height &&
        h->setColour && h->draw)
        text_ = h->create();
    if (text_)
        hooks_ = h;
}

IfPartsTalkText::~IfPartsTalkText() {
    if (text_)
        hooks_->destroy(text_);
}

int IfPartsTalkText::SetupTalkText(int32_t font, float size, float x, float y) {
    if (!text_)
        return 0;
    hooks_->build(text_, font, size, x, y);
    return 1;
}

void IfPartsTalkText::onTextChanged() {
    if (!text_)
        return;
    hooks_->rebuild(text_, GetText());
    // State 1 hides the part, since Draw returns for any state but 0.
    SetState(1);
    SetFlag(kIfPlaying);
}

void IfPartsTalkText::UpdateTransform(const SvVector* parent, int32_t parentAngle) {
    if (text_)
        IfApplyAnchor(this, hooks_->width(text_), hooks_->height(text_), anchor_);
    IfPartsTextBase::UpdateTransform(parent, parentAngle);
}

void IfPartsTalkText::Draw(const SvVector*, float alpha) {
    if (!text_ || GetState() != 0)
        return;
    float a = alpha * 255.0f;
    a = a < 0.0f ? 0.0f : a > 255.0f ? 255.0f : a;
    hooks_->setColour(text_, (GetColour() & 0x00FFFFFFu) | (uint32_t(a) << 24));
    SvMatrix m;
    worldMatrix(&m);
    hooks_->draw(text_, IfManager::IsSlgActive() ? 1 : 0, &m);
}
