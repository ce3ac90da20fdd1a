/*
 * Builds a tree of menu parts from resource slots 119 to 123, then shows, hides and refills it as
 * numbered messages arrive. Phase1Begin is re-entered until the slots are ready, fills the three
 * sprite sets and calls CreateParts, so the message handlers have parts to work on from that step.
 * The title bars, help panels and army panel are made once and start closed, while key guide items
 * are made on request and released after they close. Handlers find parts by id, so the id ranges
 * below are what ties the methods together.
 */
#include "tarn/if/menu/BmIfCommonFrame.h"

#include <cstring>
#include <initializer_list>

#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfServer.h"

namespace {

constexpr int32_t kTitleHolder = 0, kGuideHolder = 1, kHelp1 = 2, kHelp2 = 3, kArmy = 4;
constexpr int32_t kTitleBar = 5, kTitleText = 6, kSubBar = 7, kSubText = 8;
// Item i takes four ids spaced five apart: holder 9 + i, button 14 + i, icon 19 + i and label 24 +
// i. Item 2 has 11, 16, 21 and 26. Five items fill 9 to 28, so a sixth would run into the help
// panel ids that begin at 29.
constexpr int32_t kFirstItem = 9, kItems = 5;
constexpr int32_t kHelp1Body = 29, kHelp1Text = 30, kHelp2Body = 31, kHelp2Text = 32;
constexpr int32_t kArmyBody = 33, kExperience = 34, kMoney = 35;

void setZ(IfParts* p, float z) {
    if (p)
        p->SetPosition(0.0f, 0.0f, z);
}

}  // namespace

// With kSkipPhase1 cleared, Phase1Begin gets its turns; it sets the flag again when the build is
// done.
BmIfCommonFrame::BmIfCommonFrame(IfController* manager) : IfController(manager, manager, 48) {
    ClearFlags(kSkipPhase1);
}

// slotsTaken_ is set once the load has been asked for, so a frame destroyed before that releases
// nothing.
BmIfCommonFrame::~BmIfCommonFrame() {
    if (slotsTaken_)
        if (IfServer* server = IfServer::GetInstance())
            server->ReleaseResources(kFirstSlot, kEndSlot);
}

// The cases fall through, so one call goes as far as it can and step_ holds the place to resume.
// While slots are loading it returns at step 2, and the next call tests them again without a
// second load.
void BmIfCommonFrame::Phase1Begin() {
    IfServer* server = IfServer::GetInstance();
    switch (step_) {
        case 0:
            step_ = 1;
            [[fallthrough]];
        case 1:
            if (!server)
                return;
            server->LoadResources(kFirstSlot, kEndSlot);
            slotsTaken_ = true;
            step_ = 2;
            [[fallthrough]];
        case 2:
            if (!server->AreResourcesReady(kFirstSlot, kEndSlot))
                return;
            step_ = 3;
            [[fallthrough]];
        case 3: {
            // CreateParts takes its sprite and texture pointers from these sets, so they are
            // filled first.
            inOut_.MakeSpriteFromSlot(123);
            parts_.MakeSpriteFromSlot(120);
            parts_.MakeTextureFromSlot(119);
            keys_.MakeSpriteFromSlot(122);
            keys_.MakeTextureFromSlot(121);
            BmIfMenuFactory factory;
            CreateParts(&factory);
            step_ = 4;
            [[fallthrough]];
        }
        case 4:
        case 5: {
            // The owner hears 15 after the parts are made. Step 6 leads to the default case
            // afterwards, so it is sent once.
            IfMessage m(15);
            sendOwner(&m);
            step_ = 6;
            [[fallthrough]];
        }
        default:
            SetFlags(kSkipPhase1);
            SetStatus(GetStatus() | kStatusReady);
    }
}

