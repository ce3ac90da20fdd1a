/*
 * Shows the supporter page: three message boxes, seven texts, and picture parts for the speaker,
 * emblem, digits, gauges and mood. SetPage stores a page and may come before the screen has
 * started; OnStart then builds the control and draws the stored page. Fill does the drawing both
 * times, dropping the part instances and adding them again in a fixed order that gives each its
 * slot number. The static helpers turn page figures into message ids, digits, icon counts and
 * widths. ReleaseResources clears the state so that the screen can be acquired again.
 */
#include "standard/menu/info/SpVoiceScreen.h"

#include "standard/core/MemoryManager.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvTextureSet.h"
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
// Part slots: the group mark, the change mark, the speaker's picture, the emblem, the three
// digit panels, the two gauge bars, then the mood icons.
constexpr int32_t kMoodSlot = 9;
constexpr int32_t kFirstMoodPart = 64;
constexpr int32_t kEmblemPart = 3;
constexpr int32_t kCommonPack = 155;
constexpr int32_t kEmblemItem = 4;
constexpr int32_t kDigitItem = 55;
constexpr int32_t kDigitParts[3] = {12, 13, 14};
constexpr int32_t kDigitAnimations[3] = {56, 57, 58};
constexpr int32_t kGaugeItems[2] = {37, 41};
constexpr int32_t kGaugeParts[2] = {36, 40};
constexpr int32_t kGaugeFill = 1;
constexpr int32_t kTopLevel = 15;
constexpr float kGaugeUnits = 86.0f;
constexpr int32_t kMostSupporters = 299999;
// The comment tables of group x 3 + kind.
constexpr int32_t kCommentTables[9][2] = {{4, 12}, {5, 13},  {6, 14},  {7, 15}, {8, 16},
                                          {9, 17}, {10, 18}, {11, 19}, {11, 19}};
constexpr int32_t kSpeakerTable = 3;

}  // namespace

SpVoiceScreen::~SpVoiceScreen() {
    ReleaseResources();
}

// Each step past page 4 needs both the town's size and its condition, and a missing condition
// holds the page there whatever the size: 60000 gives 4 without conditions[0], 6 with only the
// first two, and 7 with all three.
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
    // Six kinds share three rows per group: kind 3 uses that of kind 2, and kinds 4 and 5 those of
    // 0 and 1. Group 1 with kind 5 reads row 4, tables 8 and 16.
    constexpr int32_t kCounted[6] = {0, 1, 2, 2, 0, 1};
    const int32_t g = group < 0 || group > 2 ? 0 : group;
    const int32_t k = kind < 0 || kind > 5 ? 0 : kCounted[kind];
    first = kCommentTables[g * 3 + k][0];
    second = kCommentTables[g * 3 + k][1];
}

int32_t SpVoiceScreen::MoodIcons(int32_t change) {
    // Rounds away from zero to whole tens, so that even a small change shows an icon: 1 and 10
    // give 1, 11 gives 2, and -95 is cut to -100 and gives 10.
    int32_t d = change > 0 ? change + 9 : change < 0 ? change - 9 : 0;
    d = d > 100 ? 100 : d < -100 ? -100 : d;
    return (d < 0 ? -d : d) / 10;
}

void SpVoiceScreen::SupporterDigits(int32_t supporters, int32_t digits[kDigitPanels]) {
    const int32_t s = supporters < 0 ? 0 : supporters;
    // Rounds up to a whole thousand, 12345 giving the digits 0, 1 and 3. The limit is tested
    // before 999 is added, so a huge count cannot overflow and shows 2, 9 and 9.
    const int32_t f = s > kMostSupporters - 999 ? kMostSupporters : s + 999;
    digits[0] = f / 100000;
    digits[1] = f / 10000 % 10;
    digits[2] = f / 1000 % 10;
}

float SpVoiceScreen::GaugeWidth(int32_t level) {
    // Level 5 of 15 gives about 28.7 of the 86 units; levels outside 0 to 15 take the nearer end.
    const int32_t l = level < 0 ? 0 : level > kTopLevel ? kTopLevel : level;
    return kGaugeUnits * static_cast<float>(l) / static_cast<float>(kTopLevel);
}

void SpVoiceScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    voice_.Acquire(*this, kVoiceFile);
    club_.Acquire(*this, kClubFile);
    LoadEmblem();
}

void SpVoiceScreen::LoadEmblem() {
    // The page's club is asked for until the screen starts drawing it.
    if (!started_ && emblemClub_ != page_.club) {
        emblemClub_ = page_.club;
        HeapScope scope(heap);
        emblem_.LoadClubEmblem(page_.club, heap);
    }
}

int32_t SpVoiceScreen::IsReady() {
    // Ready once the emblem has loaded (or could not start).
    return emblem_.PollLoad() != 0 || emblem_.pendingFile == nullptr ? 1 : 0;
}

