/*
 * Shows one staff talk: a photo, the speaker's title and name, a picture for the kind of talk and
 * two messages. SetTalk and OnStart may come in either order: each leaves its mark in talkSet_ or
 * started_, and Show runs once both are set. A later SetTalk on a started screen shows the new
 * talk at once. Releasing clears started_ but keeps the talk, so a restarted screen shows it
 * again.
 */
#include "standard/menu/info/PhotoTalkScreen.h"

#include "standard/menu/system/StaffTalkText.h"
#include "standard/sim/sim_ids.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kPhoto = 2;
constexpr int32_t kKindItem = 12;
constexpr int32_t kKindAnimations[PhotoTalkScreen::kTalkKinds] = {13, 13, 14, 15, 16, 17};
constexpr int32_t kPhotoAnimations[11] = {1, 2, 3, 4, 5, 10, 12, 8, 6, 7, 9};
constexpr int32_t kSpeakerOfTrackedClub = 42;

}  // namespace

PhotoTalkScreen::~PhotoTalkScreen() {
    // Inside a destructor this call resolves to this class's own version, even when the object was
    // built as a derived screen.
    ReleaseResources();
}

int32_t PhotoTalkScreen::KindAnimation(int32_t kind) {
    return kind >= 0 && kind < kTalkKinds ? kKindAnimations[kind] : -1;
}

// Kinds 2 to 5 map to entries 8 to 11, so kind 3 gives 9. Kinds 0 and 1 share entry 7 with values
// out of range.
int32_t PhotoTalkScreen::KindEntry(int32_t kind) {
    return kind >= 2 && kind <= 5 ? 6 + kind : 7;
}

int32_t PhotoTalkScreen::PhotoAnimation(int32_t index) {
    return index >= 0 && index < 11 ? kPhotoAnimations[index] : 1;
}

void PhotoTalkScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    texts_.Acquire(*this, kTextFile);
}

void PhotoTalkScreen::ReleaseResources() {
    // The control goes first because its parts were built from items and sets of the pack.
    control.Release();
    pack_.Release(*this);
    texts_.Release(*this);
    entry5_ = MessageTable();
    kindTable_ = MessageTable();
    started_ = false;
}

void PhotoTalkScreen::OnStart() {
    HeapScope scope(heap);
    // Without layout or parts started_ stays false, so a later SetTalk only stores the talk and
    // does not touch the control.
    if (!pack_.Open(kLayout, "layout", heap, kPack) || !pack_.Open(kParts, "parts", heap, kPack)) {
        return;
    }
    pack_.Open(kPhoto, "photo", heap, kPack);
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), LayoutChild());
    control.AllocAttachSlots(5);
    control.AllocPartSlots(2);
    control.AddPartSlot(2);
    control.AddPartSlot(3);
    control.AllocTextBoxes(2);
    control.AddEmptyTextBox(4, 5, 0, 64);
    control.AddEmptyTextBox(8, 9, 1, 64);
    control.AllocMessageBoxes(2);
    control.AddMessageBox(6, 2);
    control.AddMessageBox(10, 2);
    control.ReplacePartInstance(0, pack_.Item(kPhoto, 0), pack_.Set(kPhoto), 1);
    started_ = true;
    if (talkSet_) {
        Show();
    }
}

void PhotoTalkScreen::SetTalk(const PhotoTalk& talk, int32_t photoIndex) {
    talk_ = talk;
    photoIndex_ = photoIndex;
    talkSet_ = true;
    // A talk kind from the season data outside the table leaves the picture slot empty.
    kindAnimation_ = KindAnimation(talk.kind);
    kindEntry_ = KindEntry(talk.kind);
    if (started_) {
        Show();
    }
}

void PhotoTalkScreen::Show() {
    if (kindAnimation_ >= 0) {
        control.ReplacePartInstance(1, pack_.Item(kParts, kKindItem), pack_.Set(kParts),
                                    kindAnimation_);
    } else {
        control.DestroyPartInstance(1);
    }
    if (talk_.namePerson != 0) {
        MessageArgB(PersonName(talk_.namePerson), 0);
    }
    if (talk_.table6Text != 0) {
        MessageArgJ(SysMsgTable6Text(talk_.table6Text), 0);
    }
    // Both texts go to the same argument slot, so this one must be written second to win when both
    // are set.
    if (talk_.table7Text != 0) {
        MessageArgJ(SysMsgTable7Text(talk_.table7Text), 0);
    }
    // Speaker 42 gets the tracked club even when the talk names another one; other speakers get it
    // only when the talk's club is 0.
    const int32_t club = talk_.speaker == kSpeakerOfTrackedClub || talk_.club == 0
                             ? sim_tracked_club_id()
                             : talk_.club;
    MessageArgC(ClubNameTable2(club), 0);
    control.PlayPartAnimation(0, PhotoAnimation(photoIndex_));
    const MessageTable names = texts_.Set(1);
    control.SetText(1, names.IsNull() ? u"" : MessageTableGetTextOrBlank(names, talk_.speaker));
    control.SetText(0, StaffTalkText(talk_.speaker));
    // The message boxes are handed the addresses of these two tables, which is why they are
    // members and not locals that end with this call.
    kindTable_ = texts_.Set(kindEntry_);
    entry5_ = texts_.Set(5);
    control.SetMessageBoxMessage(1, &kindTable_, talk_.speaker, 0);
    control.SetMessageBoxMessage(0, &entry5_, talk_.speaker, 0);
}
