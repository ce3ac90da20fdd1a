/*
 * Shows live game data in a debug menu and writes changes straight back into it: save fields, rule
 * flags, army stock, members, jobs and missions. The editor task opens the menu tree while its pad
 * channel has focus and kills it when the focus goes, feeding one shared pad state to the tree in
 * between. Each page builds its items on entry; on an update it either hands a decision to its
 * handler, which changes the data in place, or copies the data back into its items. Pages look
 * their data up again on each hook and do nothing, or drop their items, when it is gone.
 */
#include "tarn/vok/BmParamEditor.h"

#include <algorithm>
#include <cstring>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmVehicleParts.h"
#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/vok/DebugMenu.h"
#include "tarn/vok/DebugPad.h"
#include "tarn/vok/DebugSelectItem.h"
#include "tarn/vok/PrintHeapStatus.h"
#include "tarn/yq/YqTag.h"

namespace {

// The editor that the close hook and GetInstance reach. The constructor sets it; Kill and the
// destructor clear it, but only while it still points at the editor being torn down.
BmParamEditor* g_editor = nullptr;

// Status bit that says a page's items exist. It shares the status word with the menu base, so it
// must not overlap a bit used there.
constexpr uint32_t kBuiltBit = 0x20000000u;
constexpr int32_t kValueMax = 99999999;
constexpr int32_t kOff = 0, kWrap = 1;

// Copies the bytes instead of storing through an int pointer, so the offset needs no alignment.
// The caller must make sure that four bytes are there to write.
void wr32(uint8_t* p, uint32_t at, int32_t v) {
    std::memcpy(p + at, &v, 4);
}

// A page of the editor: its items take ids base + position; the update handles the decision
// addressed to it and otherwise keeps the items in step with the live data.
class ParamPage : public DebugMenu {
  public:
    // Pages pass a negative page id and a base that is not negative, which keeps a page's own id
    // apart from its items' ids: Game Info is -500 and its items are 500 to 503.
    ParamPage(DebugMenuItem* parent, int32_t pageId, const char* label, int32_t base)
        : DebugMenu(parent, pageId, label), base_(base) {}

    // Works only for the active page whose items are built. A decision meant for another parent
    // leads to neither branch, so the items keep their values for that update.
    void DebugUpdateBegin() override {
        if (!context_ || static_cast<DebugMenuItem*>(context_->active) != this || !built())
            return;
        if (context_->decisionKind != 0 && context_->decidedParent == this && context_->decided) {
            // The handler gets a position, not an id: item 502 on a page with base 500 arrives as
            // 2. It must run before Refresh, which would replace the edited value with the old
            // live one; refreshing afterwards shows what was really stored, caps included.
            handle(context_->decidedId - base_, context_->decisionKind, context_->decided);
            Refresh();
        } else if (context_->decisionKind == 0) {
            Refresh();
        }
    }
    // Subpages are made with just a label and fill themselves here, so the whole tree is not built
    // up front. The bit is set after the items exist because updates are skipped until then.
    void OnEnter() override {
        build();
        SetStatus(GetStatus() | kBuiltBit);
    }
    void OnLeave() override {
        KillChildren();
        SetStatus(GetStatus() & ~kBuiltBit);
    }
    // Stays empty for pages that only list other pages and have no live value to show.
    void Refresh() override {}

  protected:
    bool built() const { return (GetStatus() & kBuiltBit) != 0; }
    virtual void build() = 0;
    // The position may lie outside the page's range, so each handler has to ignore those it does
    // not know. Value items react to any decision kind, while command items act on kind 1 alone.
    virtual void handle(int32_t position, int32_t kind, DebugMenuItem* item) = 0;
    int32_t id(int32_t position) const { return base_ + position; }
    DebugMenuItem* item(int32_t position) { return FindById(id(position)); }
    // A missing item is skipped, so a refresh may name positions that the page did not build, such
    // as the profile level on a vehicle's page.
    void show(int32_t position, int32_t v) {
        if (DebugMenuItem* i = item(position))
            i->SetValue(DebugValue::Int(v));
    }
    int32_t base_;
};

uint8_t* saveArea() {
    BmGameInfo* gi = BmGetGameInfo();
    return gi ? gi->GetSaveArea() : nullptr;
}

class ParamPageGameInfo : public ParamPage {
  public:
    explicit ParamPageGameInfo(DebugMenuItem* parent) : ParamPage(parent, -500, "Game Info", 500) {}

