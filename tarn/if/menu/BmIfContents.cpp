/*
 * Runs a three-page list screen in which one page at a time is built, scrolled and marked.
 * Phase1Begin loads the slots and CreateParts makes the lasting parts; the first page is built
 * when the root reports sub 1. changePage closes the old holder, builds the new one and keeps
 * input off until that holder reports sub 1. page_, row_, top_ and column_ form the cursor, which
 * showRows and placeMarker turn into attached rows and a marker. Closing runs from the frame's sub
 * 2, which sends 16 to the owner, to the root's sub 2, which calls reportEnd.
 */
#include "tarn/if/menu/BmIfContents.h"

#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/IfTextSource.h"

namespace {

// The end slot is one past the last, so this range covers 168 and 169. Slot 1 lies apart from it
// and is loaded, tested and released by separate calls.
constexpr int32_t kFirstSlot = 168, kEndSlot = 170, kInOutSlot = 1;
// Ids 1 to 3 are left for the page holders, 1 + page. Tabs use 7 to 9, labels 11 to 13, and the
// page parts start at 17.
constexpr int32_t kFrame = 0, kTabBar = 4, kArrows = 5, kFirstTab = 7, kFirstLabel = 11,
                  kPanel = 15, kDescription = 16;
constexpr uint32_t kGrey = 0xff9b9b9bu, kWhite = 0xffffffffu;

// "コンテンツ一覧", "説明文" and the rows' labels "キャラ名", "ミッション名", "ステッカー名"
// in Shift-JIS.
constexpr const char* kTitle = "\x83\x52\x83\x93\x83\x65\x83\x93\x83\x63\x88\xea\x97\x97";
constexpr const char* kDescriptionText = "\x90\xe0\x96\xbe\x95\xb6";
constexpr const char* kLabels[3] = {"\x83\x4c\x83\x83\x83\x89\x96\xbc",
                                    "\x83\x7e\x83\x62\x83\x56\x83\x87\x83\x93\x96\xbc",
                                    "\x83\x58\x83\x65\x83\x62\x83\x4a\x81\x5b\x96\xbc"};

// Per page: the page frame, the list, the marker, their scenes, the visible rows, the row
// anchor, the rows and the row scene.
struct PageDesc {
    int32_t frame, list, marker;
    int32_t frameScene, markerScene;
    int32_t visible;
    // Node of the top visible row; the rows below it use the codes that follow.
    const char* anchor;
    // May not exceed the length of rows_, which is 25.
    int32_t rows;
    int32_t rowScene;
    const char* textNode;
};
constexpr PageDesc kPageDescs[3] = {
    {17, 18, 19, 6, 8, 4, "ADAA", 20, 7, "BEA0"},
    {20, 21, 22, 9, 11, 8, "AFAA", 20, 10, "AGA0"},
    {23, 25, 24, 12, 15, 2, "AHAA", 25, 13, "BJA1"},
};

// Packs four characters with the first in the lowest byte, so adding a small number steps the
// first letter: "ADAA" + 2 gives the code of "CDAA". showRows relies on this to find the anchor of
// each visible row.
int32_t nodeOf(const char* c) {
    return int32_t(uint32_t(uint8_t(c[0])) | (uint32_t(uint8_t(c[1])) << 8) |
                   (uint32_t(uint8_t(c[2])) << 16) | (uint32_t(uint8_t(c[3])) << 24));
}

}  // namespace

// openerValue is not used here beyond being kept; reportEnd hands it back to the owner.
BmIfContents::BmIfContents(IfController* manager, int32_t openerValue)
    : IfController(manager, manager, 110), openerValue_(openerValue) {
    ClearFlags(kSkipPhase1);
}

BmIfContents::~BmIfContents() {
    if (slotsTaken_)
        if (IfServer* server = IfServer::GetInstance()) {
            server->ReleaseResources(kFirstSlot, kEndSlot);
            server->ReleaseResources(kInOutSlot, kInOutSlot + 1);
        }
}

// Switches the root's active flag. It goes off when a page starts to leave and on again when the
// new holder reports sub 1, so the cursor is not moved during the change.
void BmIfContents::setInput(bool on) {
    if (IfParts* root = GetRoot())
        on ? root->SetFlag(kIfActive) : root->ClearFlag(kIfActive);
}