void SpVoiceScreen::ReleaseResources() {
    // The control goes first, as its parts draw from the packs and textures released below; the
    // emblem set goes before the emblem whose texture it binds.
    control.Release();
    emblemForm_.Close();
    if (emblemSet_ != nullptr) {
        QlvTextureSet::Destroy(emblemSet_);
        emblemSet_ = nullptr;
    }
    emblem_.Release();
    // Forgetting the club makes the next acquire load the emblem again.
    emblemClub_ = -1;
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
    // If a layout fails to open, started_ stays false and Fill draws nothing.
    if (!pack_.Open(kLayout, "layout", heap, kPack) || !pack_.Open(kParts, "parts", heap, kPack) ||
        !pack_.Open(kPhoto, "photo", heap, kPack)) {
        return;
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), kLayoutChild);
    control.AllocAttachSlots(22);
    control.AllocTextBoxes(7);
    for (const auto& p : kTextParts) {
        // Box numbers follow the order of kTextParts, and Fill addresses its texts by them.
        control.AddEmptyTextBox(p[0], p[1], 0, kTextChars);
    }
    control.AllocMessageBoxes(3);
    for (int32_t k = 0; k < 3; ++k) {
        control.AddMessageBox(kMessageParts[k], 1);
        control.SetMessageBoxStyle(k, kMessageStyle);
    }
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    // Must precede Fill, where AddEmblem asks for the texture id.
    emblem_.CreateTexture();
    started_ = true;
    Fill();
}

void SpVoiceScreen::SetPage(const SpVoicePage& page) {
    page_ = page;
    LoadEmblem();
    Fill();
}

void SpVoiceScreen::Fill() {
    mood_ = MoodIcons(page_.change);
    if (!started_) {
        return;
    }
    // A new page replaces every part instance of the last one.
    control.DestroyPartInstances();
    // The two marks, the speaker's picture, the emblem, three digits and two gauges take slots 0
    // to 8, so the mood icons begin at 9. A part added or left out before them would shift the
    // slots that are hidden at the end.
    control.AllocPartSlots(kMoodSlot + kMoodSlots);
    const SpVoicePage& p = page_;
    tables_[0] = voice_.Set(0);
    int32_t first = 0;
    int32_t second = 0;
    CommentTables(p.group, p.kind, first, second);
    tables_[1] = voice_.Set(first);
    tables_[2] = voice_.Set(second);
    const MessageTable speaker = voice_.Set(kSpeakerTable);
    clubTable_ = club_.Table();
    if (p.keptPerson != 0) {
        // The kept person's short name for the comment's placeholder B0.
        uint16_t area[5] = {};
        SetShortPersonName(area, p.keptPerson);
        char16_t name[5] = {};
        for (int32_t i = 0; i < 5; ++i) {
            name[i] = static_cast<char16_t>(area[i]);
        }
        MessageArgB(name, 0);
    }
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
    // The place number has two readings: an index in table 0 abroad and in table 13 at home, where
    // a value below 1 falls back to the home town's name.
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
    AddEmblem();
    SupporterDigits(p.supporters, digits_);
    for (int32_t i = 0; i < kDigitPanels; ++i) {
        digitPatterns_[i].SetPattern(digits_[i]);
        if (DrawObjectQlvBase* panel = control.AddPartInstance(
                kDigitParts[i], pack_.Item(kParts, kDigitItem), parts, kDigitAnimations[i])) {
            panel->SetPartModifierByName("num", &digitPatterns_[i]);
        }
    }
    for (int32_t b = 0; b < 2; ++b) {
        gauges_[b].SetScaleXRatio(kGaugeUnits, GaugeWidth(p.teamLevels[b]));
        if (DrawObjectQlvBase* bar = control.AddPartInstance(
                kGaugeParts[b], pack_.Item(kParts, kGaugeItems[b]), parts, -1)) {
            bar->SetPartModifierById(kGaugeFill, &gauges_[b]);
        }
    }
    // A change of 25 gives mood_ 3, so slots 9 to 11 show and the rest are hidden. At zero change
    // all of them are hidden, whichever animation was chosen.
    for (int32_t i = 0; i < kMoodSlots; ++i) {
        control.AddPartInstance(kFirstMoodPart + i, pack_.Item(kParts, 60), parts,
                                p.change > 0 ? 61 : 63);
        control.SetPartSlotHidden(kMoodSlot + i, i < mood_ ? 0 : 1);
    }
}

void SpVoiceScreen::AddEmblem() {
    // The slot is kept without a texture so that the later slots keep their numbers.
    const int32_t texture = emblem_.GetTextureId();
    // Made once and used by later fills until ReleaseResources destroys it; without a texture it
    // stays null and only an empty slot is added.
    if (emblemSet_ == nullptr && texture >= 0) {
        emblemSet_ = new QlvSingleTexture;
        if (emblemSet_ != nullptr) {
            emblemSet_->Bind(texture, heap);
        }
    }
    if (emblemSet_ == nullptr) {
        control.AddPartSlot(kEmblemPart);
    } else if (DrawObjectQlvBase* form = control.AddPartInstance(
                   kEmblemPart, emblemForm_.Item(kEmblemItem), emblemSet_, -1)) {
        form->SelectAnimationByName("dafault");
    }
}