  protected:
    void build() override {
        static const char* const kDifficulty[] = {"NONE", "NORMAL", "EASY"};
        new DebugEnumItem(this, id(0), "Difficulty", kDifficulty, 3, kWrap);
        new DebugSwitchItem(this, id(1), "Clear", 0, kWrap);
        new DebugIntItem(this, id(2), "Year", "%d", 0, 65535, 0, 1, kOff);
        new DebugIntItem(this, id(3), "Month", "%d", 0, 65535, 0, 1, kOff);
    }
    void Refresh() override {
        const uint8_t* s = saveArea();
        if (!s)
            return;
        show(0, SvLoadI32(s, kBmSaveDifficulty));
        show(1, SvLoadI32(s, kBmSaveClear) ? 1 : 0);
        show(2, SvLoadI32(s, kBmSaveYear));
        show(3, SvLoadI32(s, kBmSaveMonth));
    }
    void handle(int32_t position, int32_t, DebugMenuItem* i) override {
        uint8_t* s = saveArea();
        if (!s)
            return;
        const int32_t v = i->GetValue().GetInt();
        // Indexed by item position, so the order must match that of build. Clear is stored as
        // exactly 0 or 1; the other three fields take the edited number as it is.
        static const uint32_t kField[] = {kBmSaveDifficulty, kBmSaveClear, kBmSaveYear,
                                          kBmSaveMonth};
        if (position >= 0 && position < 4)
            wr32(s, kField[position], position == 1 ? (v ? 1 : 0) : v);
    }
};

class ParamPageGameRule : public ParamPage {
  public:
    explicit ParamPageGameRule(DebugMenuItem* parent) : ParamPage(parent, -300, "Game Rule", 300) {}

  protected:
    // Ties a menu position to its bit in the rule word. The two differ: "Flash Potential" is
    // position 2 but bit 4, and "Order" is position 3 but bit 2. The loops and range test below
    // use the literal 9, which must follow the table's length.
    struct Rule {
        const char* label;
        int32_t bit;  // -1: the develop-ignore-chapter flag
    };
    static constexpr Rule kRules[] = {
        {"Coop Attack", 0},  {"Potential", 1},      {"Flash Potential", 4},
        {"Order", 2},        {"Medic", 3},          {"Radio", 5},
        {"Have Spanner", 6}, {"Char Use Count", 7}, {"Develop Ignore Check Chapter", -1}};
    void build() override {
        for (int32_t n = 0; n < 9; ++n)
            new DebugSwitchItem(this, id(n), kRules[n].label, 0, kWrap);
    }
    void Refresh() override {
        BmGameInfo* gi = BmGetGameInfo();
        if (!gi || !gi->GetSaveArea())
            return;
        for (int32_t n = 0; n < 9; ++n)
            show(n, kRules[n].bit < 0 ? (gi->developIgnoreChapter ? 1 : 0)
                                      : gi->IsFlagSet(kRules[n].bit));
    }
    void handle(int32_t position, int32_t, DebugMenuItem* i) override {
        BmGameInfo* gi = BmGetGameInfo();
        if (!gi || !gi->GetSaveArea() || position < 0 || position >= 9)
            return;
        const int on = i->GetValue().GetInt() != 0;
        // The develop flag is a member of the game information and not part of the rule word, and
        // a shift by -1 would be undefined, so it is handled before the mask is made.
        if (kRules[position].bit < 0) {
            gi->developIgnoreChapter = on;
            return;
        }
        uint32_t rule = static_cast<uint32_t>(gi->GetWord(kBmSaveGameRule));
        const uint32_t bit = 1u << kRules[position].bit;
        // Changes one bit and keeps the rest. For position 2 the mask is 0x10: switching it on
        // turns 0x03 into 0x13, and switching it off turns 0x13 back into 0x03.
        rule = on ? (rule | bit) : (rule & ~bit);
        gi->SetWord(kBmSaveGameRule, static_cast<int32_t>(rule));
    }
};

class ParamPageClass : public ParamPage {
  public:
    explicit ParamPageClass(DebugMenuItem* parent) : ParamPage(parent, -1000, "Class", 1000) {}