void BmIfContents::Phase1Begin() {
    IfServer* server = IfServer::GetInstance();
    if (!server)
        return;
    // The load is requested once; later calls skip this block and go on testing both ranges until
    // they are ready.
    if (step_ == 0) {
        server->LoadResources(kFirstSlot, kEndSlot);
        server->LoadResources(kInOutSlot, kInOutSlot + 1);
        slotsTaken_ = true;
        step_ = 1;
    }
    if (!server->AreResourcesReady(kFirstSlot, kEndSlot) ||
        !server->AreResourcesReady(kInOutSlot, kInOutSlot + 1))
        return;
    menu_.MakeSpriteFromSlot(168);
    menu_.MakeTextureFromSlot(169);
    inOut_.MakeSpriteFromSlot(kInOutSlot);
    BmIfMenuFactory factory;
    CreateParts(&factory);
    IfMessage open(15);
    sendOwner(&open);
    IfMessage exclusive(25);
    sendOwner(&exclusive);
    step_ = 6;
    SetFlags(kSkipPhase1);
    SetStatus(GetStatus() | kStatusReady);
}

// Makes the frame, tabs, arrows and description panel, but no page. Without a root or frame there
// is nothing to show, so the owner is told of the end at once.
int BmIfContents::CreateParts(IfPartsFactory* f) {
    IfParts* root = GetRoot();
    IfParts* frame =
        root ? BmIfMakePart(f, 1, kFrame, this, inOut_.GetSprite(), nullptr, root, 0, 0) : nullptr;
    if (!root || !frame) {
        reportEnd();
        return 0;
    }
    root->SetPosition(0.0f, 0.0f, -100.0f);
    SetMain(root);
    BmIfSetInOut(frame);
    frame->SetFlag(kIfClosed);
    SvSprite* ms = menu_.GetSprite();
    SvTextureSurface* mt = menu_.GetTexture();
    const int32_t at = BmIfNode("AAAA");
    if (IfParts* bar = BmIfMakePart(f, 1, kTabBar, this, ms, mt, frame, at, 0))
        for (int32_t i = 0; i < kPages; ++i)
            if (IfParts* tab = BmIfMakePart(f, 1, int16_t(kFirstTab + i), this, ms, mt, bar,
                                            BmIfNode("AAAA") + i, 2)) {
                // Tabs start in motion 0 with grey labels; changePage gives the chosen one motion
                // 1 and white.
                BmIfPlayIdle(tab, 0);
                IfParts* label = BmIfMakePart(f, 3, int16_t(kFirstLabel + i), this, nullptr,
                                              nullptr, tab, BmIfNode("ABA1"), -1);
                BmIfSetPartTextColour(label, kGrey);
                // The tab names are texts 704170001 to 704170003; one that is not found leaves an
                // empty label.
                const char* text = IfGetText(uint32_t(704170001 + i));
                BmIfSetPartText(label, text ? text : "");
            }
    BmIfMakePart(f, 1, kArrows, this, ms, mt, frame, at, 1);
    if (IfParts* panel = BmIfMakePart(f, 1, kPanel, this, ms, mt, frame, at, 3)) {
        auto* text = new IfPartsFontText(kDescription, this, nullptr, nullptr, 72, 3);
        text->Attach(panel, BmIfNode("ACA0"), 0);
        text->SetText(kDescriptionText);
    }
    return 1;
}

// Gives 0 when page_ is -1, which makes moveRow do nothing after message 16.
int32_t BmIfContents::rowCount() const {
    return page_ >= 0 && page_ < kPages ? kPageDescs[page_].rows : 0;
}

// Counts the sticker cells directly under a row, 0 to 2. The id test keeps out parts numbered
// below 51, and released children are not counted. row must be a valid index of rows_.
int32_t BmIfContents::cellsIn(int32_t row) {
    IfParts* r = rows_[row];
    if (!r)
        return 0;
    int32_t n = 0;
    for (const IfNodeList::Cell* c = r->GetChildren().GetHead(); c; c = c->next) {
        IfParts* p = c->item ? c->item->AsParts() : nullptr;
        n += p && !p->HasFlag(kIfReleased) && p->GetId() >= kFirstStickerCell;
    }
    return n;
}

