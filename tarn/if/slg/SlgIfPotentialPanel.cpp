/*
 * Shows a cut-in for a potential or a notice, driven entirely by messages. A request is stored
 * first; if the root part is still hidden, a root timer is armed and its message 3 retries until
 * the root can show it, otherwise it is shown at once. Senders can ask through messages 46 and 48
 * whether the panel is still busy, which covers both the wait and the running motion. The stored
 * unit decides which picture model name is built.
 */
#include "tarn/if/slg/SlgIfPotentialPanel.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

constexpr int32_t kOwnSprite = 11;
constexpr uint32_t kNameText = 704010001u;
constexpr uint32_t kNoticeText = 703060001u;
constexpr int32_t kSoundLevel1 = 301029;
constexpr int32_t kSoundOther = 301028;

// Part ids, given to makePart in CreateInterface and used again by GetParts when showing.
enum : int16_t { kBadge = 0, kName = 1, kFrame = 2, kPicture = 3, kPlate = 4, kNotice = 5 };

}  // namespace

SlgIfPotentialPanel::SlgIfPotentialPanel(SlgInterfaceManager* manager)
    : SlgIfPicturePanel(manager, 40) {
    ClearFlags(kSkipPhase1);
}

int32_t SlgIfPotentialPanel::PictureNumber(SlgUnit* unit) {
    const BmMember* m = unit ? unit->member : nullptr;
    if (!m)
        return 1;
    // One filled slot is enough, so the loop stops at the first hit.
    bool any = false;
    for (int32_t slot = 0; slot < 8 && !any; ++slot)
        any = m->GetPotential(slot) != nullptr;
    if (!any)
        return 1;
    const uint8_t* record = nullptr;
    if (m->IsVehicle()) {
        record = m->Vehicle().GetRecord();
    } else if (const BmCharacterEntry* c = m->Char().GetCharacter()) {
        record = c->record;
    }
    return record ? BmRd32(record, 0) : 1;
}

// Returns false and leaves `out` untouched while no unit is named. Number 12 gives
// "if_mlx_potential_012.mlx"; number 1 goes by class instead, so class 3 gives
// "if_mlx_potential_001_3.mlx". A unit that is not found ends up as number 1, class 0.
bool SlgIfPotentialPanel::pictureName(char* out, size_t size) {
    if (unitId_ == -1)
        return false;
    SlgUnit* unit = SlgFindUnit(unitId_);
    const int32_t number = PictureNumber(unit);
    if (number == 1) {
        int32_t cls = unit ? unit->GetClassNumber() : 0;
        // Class pictures are numbered 0 to 4; anything else falls back to 0.
        if (cls < 0 || cls > 4)
            cls = 0;
        std::snprintf(out, size, "if_mlx_potential_%03d_%d.mlx", 1, int(cls));
    } else {
        std::snprintf(out, size, "if_mlx_potential_%03d.mlx", int(number));
    }
    return true;
}

void SlgIfPotentialPanel::takeOwnPictures() {
    ownSprite_ = SlgIfModelSprite(kOwnSprite);
    ownTexture_ = SlgIfModelSpriteTexture(kOwnSprite);
}

int SlgIfPotentialPanel::CreateInterface() {
    IfParts* root = GetRoot();
    if (!root)
        return 0;
    // The name text hangs under the badge, the picture under the frame and the notice text under
    // the plate.
    IfParts* badge = makePart(1, kBadge, ownSprite_, ownTexture_, root, 0);
    makePart(3, kName, nullptr, nullptr, badge, 0x34414141);
    IfParts* frame = makePart(1, kFrame, ownSprite_, ownTexture_, root, 0);
    IfParts* picture = makePart(1, kPicture, pictureSprite_, pictureTexture_, frame, 0);
    IfParts* plate = makePart(1, kPlate, ownSprite_, ownTexture_, root, 0);
    makePart(3, kNotice, nullptr, nullptr, plate, 0x34414241);
    root->SetPosition(0.0f, 0.0f, -200.0f);
    const std::pair<IfParts*, float> frames[] = {
        {badge, 0.0f}, {frame, 1.0f}, {picture, 0.0f}, {plate, 4.0f}};
    for (const auto& [p, f] : frames)
        if (p)
            p->SetAnimationFrame(f);
    // Everything starts closed; showPotential and showNotice reopen the root and just the parts
    // they need.
    for (IfParts* p : {badge, plate, frame, root})
        if (p)
            p->SetFlag(kIfClosed);
    return 1;
}