  protected:
    // Positions 0, 2 and 4 hold values, while 1, 3, 5 and 6 are commands. Refresh, handle and
    // command all rely on this numbering.
    void build() override {
        new DebugIntItem(this, id(0), "Money", "%d", 0, kValueMax, 0, 1000, kOff);
        new DebugCommandItem(this, id(1), "Money Max");
        new DebugIntItem(this, id(2), "Unuse Exp", "%d", 0, kValueMax, 0, 1000, kOff);
        new DebugCommandItem(this, id(3), "Unuse Exp Max");
        new DebugIntItem(this, id(4), "Leader Max Num", "%d", 0, 100, 0, 1, kOff);
        new DebugCommandItem(this, id(5), "Get All Blueprint");
        new DebugCommandItem(this, id(6), "Develop All");
    }
    void Refresh() override {
        BmArmyInfo* army = BmGetArmyInfo();
        if (!army || !army->GetSave())
            return;
        const uint8_t* s = army->GetSave();
        show(0, SvLoadI32(s, kBmArmyMoney));
        show(2, SvLoadI32(s, kBmArmyUnusedExperience));
        show(4, s[kBmArmyLeaderMax]);
    }
    void handle(int32_t position, int32_t kind, DebugMenuItem* i) override {
        BmArmyInfo* army = BmGetArmyInfo();
        if (!army || !army->GetSave())
            return;
        uint8_t* s = army->GetSave();
        const int32_t v = i->GetValue().GetInt();
        switch (position) {
            case 0:
                wr32(s, kBmArmyMoney, std::min(v, kValueMax));
                break;
            case 2:
                wr32(s, kBmArmyUnusedExperience, std::min(v, kValueMax));
                break;
            case 4:
                // The leader limit is a single byte in the save, which the item's range of 0 to
                // 100 fits.
                s[kBmArmyLeaderMax] = static_cast<uint8_t>(v);
                break;
            default:
                // Commands share this branch and need kind 1, so another kind of decision on a
                // command item changes nothing.
                if (kind == 1)
                    command(position, s);
                break;
        }
    }
    static void command(int32_t position, uint8_t* s) {
        switch (position) {
            case 1:
                wr32(s, kBmArmyMoney, kValueMax);
                break;
            case 3:
                wr32(s, kBmArmyUnusedExperience, kValueMax);
                break;
            case 5:
                // Sets the lowest bit of each blueprint's first save byte and leaves the other
                // bits alone. Slots without both a save and a record are passed over.
                for (int32_t b = 0; b < 110; ++b)
                    if (BmSavedSlot* bp = BmGetBlueprint(b); bp && bp->save && bp->record)
                        bp->save[0] |= 1;
                break;
            case 6:
                developAll();
                break;
            default:
                break;
        }
    }
    // Goes through the clothes, weapon and vehicle part tables and skips entries that lack a save
    // or a record. Clothes and parts get levels 0 to 9. A weapon stops at its own highest level,
    // so one with MaxLevel 4 gets levels 0 to 4, and the cap of 9 holds for larger ones.
    static void developAll() {
        for (int32_t c = 0; c < 12; ++c)
            if (BmClothesEntry* e = BmGetClothes(c); e && e->save && e->record)
                for (int32_t level = 0; level < 10; ++level) {
                    e->SetDeveloped(level);
                    e->SetLevelValue(99, level);
                }
        for (int32_t w = 0; w < 377; ++w)
            if (BmWeaponEntry* e = BmGetWeaponEntry(w); e && e->save && e->record)
                for (int32_t level = 0; level <= std::min(e->MaxLevel(), 9); ++level) {
                    e->SetObtained(level);
                    e->SetStock(99, level);
                }
        for (int32_t p = 0; p <= 390; ++p)
            if (BmVehicleParts* e = BmGetVehicleParts(p); e && e->save && e->record)
                for (int32_t level = 0; level < 10; ++level)
                    e->SetObtained(level);
    }
};

// Gives null both when there is no army and when the id is no longer in the member list; callers
// treat the two alike.
BmMember* findMember(int32_t memberId) {
    BmArmyInfo* army = BmGetArmyInfo();
    return army ? army->GetMemberList().FindMemberById(memberId) : nullptr;
}

// A page about one army member: it keeps the member id and looks the member up again on every
// hook; once the member is gone the page holds no items.
class ParamMemberPage : public ParamPage {
  public:
    ParamMemberPage(DebugMenuItem* parent, int32_t pageId, const char* label, int32_t base,
                    int32_t memberId)
        : ParamPage(parent, pageId, label, base), memberId_(memberId) {}

