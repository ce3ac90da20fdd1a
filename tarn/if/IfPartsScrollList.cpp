/*
 * Couples a row list and a scroll bar so that a move in either one shows in the other. CreateParts
 * has to succeed first; until then there is no list or bar for the other methods to act on.
 * Messages of both inner parts arrive in OnMessage, which copies the list's top to the bar or the
 * bar's position to the list, marks the part dirty and passes the message on.
 */
#include "tarn/if/IfPartsScrollList.h"

#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTextureSurface.h"

int IfPartsScrollList::CreateParts(IfPartsFactory* factory) {
    if (!factory || list_ || bar_)
        return 0;
    // The inner parts share the list's sprite; they are not cached (no id).
    IfPartsDesc desc{-1, &relay_, GetSprite() ? GetSprite()->sprite : nullptr,
                     GetSprite() ? GetSprite()->texture : nullptr, GetSprite() ? 100 : 0};
    IfParts* list = factory->CreateListGroup(desc);
    IfParts* bar = factory->CreateScrollBar(desc);
    list_ = dynamic_cast<IfPartsRowList*>(list);
    bar_ = dynamic_cast<IfPartsScrollBar*>(bar);
    // Both or neither: a part of the wrong type leaves its cast null, so it is the factory's own
    // pointers that are deleted, before either part has been attached here.
    if (!list_ || !bar_) {
        delete list;
        delete bar;
        list_ = nullptr;
        bar_ = nullptr;
        return 0;
    }
    list_->Attach(this, 0, 0);
    bar_->Attach(this, 0, 0);
    FocusPart(6);
    return 1;
}

void IfPartsScrollList::FocusPart(int32_t code) {
    if (!list_ || !bar_)
        return;
    if (code == 6) {
        list_->SetFlag(kIfActive);
        bar_->ClearFlag(kIfActive);
    } else if (code == 11) {
        bar_->SetFlag(kIfActive);
        list_->ClearFlag(kIfActive);
    }
}

int IfPartsScrollList::Update() {
    const auto runs = [](IfParts* p) {
        return p && p->HasFlag(kIfActive) && !p->HasFlag(kIfSuspended) && p->Update() != 0;
    };
    // The list is asked first; a nonzero answer from it ends the work before the bar or the base
    // is updated.
    if (runs(list_) || runs(bar_))
        return 1;
    return IfParts::Update();
}

int IfPartsScrollList::OnMessage(IfParts* sender, IfMessage* message) {
    if (list_ && sender == list_) {
        if (message->id == kIfMsgSelection) {
            // Setting the bar makes it report back as a sender. Once the two values agree, neither
            // branch sets the other part again, so the exchange ends.
            if (bar_ && bar_->GetScrollPosition() != list_->GetTop())
                bar_->SetScrollPosition(list_->GetTop());
            SetFlag(kIfDirty);
            return Notify(message);
        }
        if (message->id == kIfMsgEntryAdded || message->id == kIfMsgEntryRemoved) {
            // The message ends here with 0: the bar's total follows the entry count and Notify is
            // not called.
            if (bar_)
                bar_->SetTotal(list_->GetEntryCount());
            return 0;
        }
    }
    if (bar_ && sender == bar_ && message->id == kIfMsgScrolled) {
        if (list_ && list_->GetTop() != bar_->GetScrollPosition()) {
            list_->SetTop(bar_->GetScrollPosition());
            list_->Relayout();
        }
        SetFlag(kIfDirty);
        return Notify(message);
    }
    return Notify(message);
}

void IfPartsScrollList::SetUserValue(int32_t value) {
    if (list_)
        list_->SetUserValue(value);
}

int32_t IfPartsScrollList::GetUserValue() {
    return list_ ? list_->GetUserValue() : 0;
}

void IfPartsScrollList::SetBarOrientation(int32_t orientation) {
    if (bar_)
        bar_->SetOrientation(orientation);
}

void IfPartsScrollList::SetBarMinimum(int32_t minimum) {
    if (bar_)
        bar_->SetMinimum(minimum);
}

void IfPartsScrollList::AddEntry(IfParts* child) {
    if (!list_ || !child)
        return;
    list_->AddChild(child);
    IfMessage m(kIfMsgEntryAdded);
    OnMessage(list_, &m);
}

void IfPartsSizedScrollList::SetListWidth(float w) {
    listW_ = w;
    if (IfPartsScrollBar* bar = GetScrollBar()) {
        // A width of 200 puts the bar at x = 200 with its y and z kept. Without a bar the width is
        // only stored.
        bar->SetTrackWidth(10.0f);
        const SvVector& at = bar->GetPosition();
        bar->SetPosition(w, at.y, at.z);
    }
}

void IfPartsSizedScrollList::SetListHeight(float h) {
    listH_ = h;
    if (IfPartsScrollBar* bar = GetScrollBar())
        bar->SetTrackHeight(h);
}
