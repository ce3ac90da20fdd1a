/*
 * Reports awakened squad players one at a time, each with a graph of two charts fed from his
 * awakening entry. CreateScreens binds the squad and the list and counts the entries to report,
 * Start hides the graph and sets state 1, and Update then advances state_ frame by frame.
 * SharedSteps gets the first go at each frame; what it leaves runs from kNextEntry through
 * kPlayerSpeaks and 13 to 16. position_ picks the entry for the whole of that run, so the name,
 * the practice text, the graph and the explanation all belong to the same player.
 */
#include "standard/menu/event/MenuCtrl_ReportKakusei.h"

#include <cstring>

#include "standard/app/SystemScreenAdd.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvPart.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kFirstChartPart = 3;
constexpr int32_t kSecondChartPart = 2;
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kPracticeTable = 7;
constexpr int32_t kAwakeningFlag = 37;
constexpr uint32_t kAllFlags = 31;
constexpr float kTint[4] = {1, 1, 1, 1};

}  // namespace

// --- graph

void AwakeningGraphScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
    built_ = false;
}

void AwakeningGraphScreen::OnStart() {
    HeapScope scope(heap);
    // If either pack fails to open, built_ stays false and Update stops after the base class's
    // part, so the charts are not laid out on a control that was not created.
    if (!pack_.Open(kLayout, "graph_layout", heap) || !pack_.Open(kParts, "graph_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 1);
    control.AllocAttachSlots(2);
    control.AllocAttachedObjects(2);
    first_.chart.SetScale(kScale);
    second_.chart.SetScale(kScale);
    control.AttachObject(kFirstChartPart, &first_);
    control.AttachObject(kSecondChartPart, &second_);
    built_ = true;
    Fill();
}

void AwakeningGraphScreen::Show(const SquadMember* member, const AwakeningEntry* entry) {
    std::memset(current_, 0, sizeof current_);
    // Show switches the blend off, so SetAnimate(true) has to come after it, as the controller
    // does.
    animate_ = false;
    member_ = member;
    entry_ = entry;
    if (member_ != nullptr) {
        sim_member_ratings(current_, *member_, nullptr);
    }
    Fill();
}

// Sets both ends of the blend and puts both charts on the old ratings. The first chart then stays
// there while StepBlend moves the second towards the new ones. Without an entry the old ratings
// are the current ones, so the blend has nothing to change.
void AwakeningGraphScreen::Fill() {
    GrowthBlend::Values before;
    GrowthBlend::Values after;
    std::memcpy(after.ratings, current_, sizeof current_);
    std::memcpy(before.ratings, entry_ != nullptr ? entry_->ratings : current_, 6);
    blend_.SetOld(before);
    blend_.SetNew(after);
    blend_.Start();
    first_.chart.SetValues(0, before.ratings);
    second_.chart.SetValues(2, before.ratings);
}

void AwakeningGraphScreen::StepBlend() {
    blend_.Step();
    second_.chart.SetValues(2, blend_.Shown().ratings);
}

void AwakeningGraphScreen::Update() {
    MenuViewScreen::Update();
    if (!built_) {
        return;
    }
    if (animate_ && entry_ != nullptr && member_ != nullptr && GetStatus() != 2) {
        StepBlend();
    }
    // The charts are laid out at their parts' places.
    for (auto [part, chart] : {std::pair{kFirstChartPart, &first_}, {kSecondChartPart, &second_}}) {
        // Read again on each update, after the base class has run, so a chart follows its part if
        // the layout moves it.
        if (QlvPart* p = control.FindPart(part)) {
            float x = 0;
            float y = 0;
            p->GetPosition(&x, &y);
            chart->chart.Layout(kTint, x, y);
        }
    }
}

// --- controller

MenuCtrl_ReportKakusei::MenuCtrl_ReportKakusei(TaskBase* owner, CHeap* heap)
    : ReportPersonCtrl(owner, heap, kMessageFile, kCloseState) {}

MenuCtrl_ReportKakusei::~MenuCtrl_ReportKakusei() = default;

AwakeningGraphScreen* MenuCtrl_ReportKakusei::Graph() const {
    return static_cast<AwakeningGraphScreen*>(GetScreen(graph_));
}

void MenuCtrl_ReportKakusei::CreateScreens() {
    AllocScreenHandles(2);
    graph_ = AddSystemScreen<AwakeningGraphScreen>(*this);
    CreateMessageWindow(Heap());
    AcquireTexts();
    squad_ = &sim_state().own.squad;
    list_ = sim_awakening_list();
    awakened_ = 0;
    for (int32_t i = 0; i < kSimAwakeningEntries; ++i) {
        const AwakeningEntry& e = list_[i];
        // The same test as in NextEntry, so the count handed to SharedSteps equals the number of
        // stops made in the list. With players 12, 0 and 40, of whom just 40 has the flag, it is
        // 1.
        if (e.player != 0 && sim_member_flag_test_by_player(e.player, kAwakeningFlag)) {
            ++awakened_;
        }
    }
    state_ = 0;
}

void MenuCtrl_ReportKakusei::SetLayer(int32_t layer) {
    layer_ = layer;
    // Before Start the layer is merely stored, and Start applies it. Afterwards the common layer
    // goes first, because the two single calls override it: layer 10 puts the graph on 11 and the
    // messages on 200.
    if (!started_) {
        return;
    }
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(graph_, layer + 1);
}

void MenuCtrl_ReportKakusei::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseTexts();
    graph_ = -1;
}

void MenuCtrl_ReportKakusei::Start() {
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    started_ = true;
    SetScreensLayer(layer_);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenFlags(graph_, MenuScreen::kFlagHidden);
    CloseMessageWindow();
    StartTexts();
    state_ = 1;
}

// Steps on before testing, so each call leaves the entry just reported behind. After false,
// position_ lies past the end of the list and must not be used as an index.
bool MenuCtrl_ReportKakusei::NextEntry() {
    while (++position_ < kSimAwakeningEntries) {
        const AwakeningEntry& e = list_[position_];
        if (e.player != 0 && sim_member_flag_test_by_player(e.player, kAwakeningFlag)) {
            return true;
        }
    }
    return false;
}

int32_t MenuCtrl_ReportKakusei::Update() {
    AwakeningGraphScreen* graph = Graph();
    int32_t result = 2;
    if (SharedSteps(awakened_, &result)) {
        return result;
    }
    switch (state_) {
        case kNextEntry: {
            if (!EntryNext()) {
                break;
            }
            const AwakeningEntry& e = list_[position_];
            member_ = &sim_squad_member_by_player(*squad_, e.player);
            player_ = member_->player_id;
            MessageArgB(PersonName(e.player), 0);
            if (graph != nullptr) {
                graph->Show(member_, &e);
                graph->SetAnimate(true);
            }
            MeetPerson();
            break;
        }
        case kPlayerSpeaks:
            if (person_.IsReady() && person_.IsFadeDone()) {
                person_.PlayMotion();
                MessageArgD(PracticeText(kPracticeTable, list_[position_].practice), 0);
                Say(2, 0);
                state_ = 13;
            }
            break;
        case 13:
            if (StopWhileOpen()) {
                ClearScreenFlags(graph_, kAllFlags);
                OpenScreen(graph_);
                person_.PlayMotion();
                SayDirect(list_[position_].practice + 400, 2);
                state_ = 14;
            }
            break;
        case 14:
            if (StopWhileOpen()) {
                ClearScreenFlags(graph_, MenuScreen::kFlagHidden);
                CloseScreen(graph_);
                counter_ = 1;
                person_.PlayMotion();
                Say(2, 1);
                state_ = 15;
            }
            break;
        case 15:
            if (StopWhileOpen()) {
                person_.FadeOut();
                state_ = 16;
            }
            break;
        case 16:
            // The fade began in state 15 and the graph's closing in state 14. Both must be over
            // before the graph is hidden and the person released, whichever takes longer.
            if (person_.IsFadeDone() && IsScreenStatus(graph_, 6)) {
                SetScreenFlags(graph_, MenuScreen::kFlagHidden);
                person_.Release();
                state_ = 6;
            }
            break;
        default:
            break;
    }
    return 2;
}