// page must be 0 to 2 and page_ must already equal it, because showRows at the end works from
// page_.
void BmIfContents::buildPage(int32_t page) {
    const PageDesc& d = kPageDescs[page];
    // A holder of this page still closing goes at once: the new one takes its ids.
    BmIfReleaseTree(part(1 + page));
    BmIfMenuFactory factory;
    IfPartsFactory* f = &factory;
    SvSprite* ms = menu_.GetSprite();
    SvTextureSurface* mt = menu_.GetTexture();
    // The old pointers belong to the previous page, whose parts are released once it has closed,
    // so they are cleared before anything can follow them.
    for (IfParts*& r : rows_)
        r = nullptr;
    IfParts* holder = BmIfMakePart(f, 1, int16_t(1 + page), this, inOut_.GetSprite(), nullptr,
                                   part(kFrame), BmIfNode("AAAA"), 6);
    if (!holder)
        return;
    BmIfSetInOut(holder);
    holder->SetFlag(kIfClosed);
    IfParts* frame =
        BmIfMakePart(f, 1, int16_t(d.frame), this, ms, mt, holder, BmIfNode("GAAA"), d.frameScene);
    IfParts* list =
        frame ? BmIfMakePart(f, 1, int16_t(d.list), this, ms, mt, frame, 0, -1) : nullptr;
    if (!list)
        return;
    list->SetFlag(kIfNoDraw);
    for (int32_t r = 0; r < d.rows; ++r) {
        // A sticker row is a group with two cells. Groups have ids 26 to 50 and cells 51 + 2 * r +
        // c, so row 3, column 1 is 58 and the last cell is 100.
        if (page == 2) {
            IfParts* group = BmIfMakePart(f, 4, int16_t(kFirstStickerRow + r), this, ms, mt, list,
                                          0, d.rowScene);
            rows_[r] = group;
            for (int32_t c = 0; group && c < 2; ++c) {
                IfParts* cell =
                    BmIfMakePart(f, 1, int16_t(kFirstStickerCell + 2 * r + c), this, ms, mt, group,
                                 c == 0 ? BmIfNode("AIAA") : BmIfNode("BIAA"), 14);
                if (!cell)
                    continue;
                cell->SetFlag(kIfNoRefresh);
                BmIfSetPartText(
                    BmIfMakePart(f, 3, -1, this, nullptr, nullptr, cell, nodeOf(d.textNode), -1),
                    kLabels[page]);
            }
            continue;
        }
        // These rows have no id of their own, so rows_ is the way to reach them.
        IfParts* entry = BmIfMakePart(f, 1, -1, this, ms, mt, list, 0, d.rowScene);
        rows_[r] = entry;
        if (!entry)
            continue;
        entry->SetFlag(kIfNoRefresh);
        BmIfSetPartText(
            BmIfMakePart(f, 3, -1, this, nullptr, nullptr, entry, nodeOf(d.textNode), -1),
            kLabels[page]);
    }
    // The marker stays undrawn until placeMarker has found a row or cell to attach it to.
    if (IfParts* marker =
            BmIfMakePart(f, 1, int16_t(d.marker), this, ms, mt, frame, 0, d.markerScene)) {
        marker->SetStateMotion(4, 0);
        marker->SetStateMotion(6, 1);
        marker->SetFlag(kIfLoopState0 | kIfPlaying | kIfNoDraw);
    }
    row_ = top_ = column_ = 0;
    showRows();
}

// Moves the window just far enough to hold row_, then opens the rows inside it and closes the
// others. On page 0, with 4 visible, going from row 3 to row 4 makes top_ 4 - 4 + 1 = 1; wrapping
// from row 0 to 19 makes it 16.
void BmIfContents::showRows() {
    if (page_ < 0)
        return;
    const PageDesc& d = kPageDescs[page_];
    if (row_ < top_)
        top_ = row_;
    if (row_ >= top_ + d.visible)
        top_ = row_ - d.visible + 1;
    IfParts* list = part(d.list);
    for (int32_t r = 0; r < d.rows; ++r) {
        IfParts* p = rows_[r];
        if (!p)
            continue;
        // The anchor depends on the place in the window, not on the row: with top_ 1, row 3 goes
        // to the third anchor.
        if (r >= top_ && r < top_ + d.visible) {
            p->ClearFlag(kIfClosed);
            if (list)
                p->Attach(list, nodeOf(d.anchor) + (r - top_), 0);
        } else {
            p->SetFlag(kIfClosed);
        }
    }
    placeMarker();
}

// Attaches the marker to the row, or on the sticker page to the cell at row_ and column_. If that
// part does not exist, the marker stays where it was.
void BmIfContents::placeMarker() {
    if (page_ < 0)
        return;
    const PageDesc& d = kPageDescs[page_];
    IfParts* marker = part(d.marker);
    IfParts* at = rows_[row_];
    if (page_ == 2)
        at = part(kFirstStickerCell + 2 * row_ + column_);
    if (marker && at) {
        marker->Attach(at, 0, 0);
        marker->ClearFlag(kIfNoDraw);
    }
}

// Steps with wrap-around; adding n keeps the remainder from going negative, so row 0 with step -1
// of 20 becomes 19. The loop ends after n tries, which brings it back to the starting row if no
// sticker row fits.
void BmIfContents::moveRow(int32_t step) {
    const int32_t n = rowCount();
    if (n <= 0)
        return;
    int32_t row = row_;
    // A sticker row without a cell in the current column is passed over.
    for (int32_t k = 0; k < n; ++k) {
        row = (row + step + n) % n;
        if (page_ != 2 || cellsIn(row) > column_)
            break;
    }
    row_ = row;
    showRows();
}