  protected:
    BmMember* member() const { return findMember(memberId_); }
    // Null for a vehicle as well as for a missing member, so pages can test this one result before
    // they touch character data.
    BmCharacterEntry* character() const {
        BmMember* m = member();
        return m && m->IsCharacter() ? m->Char().GetCharacter() : nullptr;
    }
    // Derived pages override the lower-case refresh and get a member known to exist. When the
    // member has gone the built bit stays set, so later updates come here again and find nothing
    // left to do.
    void Refresh() override {
        if (!member()) {
            KillChildren();
            return;
        }
        refresh(*member());
    }
    // Looks the member up once for the decision and passes it on by reference. A decision about a
    // member who has gone is dropped, and the Refresh that follows clears the page.
    void handle(int32_t position, int32_t kind, DebugMenuItem* i) override {
        if (BmMember* m = member())
            handle(*m, position, kind, i);
    }
    virtual void refresh(BmMember& m) = 0;
    virtual void handle(BmMember& m, int32_t position, int32_t kind, DebugMenuItem* i) = 0;
    int32_t memberId_;
};

class ParamPageArmsKind : public ParamMemberPage {
  public:
    ParamPageArmsKind(DebugMenuItem* parent, int32_t memberId)
        : ParamMemberPage(parent, -600, "Arms Kind", 600, memberId) {}

  protected:
    // Offers the arms kinds of the member's job as a selection list. A vehicle gets no items at
    // all, which chosen then reports as -1.
    void build() override {
        BmMember* m = member();
        if (!m || !m->IsCharacter())
            return;
        // The local variable hides the id() method, which is why the calls in this function go
        // through this->.
        auto* id = new DebugSelectItem(this, this->id(0), "Id", kWrap);
        const int32_t job = m->GetSave()->job;
        for (int32_t n = 0; n < 7; ++n) {
            const int32_t a = BmGameInfo::GetGroupArmsKind(job, n);
            BmArmsKindEntry* e = BmGetArmsKind(m->GetCountryId(), a);
            // Slots without a record are left out, so an entry's place in the list can differ from
            // n. Each entry therefore carries the arms kind itself as its value.
            if (!e || !e->record)
                continue;
            const char* name = BmRecordText(static_cast<uint32_t>(BmRd32(e->record, 24)));
            id->InsertEntry(id->GetEntryCount(), name ? name : "", DebugValue::Int(a));
        }
        new DebugSwitchItem(this, this->id(1), "Used", 0, kWrap);
        new DebugIntItem(this, this->id(2), "Skill Point", "%d", 0, 25, 0, 1, kOff);
        new DebugCommandItem(this, this->id(3), "Skill Point Max");
        new DebugCommandItem(this, this->id(4), "All Skill Point Max");
    }
    // The selection at position 0 decides which arms kind the other items show and edit. A
    // negative result makes refresh and handle return early.
    int32_t chosen() {
        DebugMenuItem* i = item(0);
        return i ? i->GetValue().GetInt() : -1;
    }
    void refresh(BmMember&) override {
        BmCharacterEntry* c = character();
        const int32_t a = chosen();
        if (!c || a < 0)
            return;
        show(1, c->IsArmsKindOpen(a));
        show(2, c->GetArmsLevel(a));
    }
    // Choosing another Id lands in the default case and writes nothing; the Refresh after it loads
    // the values of the new kind. Skill points are capped at 25, so 30 would be stored as 25.
    void handle(BmMember& m, int32_t position, int32_t kind, DebugMenuItem* i) override {
        BmCharacterEntry* c = character();
        const int32_t a = chosen();
        if (!c || a < 0)
            return;
        const int32_t v = i->GetValue().GetInt();
        switch (position) {
            case 1:
                c->SetArmsKindOpen(a, v);
                break;
            case 2:
                c->SetArmsLevel(a, std::min(v, 25));
                break;
            case 3:
                if (kind == 1)
                    c->SetArmsLevel(a, 25);
                break;
            case 4:
                if (kind == 1)
                    for (int32_t n = 0; n < 7; ++n)
                        c->SetArmsLevel(BmGameInfo::GetGroupArmsKind(m.GetSave()->job, n), 25);
                break;
            default:
                break;
        }
    }
};

class ParamPageCredit : public ParamMemberPage {
  public:
    ParamPageCredit(DebugMenuItem* parent, int32_t memberId)
        : ParamMemberPage(parent, -700, "Credit", 700, memberId) {}