// Makes the five holders under the root, then hangs the bars and panels on them. A missing holder
// ends the build with 0; a missing bar or panel skips its own children and the build goes on.
int BmIfCommonFrame::CreateParts(IfPartsFactory* f) {
    IfParts* root = GetRoot();
    if (!root)
        return 0;
    factory_ = f;
    root->SetPosition(0.0f, 0.0f, -100.0f);
    SvSprite* io = inOut_.GetSprite();
    SvSprite* ps = parts_.GetSprite();
    SvTextureSurface* pt = parts_.GetTexture();
    auto make = [&](int slot, int32_t id, SvSprite* s, SvTextureSurface* t, IfParts* parent,
                    int32_t node, int32_t scene) {
        return BmIfMakePart(f, slot, int16_t(id), this, s, t, parent, node, scene);
    };
    IfParts* holder = make(1, kTitleHolder, io, nullptr, root, 0, 0);
    IfParts* help1 = make(1, kHelp1, io, nullptr, root, 0, 0);
    IfParts* help2 = make(1, kHelp2, io, nullptr, root, 0, 0);
    IfParts* army = make(1, kArmy, io, nullptr, root, 0, 0);
    IfParts* guide = make(1, kGuideHolder, nullptr, nullptr, root, 0, 2);
    if (!holder || !help1 || !help2 || !army || !guide) {
        factory_ = nullptr;
        return 0;
    }
    setZ(holder, -90.0f);
    holder->SetFlag(kIfNoDraw);
    setZ(guide, -90.0f);
    guide->SetFlag(kIfNoDraw);
    // These three start closed and wait for 178, 181 or 184. The title and guide holders stay open
    // but undrawn, so what is seen there depends on their children.
    for (IfParts* p : {help1, help2, army}) {
        setZ(p, p == army ? -60.0f : -90.0f);
        BmIfSetInOut(p);
        p->SetFlag(kIfNoDraw | kIfClosed);
    }
    BmIfSetInOut(holder);
    BmIfSetInOut(guide);
    if (IfParts* bar = make(1, kTitleBar, ps, pt, holder, BmIfNode("AAAA"), 0)) {
        BmIfSetInOut(bar);
        bar->SetState(0);
        bar->SetFlag(kIfClosed);
        if (IfParts* text = make(3, kTitleText, ps, pt, bar, BmIfNode("AZC4"), -1))
            if (auto* t = dynamic_cast<IfPartsFontText*>(text))
                t->SetFontSize(16.0f);
    }
    if (IfParts* bar = make(1, kSubBar, ps, pt, holder, BmIfNode("AAAA"), 7)) {
        BmIfSetInOut(bar);
        bar->SetState(0);
        bar->SetFlag(kIfClosed);
        make(3, kSubText, ps, pt, bar, BmIfNode("BZC4"), -1);
    }
    if (IfParts* body = make(1, kHelp1Body, ps, pt, help1, BmIfNode("AAAA"), 10)) {
        IfServer* server = IfServer::GetInstance();
        if (GetOwnerProduct() && server &&
            (server->GetManager(0) != nullptr || server->GetFirstManager() == nullptr))
            body->SetPosition(0.0f, -15.0f, 0.0f);
        if (auto* t = dynamic_cast<IfPartsFontText*>(
                new IfPartsFontText(int16_t(kHelp1Text), this, nullptr, nullptr, 48, 3)))
            t->Attach(body, BmIfNode("AAA0"), 0);
    }
    if (IfParts* body = make(1, kHelp2Body, ps, pt, help2, BmIfNode("AAAA"), 9))
        make(3, kHelp2Text, ps, pt, body, BmIfNode("AFA0"), -1);
    if (IfParts* body = make(1, kArmyBody, ps, pt, army, BmIfNode("AAAA"), 4))
        for (int32_t id : {kExperience, kMoney})
            if (auto* n = dynamic_cast<IfPartsNumber*>(
                    make(2, id, nullptr, nullptr, body,
                         id == kExperience ? BmIfNode("ADCA") : BmIfNode("BDCA"), -1))) {
                // The limit 99999999 is the largest number eight digits can hold.
                n->SetFormat(8, 0, 99999999, 0);
                n->SetWidth(8.0f);
                n->SetHeight(12.0f);
            }
    // The factory belongs to the caller and may end with its scope, so the pointer is dropped
    // before returning.
    factory_ = nullptr;
    return 1;
}