// Page numbers wrap: -1 becomes 2 and 3 becomes 0. A from of -1 means no page is open, so nothing
// is closed. Returns 0 when the page stays the same.
int BmIfContents::changePage(int32_t from, int32_t to) {
    to = to < 0 ? 2 : to > 2 ? 0 : to;
    if (to == from)
        return 0;
    // The old holder is only closed here; OnMessage releases it when it reports sub 2.
    if (from >= 0 && from < kPages) {
        BmIfClosePart(part(1 + from));
        setInput(false);
        BmIfPlayIdle(part(kFirstTab + from), 0);
        BmIfSetPartTextColour(part(kFirstLabel + from), kGrey);
    }
    // Set before buildPage, which reads it through showRows.
    page_ = to;
    buildPage(to);
    BmIfOpenPart(part(1 + to));
    BmIfPlayIdle(part(kFirstTab + to), 1);
    BmIfSetPartTextColour(part(kFirstLabel + to), kWhite);
    return 1;
}

// 150 goes first, so the owner has the opener's value before 17 announces the end.
void BmIfContents::reportEnd() {
    IfMessage report(150);
    report.arg = openerValue_;
    report.value.i = openerValue_;
    sendOwner(&report);
    IfMessage ended(17);
    sendOwner(&ended);
}

int BmIfContents::OnMessage(IfParts* sender, IfMessage* message) {
    if (!sender)
        return 0;
    IfParts* root = GetRoot();
    switch (message->id) {
        case 1: {
            // One action is taken per message, in the order cancel, shoulder buttons, up or down,
            // left or right. Cancel needs a fresh press, while the others also repeat when held.
            const uint32_t pressed = BmIfPadPressed(), repeat = BmIfPadRepeat();
            if (pressed & kBmIfPadCancel) {
                // 161 makes the common menu frame close its title and sub-title bars.
                BmIfSendToProduct(161, 11);
                BmIfClosePart(part(kFrame));
                return 1;
            }
            if (repeat & (kBmIfPadL | kBmIfPadR)) {
                const bool previous = (repeat & kBmIfPadL) != 0;
                BmIfPlayIdle(part(kArrows), previous ? 1 : 2);
                changePage(page_, previous ? page_ - 1 : page_ + 1);
                return 1;
            }
            if (repeat & (kBmIfPadUp | kBmIfPadDown)) {
                moveRow((repeat & kBmIfPadUp) ? -1 : 1);
                return 1;
            }
            if (page_ == 2 && (repeat & (kBmIfPadLeft | kBmIfPadRight))) {
                const int32_t column = (repeat & kBmIfPadLeft) ? 0 : 1;
                // Column 1 needs two cells in the row; otherwise the cursor stays put.
                if (cellsIn(row_) > column) {
                    column_ = column;
                    placeMarker();
                }
                return 1;
            }
            return 0;
        }
        case 2: {
            const int32_t sub = message->sub;
            if (sender == root) {
                if (sub == 1) {
                    IfController::OnMessage(sender, message);
                    setInput(false);
                    IfMenuRequest162(kTitle);
                    BmIfOpenPart(part(kFrame));
                    // From -1, so the starting page is built without closing another.
                    changePage(-1, page_);
                    return 1;
                }
                if (sub == 2) {
                    reportEnd();
                    return 1;
                }
                return 0;
            }
            const int32_t id = sender->GetId();
            // A page holder's sub 1 turns input on; its sub 2 releases the tree, which may happen
            // while the next page is already up under another id.
            if (id >= 1 && id <= kPages) {
                if (sub == 1) {
                    IfPlaySe(11);
                    setInput(true);
                } else if (sub == 2) {
                    BmIfReleaseTree(sender);
                }
                return 1;
            }
            if (id == kFrame && sub == 2) {
                IfMessage m(16);
                m.arg = GetProductId();
                sendOwner(&m);
                return 0;
            }
            return IfController::OnMessage(sender, message);
        }
        case 16:
            setInput(false);
            {
                IfMessage release(26);
                sendOwner(&release);
            }
            BmIfClosePart(part(kFrame));
            if (page_ >= 0)
                BmIfClosePart(part(1 + page_));
            // With -1, rowCount gives 0 and showRows and placeMarker return early, so the closing
            // page is not touched again through them.
            page_ = -1;
            BmIfSendToProduct(161, 11);
            IfPlaySe(11);
            return IfController::OnMessage(sender, message);
        default:
            return IfController::OnMessage(sender, message);
    }
}