  protected:
    void build() override {
        new DebugIntItem(this, id(0), "Id", "%d", 0, 20, 0, 1, kOff);
        new DebugIntItem(this, id(1), "Value", "%d", 0, 99, 0, 1, kOff);
        new DebugCommandItem(this, id(2), "Value Max");
        new DebugCommandItem(this, id(3), "All Value Max");
    }
    int32_t chosen() {
        DebugMenuItem* i = item(0);
        return i ? i->GetValue().GetInt() : 0;
    }
    // Position 0 only picks the counter. Changing it stores nothing, and this then shows the value
    // of the newly picked one.
    void refresh(BmMember&) override {
        if (BmCharacterEntry* c = character())
            show(1, c->GetCounter(chosen()));
    }
    void handle(BmMember&, int32_t position, int32_t kind, DebugMenuItem* i) override {
        BmCharacterEntry* c = character();
        if (!c)
            return;
        if (position == 1)
            c->SetCounter(chosen(), i->GetValue().GetInt());
        else if (position == 2 && kind == 1)
            c->SetCounter(chosen(), 99);
        else if (position == 3 && kind == 1)
            for (int32_t n = 0; n < 20; ++n)
                c->SetCounter(n, 99);
    }
};

// Vehicles and characters keep their names in different halves of a member, and a null name
// becomes an empty label.
const char* memberName(const BmMember& m) {
    const char* name = m.IsVehicle() ? m.Vehicle().GetName(3) : m.Char().GetName(3);
    return name ? name : "";
}

class ParamPageMember : public ParamMemberPage {
  public:
    ParamPageMember(DebugMenuItem* parent, int32_t base, const BmMember& m)
        : ParamMemberPage(parent, -base, memberName(m), base, m.GetMemberId()) {}

  protected:
    // A vehicle's page ends after the organization state. The profile level and the two subpages
    // read character data, so only characters get them.
    void build() override {
        static const char* const kStates[] = {"Not Appear", "Sally",   "Reserve",
                                              "Impatient",  "Trouble", "Dead",
                                              "Pullout",    "Hidden",  "Sally Prohibition"};
        BmMember* m = member();
        if (!m)
            return;
        new DebugCommandItem(this, id(0), "Refresh Param");
        new DebugEnumItem(this, id(1), "Organization State", kStates, 9, kWrap);
        if (!m->IsCharacter())
            return;
        new DebugIntItem(this, id(2), "Profile Open Level", "%d", -1, 4, 0, 1, kOff);
        new ParamPageArmsKind(this, memberId_);
        new ParamPageCredit(this, memberId_);
    }
    void refresh(BmMember& m) override {
        show(1, m.GetState());
        if (BmCharacterEntry* c = character(); c && c->save)
            show(2, static_cast<int8_t>(c->save[28]));
    }
    void handle(BmMember& m, int32_t position, int32_t kind, DebugMenuItem* i) override {
        const int32_t v = i->GetValue().GetInt();
        if (position == 0 && kind == 1) {
            m.ResetHp(true, true, false);
        } else if (position == 1) {
            m.SetCharacterFlag(v);
        } else if (position == 2) {
            if (BmCharacterEntry* c = character(); c && c->save)
                c->save[28] = static_cast<uint8_t>(static_cast<int8_t>(v));
        }
    }
};

class ParamPageMemberGroup : public ParamPage {
  public:
    ParamPageMemberGroup(DebugMenuItem* parent, int32_t group, const char* label)
        : ParamPage(parent, -(90 + group), label, 0), group_(group) {}

  protected:
    // Group 0 takes vehicles; groups 1 and 2 test marks on characters; from 3 on the group stands
    // for a job, so group 5 lists job 2. The tests are separate, so one character can appear in
    // both a marked group and a job group.
    bool matches(const BmMember& m) const {
        if (group_ == 0)
            return m.IsVehicle();
        if (!m.IsCharacter())
            return false;
        if (group_ == 1) {
            BmCharacterEntry* c = m.Char().GetCharacter();
            return c && (BmRd32(c->record, 12) & 0x20);
        }
        if (group_ == 2)
            return m.HasRecordFlag() != 0;
        return m.GetSave()->job == group_ - 3;
    }
    // The list is taken when the page is entered. A member who joins later shows up only after the
    // page is entered again.
    void build() override {
        BmArmyInfo* army = BmGetArmyInfo();
        if (!army)
            return;
        for (int32_t i = 0; i < 111; ++i) {
            BmMember* m = army->GetMemberList().GetMember(i);
            // Within a group, slots are 10000 ids apart, which leaves room for each page's items.
            // Group 3, slot 5 gives base 1350000, page id -1350000 and items from 1350000 up.
            if (m && m->IsInUse() && matches(*m))
                new ParamPageMember(this, 1000000 + group_ * 100000 + i * 10000, *m);
        }
    }
    void handle(int32_t, int32_t, DebugMenuItem*) override {}