// Null leaves the shown text alone, while an empty string replaces it. Equal text is skipped, so a
// menu can send the same line repeatedly without the part being set again.
void BmIfCommonFrame::setText(int32_t id, const char* text) {
    if (!text)
        return;
    IfParts* p = part(id);
    const char* shown = BmIfPartText(p);
    if (!shown || std::strcmp(shown, text) != 0)
        BmIfSetPartText(p, text);
}

// Copies both values at the moment of the call. The numbers do not follow later changes, so 186
// has to be sent after money or experience changes while the panel is open.
void BmIfCommonFrame::updateArmy() {
    BmArmyInfo* army = BmGetArmyInfo();
    if (!army)
        return;
    if (IfParts* p = part(kExperience))
        p->SetUserValue(int32_t(army->GetUnusedExp()));
    if (IfParts* p = part(kMoney))
        p->SetUserValue(int32_t(army->GetMoney()));
}

// Builds an item as a chain of holder, button, icon and label, each the parent of the next, so
// releasing the holder's tree takes the whole item. position must point to three floats, as it is
// read without a test. An index outside 0 to 4 or null text leaves the existing items untouched.
void BmIfCommonFrame::addKeyGuide(int32_t index, int32_t iconState, const char* text,
                                  const float* position) {
    if (index < 0 || index >= kItems || !text)
        return;
    IfParts* guide = part(kGuideHolder);
    if (!guide)
        return;
    // An item still shown is replaced by the new one.
    BmIfReleaseTree(part(kFirstItem + index));
    // factory_ is set only while CreateParts runs; a call that comes from message 167 later uses
    // this local factory.
    BmIfMenuFactory factory;
    IfPartsFactory* f = factory_ ? factory_ : &factory;
    IfParts* holder = BmIfMakePart(f, 1, int16_t(kFirstItem + index), this, inOut_.GetSprite(),
                                   nullptr, guide, BmIfNode("CAAA"), 2);
    if (!holder)
        return;
    BmIfSetInOut(holder);
    // A new item stays closed until 168 or 170 opens it.
    holder->SetFlag(kIfNoDraw | kIfClosed);
    IfParts* button = BmIfMakePart(f, 1, int16_t(index + 14), this, keys_.GetSprite(),
                                   keys_.GetTexture(), holder, BmIfNode("CAAA"), 1);
    if (!button)
        return;
    button->SetFlag(kIfNoDraw);
    button->SetPosition(position[0], position[1], position[2]);
    IfParts* icon = BmIfMakePart(f, 1, int16_t(index + 19), this, keys_.GetSprite(),
                                 keys_.GetTexture(), button, BmIfNode("ABAA") + index, 0);
    if (!icon)
        return;
    // With the confirm button swapped, motions 0 and 3 trade places: 0 becomes 3 - 0 = 3 and 3
    // becomes 0. Other motions pass unchanged.
    int32_t motion = iconState;
    if (BmIfConfirmSwapped() && (motion == 0 || motion == 3))
        motion = 3 - motion;
    icon->SetStateMotion(0, motion);
    icon->SetState(0);
    IfParts* label = BmIfMakePart(f, 3, int16_t(index + 24), this, keys_.GetSprite(), nullptr, icon,
                                  BmIfNode("AAA0"), -1);
    if (auto* t = dynamic_cast<IfPartsFontText*>(label))
        t->SetFontSize(10.0f);
    BmIfSetPartText(label, text);
}

