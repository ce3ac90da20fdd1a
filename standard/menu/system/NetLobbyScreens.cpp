/*
 * Builds three lobby screens from their layout packs and fills them with peer names and message
 * lines. Texts live in buffers of the screens, so they can be set before the start: the setters
 * then only fill the buffers, and OnStart hands them to the controls. The peer list also rebuilds
 * its rows whenever the peers change. On release the controls go before the pack they were created
 * from.
 */
#include "standard/menu/system/NetLobbyScreens.h"

#include <algorithm>

#include "standard/core/MemoryManager.h"

namespace {

// The title's and rows' layout positions by the peer count: 1-2, 3-4, 5 or more.
struct PeerLayout {
    int32_t frame;
    int32_t rows[6];
};
constexpr PeerLayout kPeerLayouts[3] = {
    {9, {3, 4, 5, 0, 0, 0}}, {8, {2, 3, 4, 5, 6, 0}}, {7, {1, 2, 3, 4, 5, 6}}};

// Null text gives an empty line. The terminator can land at out[max], so `out` needs max + 1
// units.
void CopyLine(char16_t* out, const char16_t* text, int32_t max) {
    int32_t n = 0;
    for (; text != nullptr && n < max && text[n] != 0; ++n) {
        out[n] = text[n];
    }
    out[n] = 0;
}

}  // namespace

void NetLobbyPeerList::ReleaseResources() {
    // Keeps the parts from being released a second time when the destructor runs after an earlier
    // release.
    if (built_) {
        for (ListPart& r : rows_) {
            r.Release();
        }
        title_.Release();
        footer_.Release();
        built_ = false;
    }
    control.Release();
    pack_.Release(*this);
    framePosition_ = -1;
}

void NetLobbyPeerList::OnStart() {
    HeapScope scope(heap);
    pack_.Open(0, "layout", heap);
    pack_.Open(1, "parts", heap);
    control.Create(pack_.Item(0, 0), pack_.Set(0), Input(), ListControl::kFlagCancelAtOnce,
                   kVisibleRows, kRows, 1, kCancel, heap);
    title_.Create(pack_.Item(1, 0), pack_.Set(1), heap);
    for (int32_t i = 0; i < kRows; ++i) {
        ListPart& r = rows_[i];
        r.Create(pack_.Item(1, 2), pack_.Set(1), heap);
        r.SetCursorLayout(6, pack_.Item(1, 17), pack_.Set(1));
        r.AllocAttachSlots(1);
        r.AllocTextBoxes(1);
        r.AddEmptyTextBox(4, 5, 0, kNetPeerNameChars, 18);
        r.SetText(0, names_[i]);
    }
    footer_.Create(pack_.Item(1, 7), pack_.Set(1), heap);
    control.CreateScrollBar(10, pack_.Item(1, 16), pack_.Set(1), 13, 14, pack_.Item(1, 9),
                            pack_.Set(1));
    control.CreateArrows(11, pack_.Item(1, 11), pack_.Set(1), 11, pack_.Item(1, 12), pack_.Set(1));
    built_ = true;
    LayOut();
}

void NetLobbyPeerList::SetPeers(const AdhocPeerRecord* table, int32_t count) {
    // The clamp bounds the reads of `table` below: a count of 20 reads 16 records, a negative one
    // none.
    peerCount_ = std::clamp(count, 0, kRows);
    for (int32_t i = 0; i < kRows; ++i) {
        if (i < peerCount_ && table != nullptr) {
            NetPeerName(table[i].hello, names_[i]);
        } else {
            // Blanks the rows past the count, so the name of a peer that has left does not stay
            // behind.
            names_[i][0] = 0;
        }
        if (built_) {
            rows_[i].SetText(0, names_[i]);
        }
    }
    if (built_) {
        LayOut();
    }
}

// Lays the list out from nothing. The old fixed parts and rows are dropped first, since otherwise
// each change of peers would add to the previous layout.
void NetLobbyPeerList::LayOut() {
    HeapScope scope(heap);
    control.FreeFixedParts();
    control.ResetCursor();
    control.ClearRows();
    const int32_t n = std::min(peerCount_, kVisibleRows);
    // Three peers take the second layout: title at 8, rows at 2, 3 and 4, footer at 5. Sixteen
    // take the third: title at 7, rows at 1 to 5, footer at 6.
    const PeerLayout& l = kPeerLayouts[peerCount_ <= 2 ? 0 : peerCount_ <= 4 ? 1 : 2];
    for (int32_t r = 0; r < n; ++r) {
        control.AddRow(l.rows[r], 0, 0);
    }
    // All peers are attached, although at most five rows were added above.
    for (int32_t i = 0; i < peerCount_; ++i) {
        control.AttachRowPart(&rows_[i], 0);
    }
    control.AddFixedPart(l.frame, &title_, 0, 0);
    // The footer follows the last row in use. n is at most 2, 4 or 5 for the three layouts, so the
    // zero fillers of the table are never read.
    control.AddFixedPart(l.rows[n], &footer_, 0, 0);
    framePosition_ = l.frame;
}

void NetLobbyWaitView::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    started_ = false;
}

void NetLobbyWaitView::OnStart() {
    HeapScope scope(heap);
    pack_.Open(0, "layout", heap);
    pack_.Open(1, "parts", heap);
    control.Create(pack_.Item(1, 10), pack_.Set(1), Input(), 0, 3, heap);
    control.CreatePartsInstance(pack_.Item(0, 2), pack_.Set(0), 4);
    control.AllocAttachSlots(2);
    control.AllocTextBoxes(2);
    control.AddEmptyTextBox(12, 13, 0, kLineChars);
    control.AddEmptyTextBox(14, 15, 0, kLineChars);
    for (int32_t k = 0; k < 2; ++k) {
        control.SetTextBoxFontSize(k, 1);
        control.SetText(k, texts_[k]);
    }
    started_ = true;
}

void NetLobbyWaitView::SetTexts(const char16_t* a, const char16_t* b) {
    CopyLine(texts_[0], a, kLineChars);
    CopyLine(texts_[1], b, kLineChars);
    // Before the start there are no text boxes yet; OnStart shows the copies.
    if (started_) {
        control.SetText(0, texts_[0]);
        control.SetText(1, texts_[1]);
    }
}

void NetLobbySearchHint::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

void NetLobbySearchHint::OnStart() {
    HeapScope scope(heap);
    pack_.Open(0, "layout", heap);
    pack_.Open(1, "parts", heap);
    control.Create(pack_.Item(1, 44), pack_.Set(1), Input(), ViewControl::kFlagConsume, 11, heap);
}
