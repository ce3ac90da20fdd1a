/*
 * Shows a club's name and its comment. The club may be set before or after the start: SetClub
 * keeps it, and fills the controls only once OnStart has built them. OnStart then passes the kept
 * club through SetClub again, so both paths draw in the same way.
 */
#include "standard/menu/info/ClubCommentScreen.h"

#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kViewItem = 78;
constexpr int32_t kLayoutChild = 3;
constexpr int32_t kFirstClub = 39;

}  // namespace

ClubCommentScreen::~ClubCommentScreen() {
    ReleaseResources();
}

int32_t ClubCommentScreen::CommentOf(int32_t club) {
    return club == 37 ? 101 : club == 38 ? 102 : 100;
}

void ClubCommentScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    texts_.Acquire(*this, kTextFile);
}

void ClubCommentScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    texts_.Release(*this);
    table_ = MessageTable();
    started_ = false;
}

void ClubCommentScreen::OnStart() {
    HeapScope scope(heap);
    table_ = texts_.Table();
    // Both layouts must open before the controls are built. Otherwise started_ stays false and
    // SetClub just stores the club.
    if (pack_.Open(kLayout, "layout", heap, kPack) && pack_.Open(kParts, "parts", heap, kPack)) {
        control.Create(pack_.Item(kParts, kViewItem), pack_.Set(kParts), Input(), 0, 5, heap);
        control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), kLayoutChild);
        control.AllocAttachSlots(2);
        control.AllocTextBoxes(1);
        control.AddEmptyTextBox(80, 81, 1, 48);
        control.AllocMessageBoxes(1);
        control.AddMessageBox(82, 1);
        started_ = true;
    }
    // Zero means that no club was chosen yet; club 39 then stands in, with comment 100.
    const int32_t club = club_ != 0 ? club_ : kFirstClub;
    club_ = 0;
    SetClub(club);
}

void ClubCommentScreen::SetClub(int32_t club) {
    club_ = club;
    if (!started_) {
        return;
    }
    control.SetText(0, ClubNameTable2(club));
    control.SetMessageBoxMessage(0, &table_, CommentOf(club), 0);
}