void BmIfCommonFrame::forItems(bool open) {
    for (int32_t i = 0; i < kItems; ++i)
        open ? BmIfOpenPart(part(kFirstItem + i)) : BmIfClosePart(part(kFirstItem + i));
}

int BmIfCommonFrame::OnMessage(IfParts* sender, IfMessage* message) {
    // Case 2 calls the sender, so a message 2 without one goes straight to the base class.
    if (!sender && message->id == 2)
        return IfController::OnMessage(sender, message);
    const char* text = static_cast<const char*>(message->At(56).p);
    switch (message->id) {
        case 2: {
            const int32_t id = sender->GetId();
            // Sub 2 from an item holder, ids 9 to 13, releases its tree, which frees the ids for
            // the next item with that index.
            if (sender != GetRoot() && id >= kFirstItem && id < kFirstItem + kItems &&
                message->sub == 2) {
                BmIfReleaseTree(sender);
                return 1;
            }
            if (sender == GetRoot())
                SetMain(nullptr);
            return IfController::OnMessage(sender, message);
        }
        // Closes the bars, items and panels but leaves the root and title holder flags alone, so a
        // frame hidden by 153 or 165 still needs 154 or 166.
        case 151:
            for (int32_t id : {kTitleBar, kSubBar})
                BmIfClosePart(part(id));
            forItems(false);
            for (int32_t id : {kHelp1, kHelp2, kArmy})
                BmIfClosePart(part(id));
            return 1;
        case 153:
        case 154:
            if (IfParts* root = GetRoot())
                message->id == 153 ? root->SetFlag(kIfClosed) : root->ClearFlag(kIfClosed);
            return 1;
        case 161:
            BmIfClosePart(part(kTitleBar));
            BmIfClosePart(part(kSubBar));
            return 1;
        case 162:
            BmIfOpenPart(part(kTitleBar));
            setText(kTitleText, text);
            return 1;
        case 163:
            BmIfOpenPart(part(kSubBar));
            setText(kSubText, text);
            return 1;
        case 164:
            BmIfClosePart(part(kSubBar));
            return 1;
        // Acts on the holder above both bars, so each bar keeps its own open or closed state
        // meanwhile.
        case 165:
        case 166:
            if (IfParts* p = part(kTitleHolder))
                message->id == 165 ? p->SetFlag(kIfClosed) : p->ClearFlag(kIfClosed);
            return 1;
        case 167:
            addKeyGuide(message->At(68).i, message->At(64).i, text, message->vector);
            return 1;
        case 168:
        case 169:
            forItems(message->id == 168);
            return 1;
        case 170:
        // An index outside 0 to 4 is ignored, yet the message still counts as handled.
        case 171: {
            const int32_t index = message->At(68).i;
            if (index >= 0 && index < kItems)
                message->id == 170 ? BmIfOpenPart(part(kFirstItem + index))
                                   : BmIfClosePart(part(kFirstItem + index));
            return 1;
        }
        // Null text opens the panel with the text it had before; 180 changes the text without
        // opening.
        case 178:
            setText(kHelp1Text, text);
            BmIfOpenPart(part(kHelp1));
            return 1;
        case 179:
            BmIfClosePart(part(kHelp1));
            return 1;
        case 180:
            setText(kHelp1Text, text);
            return 1;
        case 181:
            setText(kHelp2Text, text);
            BmIfOpenPart(part(kHelp2));
            return 1;
        case 182:
            BmIfClosePart(part(kHelp2));
            return 1;
        case 183:
            setText(kHelp2Text, text);
            return 1;
        // The numbers are refreshed before the panel opens, so it does not appear with old values.
        case 184:
            updateArmy();
            BmIfOpenPart(part(kArmy));
            return 1;
        case 185:
            BmIfClosePart(part(kArmy));
            return 1;
        case 186:
            updateArmy();
            return 1;
        default:
            return IfController::OnMessage(sender, message);
    }
}