  private:
    int32_t group_;
};

class ParamPageMemberList : public ParamPage {
  public:
    explicit ParamPageMemberList(DebugMenuItem* parent)
        : ParamPage(parent, -100, "Member List", 100) {}

  protected:
    void build() override {
        // The order has to match the group numbers tested in ParamPageMemberGroup: index 0 is
        // vehicles, 1 and 2 are the marked characters, and index 3 is job 0.
        static const char* const kGroups[] = {"Vehicle",      "Hero",      "Brenmoor",  "Scout",
                                              "Storm Troops", "Artillery", "Supporter", "Enginner"};
        for (int32_t g = 0; g < 8; ++g)
            new ParamPageMemberGroup(this, g, kGroups[g]);
    }
    void handle(int32_t, int32_t, DebugMenuItem*) override {}
};

class ParamPageJob : public ParamPage {
  public:
    // Each job owns a block of 100 ids: job 2 is page -2200 with items 2200 and 2201.
    ParamPageJob(DebugMenuItem* parent, int32_t job, const char* label)
        : ParamPage(parent, -(2000 + job * 100), label, 2000 + job * 100), job_(job) {}

  protected:
    void build() override {
        new DebugIntItem(this, id(0), "Level", "%d", 0, 49, 0, 1, kOff);
        new DebugIntItem(this, id(1), "Experience", "%d", 0, 100000, 0, 1, kOff);
    }
    // The job's save starts with the level as a 32-bit value, followed by the experience at byte
    // 4.
    void Refresh() override {
        BmJobEntry* j = BmGetJob(0, job_);
        if (!j || !j->save)
            return;
        show(0, SvLoadI32(j->save, 0));
        show(1, SvLoadI32(j->save, 4));
    }
    void handle(int32_t position, int32_t, DebugMenuItem* i) override {
        BmJobEntry* j = BmGetJob(0, job_);
        if (!j || !j->save)
            return;
        const int32_t v = i->GetValue().GetInt();
        if (position == 0) {
            wr32(j->save, 0, v);
            // The level is kept per job, so a change is also passed to each character of that job
            // in the 111 member slots. The value is read into v beforehand because the loop reuses
            // the name i.
            if (BmArmyInfo* army = BmGetArmyInfo())
                for (int32_t i = 0; i < 111; ++i)
                    if (BmMember* m = army->GetMemberList().GetMember(i);
                        m && m->IsInUse() && m->IsCharacter() && m->GetSave()->job == job_)
                        m->SetLevel(v);
        } else if (position == 1) {
            wr32(j->save, 4, std::min(v, kValueMax));
        }
    }

  private:
    int32_t job_;
};

class ParamPageJobList : public ParamPage {
  public:
    explicit ParamPageJobList(DebugMenuItem* parent) : ParamPage(parent, -200, "Job List", 200) {}

  protected:
    void build() override {
        static const char* const kJobs[] = {"Scout",     "Storm Troops", "Artillery",
                                            "Supporter", "Engineer",     "Brenmoor"};
        for (int32_t j = 0; j < 6; ++j)
            new ParamPageJob(this, j, kJobs[j]);
        // A separator line that does nothing. Its id of -1 becomes position -201 here, which the
        // handler turns away.
        new DebugCommandItem(this, -1, "--------------------");
        new DebugCommandItem(this, id(0), "All Max Level");
    }
    void handle(int32_t position, int32_t kind, DebugMenuItem*) override {
        if (position != 0 || kind != 1)
            return;
        // Writes level 49, the top of the Level item's range, for each job that has a save. The
        // experience value is left as it was.
        for (int32_t j = 0; j < 6; ++j)
            if (BmJobEntry* e = BmGetJob(0, j); e && e->save)
                wr32(e->save, 0, 49);
    }
};

class ParamPageMission : public ParamPage {
  public:
    explicit ParamPageMission(DebugMenuItem* parent) : ParamPage(parent, -400, "Mission", 400) {}