bool SlgIfPotentialPanel::wait() {
    IfParts* root = GetRoot();
    if (!root || !root->HasFlag(kIfHidden))
        return false;
    waiting_ = 1;
    root->SetTimer(true, 1.0f);
    return true;
}

void SlgIfPotentialPanel::showPotential() {
    // An unset or unknown id shows nothing and leaves the parts as they are.
    const BmPotentialEntry* entry = potentialId_ == -1 ? nullptr : BmGetPotential(potentialId_);
    if (!entry)
        return;
    const int32_t kind = entry->category;
    // Category 1 gives badge 1 without a frame; 2, 3 and 4 give badges 0, 1 and 2 with frames 1, 2
    // and 3. Other categories give badge 0 without a frame. The sound is played only with a frame.
    const int32_t badge = kind == 1 || kind == 3 ? 1 : kind == 4 ? 2 : 0;
    if (IfParts* root = GetRoot())
        root->ClearFlag(kIfClosed);
    if (IfParts* frame = GetParts(kFrame)) {
        if (kind >= 2 && kind <= 4) {
            frame->ClearFlag(kIfClosed);
            frame->SetAnimation(2);
            frame->SetAnimationFrame(float(badge + 1));
            if (IfParts* picture = GetParts(kPicture)) {
                picture->SetAnimation(0);
                picture->SetAnimationFrame(float(badge));
            }
            IfPlaySe(badge == 1 ? kSoundLevel1 : kSoundOther);
        } else {
            frame->SetFlag(kIfClosed);
        }
    }
    if (IfParts* p = GetParts(kBadge)) {
        p->ClearFlag(kIfClosed);
        p->SetStateMotion(2, badge);
        // This flag is what messages 46 and 48 read to report a running motion.
        p->SetFlag(kIfPlaying);
        p->SetState(2);
    }
    // Text numbers advance by two per potential: id 5 reads 704010011.
    const char* text = IfGetText(kNameText + 2u * uint32_t(entry->id));
    BmIfSetPartText(GetParts(kName), text ? text : "");
}

void SlgIfPotentialPanel::showNotice() {
    if (IfParts* root = GetRoot())
        root->ClearFlag(kIfClosed);
    if (IfParts* p = GetParts(kPlate)) {
        p->ClearFlag(kIfClosed);
        p->SetStateMotion(2, 0);
        p->SetFlag(kIfPlaying);
        p->SetState(2);
    }
    // Notice texts advance by one: notice 3 reads 703060004.
    const char* text = IfGetText(kNoticeText + uint32_t(notice_));
    BmIfSetPartText(GetParts(kNotice), text ? text : "");
}

int SlgIfPotentialPanel::OnMessage(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    switch (message->id) {
        case 0:
            return 0;
        case 3:
            if (!sender || sender != root)
                return SlgIfPicturePanel::OnMessage(sender, message);
            // Still hidden: the timer is armed again and the request stays pending.
            if (root->HasFlag(kIfHidden)) {
                root->SetTimer(true, 1.0f);
                return 1;
            }
            if (potentialId_ != -1)
                showPotential();
            else if (notice_ != -1)
                showNotice();
            waiting_ = 0;
            return 1;
        case 44:
            unitId_ = message->words[0].i;
            return 1;
        case 45:
            potentialId_ = message->words[0].i;
            if (root && root->HasFlag(kIfHidden)) {
                // Clearing the other request makes the latest one win when the timer fires.
                notice_ = -1;
                wait();
            } else {
                showPotential();
            }
            return 1;
        case 46:
        case 48: {
            // A pending request counts as busy although no motion has begun.
            if (waiting_)
                return 1;
            IfParts* badge = GetParts(kBadge);
            IfParts* plate = GetParts(kPlate);
            return (badge && badge->HasFlag(kIfPlaying)) || (plate && plate->HasFlag(kIfPlaying))
                       ? 1
                       : 0;
        }
        case 47:
            notice_ = message->words[0].i;
            if (root && root->HasFlag(kIfHidden)) {
                // Needed because the timer branch tests the potential first and would otherwise
                // show an older one instead of this notice.
                potentialId_ = -1;
                wait();
            } else {
                showNotice();
            }
            return 1;
        default:
            return SlgIfPicturePanel::OnMessage(sender, message);
    }
}
