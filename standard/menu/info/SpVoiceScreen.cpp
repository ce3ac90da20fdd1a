#include "standard/menu/info/SpVoiceScreen.h"

#include "standard/sys/MessageTexts.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kPhoto = 2;
constexpr int32_t kLayoutChild = 1;
constexpr int32_t kMessageParts[3] = {6, 29, 31};
constexpr int32_t kMessageStyle = 9;
constexpr int32_t kTextParts[7][2] = {{8, 9},   {10, 11}, {17, 18}, {19, 20},
                                      {21, 22}, {25, 26}, {27, 28}};
constexpr int32_t kTextChars = 24;
constexpr int32_t kLabelText = 81;
// Part slots: the group mark, the change mark, the speaker's picture, then the mood icons.
constexpr int32_t kMoodSlot = 3;
constexpr int32_t kFirstMoodPart = 64;
// The comment tables of group x 3 + kind.
constexpr int32_t kCommentTables[9][2] = {{4, 12}, {5, 13},  {6, 14},  {7, 15}, {8, 16},
                                          {9, 17}, {10, 18}, {11, 19}, {11, 19}};
constexpr int32_t kSpeakerTable = 3;

}  // namespace

SpVoiceScreen::~SpVoiceScreen() {
    ReleaseResources();
}

int32_t SpVoiceScreen::TownPage(int32_t town, const bool conditions[3]) {
    if (town <= 3000) {
        return 1;
    }
    if (town <= 8000) {
        return 2;
    }
    if (town <= 13000) {
        return 3;
    }
    if (town <= 18000 || !conditions[0]) {
        return 4;
    }
    if (town <= 30000 || !conditions[1]) {
        return 5;
    }
    return town > 50000 && conditions[2] ? 7 : 6;
}

void SpVoiceScreen::CommentTables(int32_t group, int32_t kind, int32_t& first, int32_t& second) {
    constexpr int32_t kCounted[6] = {0, 1, 2, 2, 0, 1};
    const int32_t g = group < 0 || group > 2 ? 0 : group;
    const int32_t k = kind < 0 || kind > 5 ? 0 : kCounted[kind];
    first = kCommentTables[g * 3 + k][0];
    second = kCommentTables[g * 3 + k][1];
}

int32_t SpVoiceScreen::MoodIcons(int32_t change) {
    int32_t d = change > 0 ? change + 9 : change < 0 ? change - 9 : 0;
    d = d > 100 ? 100 : d < -100 ? -100 : d;
    return (d < 0 ? -d : d) / 10;
}

void SpVoiceScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    voice_.Acquire(*this, kVoiceFile);
    club_.Acquire(*this, kClubFile);
}

void SpVoiceScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    voice_.Release(*this);
    club_.Release(*this);
    for (MessageTable& t : tables_) {
        t = MessageTable();
    }
    clubTable_ = MessageTable();
    started_ = false;
}

void SpVoiceScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayout, "layout", heap, kPack) || !pack_.Open(kParts, "parts", heap, kPack) ||
        !pack_.Open(kPhoto, "photo", heap, kPack)) {
        return;
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), kLayoutChild);
    control.AllocAttachSlots(22);
    control.AllocTextBoxes(7);
    for (const auto& p : kTextParts) {
        control.AddEmptyTextBox(p[0], p[1], 0, kTextChars);
    }
    control.AllocMessageBoxes(3);
    for (int32_t k = 0; k < 3; ++k) {
        control.AddMessageBox(kMessageParts[k], 1);
        control.SetMessageBoxStyle(k, kMessageStyle);
    }
    control.AllocPartSlots(kMoodSlot + kMoodSlots);
    started_ = true;
    Fill();
}

void SpVoiceScreen::SetPage(const SpVoicePage& page) {
    page_ = page;
    Fill();
}

void SpVoiceScreen::Fill() {
    mood_ = MoodIcons(page_.change);
    if (!started_) {
        return;
    }
    control.DestroyPartInstances();
    const SpVoicePage& p = page_;
    tables_[0] = voice_.Set(0);
    int32_t first = 0;
    int32_t second = 0;
    CommentTables(p.group, p.kind, first, second);
    tables_[1] = voice_.Set(first);
    tables_[2] = voice_.Set(second);
    const MessageTable speaker = voice_.Set(kSpeakerTable);
    clubTable_ = club_.Table();
    control.SetMessageBoxMessage(0, &tables_[0], TownPage(p.town, p.conditions), 0);
    control.SetMessageBoxMessage(1, &tables_[1], p.comment, 0);
    control.SetMessageBoxMessage(2, &tables_[2], p.comment, 0);

    char16_t buf[48];
    // No plan names no text.
    control.SetText(0, p.clubText > 0 ? MessageTableGetTextOrBlank(clubTable_, p.clubText) : u"");
    FormatCountUnit12(buf, 48, p.supporters);
    control.SetText(1, buf);
    control.SetText(2, SysMsgTable16Text(kLabelText));
    FormatSignedCount12(buf, 48, p.change);
    control.SetText(3, buf);
    FormatCountUnit12(buf, 48, p.secondFigure);
    control.SetText(4, buf);
    control.SetText(5, MessageTableGetTextOrBlank(speaker, p.speakerText));
    if (p.abroad) {
        control.SetText(6, SysMsgTable0Text(p.place));
    } else if (p.place >= 1) {
        control.SetText(6, SysMsgTable13Text(p.place));
    } else {
        TownFullName(buf, 48, p.homeTown);
        control.SetText(6, buf);
    }

    const QlvTextureSet* parts = pack_.Set(kParts);
    control.AddPartInstance(24, pack_.Item(kParts, 45), parts,
                            46 + (p.group < 0 || p.group > 2 ? 0 : p.group));
    control.AddPartInstance(16, pack_.Item(kParts, 50), parts, p.change < 0 ? 52 : 51);
    control.AddPartInstance(23, pack_.Item(kPhoto, 0), pack_.Set(kPhoto), p.speakerPicture);
    for (int32_t i = 0; i < kMoodSlots; ++i) {
        control.AddPartInstance(kFirstMoodPart + i, pack_.Item(kParts, 60), parts,
                                p.change > 0 ? 61 : 63);
        control.SetPartSlotHidden(kMoodSlot + i, i < mood_ ? 0 : 1);
    }
}