  protected:
    // Accepts mission numbers 0 to 288 and returns null unless the entry has both a save and a
    // record, so callers can use the save without another test.
    static BmMissionEntry* entry(int32_t mission) {
        BmGameInfo* gi = BmGetGameInfo();
        if (!gi || mission < 0 || mission > 288)
            return nullptr;
        BmMissionEntry* e = gi->GetMissionEntry(mission);
        return e && e->save && e->record ? e : nullptr;
    }
    int32_t chosen() {
        DebugMenuItem* i = item(1);
        return i ? i->GetValue().GetInt() : 0;
    }
    // Only the command and the mission selector are fixed. Positions 2 to 6 are made and removed
    // by Refresh as the chosen mission changes.
    void build() override {
        new DebugCommandItem(this, id(0), "Clear All Mission");
        new DebugIntItem(this, id(1), "Mission Id", "%d", 0, 288, 0, 1, kOff);
    }
    // Runs on each idle update, so an item is made only if it is not there yet; otherwise copies
    // would pile up. When the chosen mission has no entry the detail items are killed, and they
    // return with the next valid choice.
    void Refresh() override {
        BmMissionEntry* e = entry(chosen());
        if (!e) {
            for (int32_t p = 2; p <= 6; ++p)
                if (DebugMenuItem* i = item(p))
                    i->Kill();
            return;
        }
        static const char* const kRanks[] = {"S", "A", "B", "C"};
        if (!item(2))
            new DebugIntItem(this, id(2), "Clear Count", "%d", 0, 99, 0, 1, kOff);
        if (!item(3))
            new DebugIntItem(this, id(3), "Last Clear Turn Num", "%d", 0, 99, 0, 1, kOff);
        if (!item(4))
            new DebugEnumItem(this, id(4), "Last Clear Rank", kRanks, 4, kWrap);
        if (!item(5))
            new DebugIntItem(this, id(5), "Best Clear Turn", "%d", 0, 99, 0, 1, kOff);
        if (!item(6))
            new DebugEnumItem(this, id(6), "Best Clear Rank", kRanks, 4, kWrap);
        // The mission save holds a 32-bit clear count, then one byte each for last turn, last
        // rank, best turn and best rank. Ranks are read as signed bytes and index kRanks, so 0 is
        // "S".
        const uint8_t* s = e->save;
        show(2, SvLoadI32(s, 0));
        show(3, s[4]);
        show(4, static_cast<int8_t>(s[5]));
        show(5, s[6]);
        show(6, static_cast<int8_t>(s[7]));
    }
    void handle(int32_t position, int32_t kind, DebugMenuItem* i) override {
        BmMissionEntry* e = entry(chosen());
        if (!e)
            return;
        const int32_t v = i->GetValue().GetInt();
        uint8_t* s = e->save;
        switch (position) {
            case 0:
                if (kind != 1)
                    return;
                for (int32_t m = 0; m <= 288; ++m)
                    if (BmMissionEntry* each = entry(m)) {
                        // Sets the clear count to 99 and zeroes the turn and rank bytes, which
                        // makes both ranks read as "S".
                        wr32(each->save, 0, 99);
                        each->save[4] = 0;
                        each->save[5] = 0;
                        each->save[6] = 0;
                        each->save[7] = 0;
                    }
                break;
            case 2:
                wr32(s, 0, std::clamp(v, 0, 99));
                break;
            case 3:
                // Turn counts are stored in one byte, so larger values are held at 255 instead of
                // wrapping round.
                s[4] = static_cast<uint8_t>(std::min(v, 255));
                break;
            case 4:
                s[5] = static_cast<uint8_t>(v);
                break;
            case 5:
                s[6] = static_cast<uint8_t>(std::min(v, 255));
                break;
            case 6:
                s[7] = static_cast<uint8_t>(v);
                break;
            default:
                break;
        }
    }
};

class BmParamEditorRoot : public DebugMenu {
  public:
    // The editor task is passed as owner of the tree. The base constructor must have set up the
    // context by the time this body places the menu and adds the pages.
    explicit BmParamEditorRoot(Task* owner) : DebugMenu(nullptr, 0, "Param Editor", owner) {
        static const char* const kHeaps[] = {"DEFAULT",   "SOUND",  "AI",    "EFFECT",
                                             "COLLISION", "UF OBJ", "UF TEX"};
        context_->originX = 1;
        context_->originY = 1;
        context_->lineHeight = 12;
        new ParamPageGameInfo(this);
        new ParamPageClass(this);
        new ParamPageGameRule(this);
        new ParamPageMemberList(this);
        new ParamPageJobList(this);
        new ParamPageMission(this);
        new DebugCommandItem(this, -1, "--------------------");
        new DebugEnumItem(this, 1, "Print Heap Status", kHeaps, 7, kWrap);
        new DebugEnumItem(this, 2, "Print Heap Block", kHeaps, 7, kWrap);
    }
    void DebugUpdateBegin() override {
        // The menu update comes before the context is read, so a decision it records is acted on
        // in this same call.
        Update();
        const DebugMenuContext* c = context_;
        if (c->decisionKind != 1 || c->decidedParent != this || !c->decided)
            return;
        if (c->decidedId != 1 && c->decidedId != 2)
            return;
        const int32_t heap = c->decided->GetValue().GetInt();
        // The index follows the order of kHeaps: 0 is the system heap, 1 to 4 are passed on
        // unchanged as game heap numbers, and 5 and 6 are the object and texture heaps. "EFFECT",
        // for example, is game heap 3.
        YqHeap* h = nullptr;
        if (heap == 0)
            h = KdSystemGetHeap();
        else if (heap >= 1 && heap <= 4)
            h = BmGameHeapsGet(heap);
        else if (heap == 5)
            h = SvGetObjectHeap();
        else if (heap == 6)
            h = SvGetTextureHeap();
        PrintHeapStatus(h, c->decided->GetText(), c->decidedId == 2);
    }
};

}  // namespace

namespace {
// The game information closes the editor's open page before it lets its tables go.
void closeEditorPage() {
    // The hook is a plain function without an argument, so it finds the editor through g_editor.
    // Kill clears that pointer while the hook is still set, which is why the null test is needed.
    if (g_editor)
        g_editor->Close();
}
}  // namespace

BmParamEditor::BmParamEditor(Task* parent) : Task(parent) {
    SetTag(YqMakeTag("BPED"));
    g_editor = this;
    BmGameInfoSetEditorClose(&closeEditorPage);
    ClearFlags(kSkipDerivedA);
}

BmParamEditor::~BmParamEditor() {
    if (g_editor == this) {
        g_editor = nullptr;
        BmGameInfoSetEditorClose(nullptr);
    }
}

BmParamEditor* BmParamEditor::GetInstance() {
    return g_editor;
}

// The menu tree goes first, while the task that owns it is still intact.
void BmParamEditor::Kill() {
    Close();
    if (g_editor == this)
        g_editor = nullptr;
    Task::Kill();
}

// Called on each focused update, so it must do nothing when a tree is already there. The tree
// keeps a pointer to pad_ in this object and must not outlive it.
void BmParamEditor::Open() {
    if (root_)
        return;
    root_ = new BmParamEditorRoot(this);
    if (root_)
        root_->GetContext()->pad = &pad_;
}

// Clearing the pointer lets the next Open build a new tree. Edits already sit in the live data, so
// closing loses none that were decided.
void BmParamEditor::Close() {
    if (!root_)
        return;
    root_->Kill();
    root_ = nullptr;
}

// The flag is reset first and set only after a real switch, so DebugDrawEnd never restores an
// environment that was not saved in this pass.
void BmParamEditor::DebugDrawBegin() {
    envSwitched_ = false;
    KdEnv* debugEnv = g_pEnvServer ? g_pEnvServer->GetRoot(3) : nullptr;
    if (!root_ || !debugEnv)
        return;
    previousEnv_ = SvGetCurrentEnv();
    SvSetCurrentEnv(debugEnv);
    envSwitched_ = true;
}

void BmParamEditor::DebugDrawEnd() {
    if (!envSwitched_)
        return;
    SvSetCurrentEnv(previousEnv_);
    previousEnv_ = nullptr;
    envSwitched_ = false;
}

void BmParamEditor::DebugUpdateBegin() {
    // Runs its setup once, on the first update that finds the environment server; until then the
    // editor neither becomes ready nor opens.
    if (!envSeen_) {
        if (!KdSystemHasEnvServer())
            return;
        envSeen_ = true;
        ClearFlags(0x70000u);
        SetStatus(GetStatus() | kStatusReady);
    }
    BmPad* pad = DebugFocusPad("PARAM");
    if (!pad) {
        Close();
        return;
    }
    Open();
    if (!root_)
        return;
    DebugReadPad(pad, &pad_);
    // Both bits of the mask must be held, not just one of them. The stick then shifts the menu by
    // up to 10 units per update; 0.55 gives 5, and a deflection below 0.1 is cut to 0.
    if ((pad_.held & 0xC00u) == 0xC00u) {
        DebugMenuContext* c = root_->GetContext();
        c->originX += static_cast<int32_t>(pad_.stickX * 10.0f);
        c->originY += static_cast<int32_t>(-pad_.stickY * 10.0f);
    }
}
