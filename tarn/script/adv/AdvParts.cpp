/*
 * Runs the title and new-game parts as tables of numbered actions, each action called once per
 * phase 2 until it changes to another. Both parts own an AdvManager, open its screens with message
 * 14 and read the result code to choose the next action. The title part also owns the caution clip
 * and movie tasks, and waits for their finished status. A part ends by storing the next sequence
 * where one is chosen, going to action 2 and setting its own finished status.
 */
#include "tarn/script/adv/AdvParts.h"

#include <new>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/BmLoading.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/BmSimpleFade.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/if/IfParts.h"
#include "tarn/script/adv/AdvManager.h"
#include "tarn/script/adv/AdvMovieTask.h"
#include "tarn/script/text/MtpaServer.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmVoice.h"
#include "tarn/yq/sound/KdSoundService.h"

namespace {

constexpr int32_t kSeSheet = 100;
constexpr int32_t kTitleStream = 4;
constexpr float kStreamFade = 60.0f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr int32_t kClipPass = 2;
constexpr int32_t kAdvertisePack = 2;

// Without settings, time advances by one frame per call.
float frameStep() {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

uint32_t pressedButtons() {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    return pad ? pad->GetPressed() : 0;
}

// The next sequence is an id and an argument that are stored together. Without game info the
// request is dropped.
void setNext(int32_t id, int32_t arg) {
    if (!BmGameInfoIsCreated())
        return;
    BmGameInfoSetWord(kBmGameInfoNextSequenceId, id);
    BmGameInfoSetWord(kBmGameInfoNextSequenceArg, arg);
}

// A task already marked as killed is not killed again. The pointer is cleared either way, so the
// actions can test it for null to see whether a task has to be made.
void killTask(Task*& task) {
    if (task && !(task->GetFlags() & Task::kKilled))
        task->Kill();
    task = nullptr;
}

template <class T>
void killTask(T*& task) {
    // A reference to a derived pointer cannot bind to Task*&, hence the copy. For a plain Task*
    // the compiler prefers the function above to this template, so the call does not recurse.
    Task* t = task;
    killTask(t);
    task = nullptr;
}

}  // namespace

// ---- the caution clip ----

AdvMlxClip::AdvMlxClip(Task* parent, const char* folder, const char* file, bool skipAllowed)
    : Task(parent), skip_(skipAllowed) {
    SetTag(YqMakeTag("ADCL"));
    resource_ = RcsvCreateResource(8, folder, file);
    // A clip whose resource cannot be enabled starts at step 3, where the first Phase2Begin marks
    // it finished. The waiting action then goes on instead of hanging.
    if (!resource_ || !RcsvEnableResource(resource_)) {
        failed_ = true;
        step_ = 3;
    }
    ClearFlags(kSkipPhase2 | kSkipDraw);
    SetStatus(GetStatus() | kStatusReady);
}

AdvMlxClip::~AdvMlxClip() {
    // The sprite goes first, because it was built from the sprite part and texture held by the
    // resource.
    if (sprite_)
        sprite_->Release();
    sprite_ = nullptr;
    if (resource_)
        if (ResourceServer* rs = ResourceServer::GetInstance()) {
            rs->DisableResource(resource_);
            rs->DestroyResource(resource_);
        }
}

// Failure, skipping and the normal end all come through here, so the owner needs to watch only the
// finished status.
void AdvMlxClip::done() {
    visible_ = false;
    step_ = 3;
    SetStatus(GetStatus() | kStatusFinished);
    SetFlags(kSkipPhase2 | kSkipDraw);
}

void AdvMlxClip::Phase2Begin() {
    ResourceServer* rs = ResourceServer::GetInstance();
    switch (step_) {
        case 0: {
            const int32_t status = rs ? rs->GetResourceStatus(resource_) : 1;
            // Statuses 4 and 2 mean trying again on the next call. Only 3 yields the object; any
            // other status, or having no resource server, ends the clip as failed.
            if (status == 4 || status == 2)
                return;
            KdContainer* c = status == 3 ? rs->GetObject(resource_) : nullptr;
            auto* mlx = static_cast<KdMlxResource*>(c);
            SvObject* part = mlx ? mlx->GetPart(wj_multimodel::kSprites, 0) : nullptr;
            if (!part || !part->IsCreated()) {
                failed_ = true;
                done();
                return;
            }
            auto* sprite = static_cast<SvSprite*>(part);
            sprite_ = new (std::nothrow) SvSpriteObject(sprite, mlx->GetSpriteTexture(0), 1);
            if (!sprite_ || !sprite_->IsCreated()) {
                failed_ = true;
                done();
                return;
            }
            sprite_->SetSceneMotion(0, 0);
            // Playback runs from the motion's own start frame, which need not be 0, to its last
            // frame.
            frame_ = sprite->GetMotionStartFrame(0, 0);
            end_ = sprite->GetMotionLastFrame(0, 0);
            sprite_->SetFrame(frame_);
            visible_ = true;
            step_ = 1;
            return;
        }
        case 1:
            frame_ += frameStep();
            if (skip_ && (pressedButtons() & kYqPadStart))
                frame_ = end_ + 1.0f;
            // The last frame itself is still shown. From 0 to 90 with a step of 2, the 45th call
            // shows frame 90 and the 46th ends the clip.
            if (frame_ > end_) {
                done();
                return;
            }
            sprite_->SetFrame(frame_);
            return;
        default:
            done();
            return;
    }
}

void AdvMlxClip::DrawBegin() {
    SvEnv* env = SvGetCurrentEnv();
    if (!visible_ || !sprite_ || !env || !SvEnv::PushMatrix(env))
        return;
    SvMatrix view;
    SvMtxIdentity(&view);
    view.m[3][2] = -100.0f;
    SvEnv::SetMatrix(env, &view);
    sprite_->Draw(kClipPass);
    SvEnv::PopMatrix(env);
}

// ---- "Title Part" ----

namespace {

// The numbers are the ids that ChangeAction takes, and the row with -1 closes the table. A first
// launch goes 0, 1, 7, 4, 5, 6, 8: creation, waiting, caution clip, opening movie, gap, trial
// movie, title.
KdActionRow g_titleRows[] = {
    {nullptr, 0, KD_ACTION_HANDLER(TitlePart, actCreate)},
    {nullptr, 1, KD_ACTION_HANDLER(TitlePart, actWaitManager)},
    {nullptr, 2, KD_ACTION_HANDLER(TitlePart, actEnd)},
    {nullptr, 3, KD_ACTION_HANDLER(TitlePart, actNothing)},
    {nullptr, 4, KD_ACTION_HANDLER(TitlePart, actOpening)},
    {nullptr, 5, KD_ACTION_HANDLER(TitlePart, actGap)},
    {nullptr, 6, KD_ACTION_HANDLER(TitlePart, actTrial)},
    {nullptr, 7, KD_ACTION_HANDLER(TitlePart, actCaution)},
    {nullptr, 8, KD_ACTION_HANDLER(TitlePart, actTitle)},
    {nullptr, 9, KD_ACTION_HANDLER(TitlePart, actNothing)},
    {nullptr, 10, KD_ACTION_HANDLER(TitlePart, actOptions)},
    {nullptr, 11, KD_ACTION_HANDLER(TitlePart, actExtra)},
    {nullptr, 12, KD_ACTION_HANDLER(TitlePart, actLoad)},
    {nullptr, 13, KD_ACTION_HANDLER(TitlePart, actContinue)},
    {nullptr, -1, nullptr},
};

}  // namespace

TitlePart::TitlePart(Task* parent, int32_t, int32_t) : Task(parent), KdAction(g_titleRows) {
    SetTag(YqMakeTag("TISY"));
    ChangeAction(0);
    // The loading display begun here is ended in actWaitManager, once both shared windows are
    // showing.
    BmLoadingStart();
    ClearFlags(kSkipPhase2);
}

TitlePart::~TitlePart() {
    killTask(manager_);
    killTask(movie_);
    killTask(clip_);
    BmVoice::StopStream(kStreamFade);
    BmSound::PurgeNonResidentSheets();
}

// Keeps the order in which actions ran. Repeats in a row count once, negative ids are ignored, and
// once the trail is full later actions are dropped.
void TitlePart::note(int32_t action) {
    if (action < 0)
        return;
    if (trailCount_ > 0 && trail_[trailCount_ - 1] == action)
        return;
    if (trailCount_ < int32_t(sizeof(trail_) / sizeof(trail_[0])))
        trail_[trailCount_++] = action;
}

void TitlePart::stopStream() {
    BmVoice::StopStream(kStreamFade);
}

void TitlePart::Phase2Begin() {
    if (ended_)
        return;
    // Noting the id on both sides of Update catches an action that changed during the call as well
    // as the one it changed to.
    note(GetActionId());
    Update();
    note(GetActionId());
    const int32_t a = GetActionId();
    // The title and its sub-screens share one stream, started again here whenever it has run out.
    // Action 13 is left out because actTitle stops the stream before going there.
    if (a >= 8 && a <= 12 && !BmVoice::IsStreamPlaying() && !g_advAttractPending)
        BmVoice::PlayStream(kTitleStream, 1.0f, 0.0f);
}

void TitlePart::actCreate() {
    note(0);
    if (!manager_)
        manager_ = new AdvManager(this);
    if (!manager_) {
        YqPrintError("Title Part: the adventure manager cannot be made.");
        SetStatus(GetStatus() | kStatusError);
        ended_ = true;
        return;
    }
    // The sheet is only requested here; actWaitManager waits for it together with the manager.
    BmSound::LoadSheet(kSeSheet);
    ChangeAction(1);
}

void TitlePart::actWaitManager() {
    switch (Step()) {
        case 0:
            // Without a sound server there is no sheet to wait for.
            if (!manager_->IsReady() || (KdSoundGetService() && !BmSound::IsLoadDone(kSeSheet)))
                return;
            manager_->Send(14, 10);
            manager_->Send(14, 11);
            Step() = 1;
            return;
        case 1:
            // Waits until neither window is hidden any more. A window that cannot be found does
            // not hold the part up.
            for (int32_t type : {10, 11})
                if (IfParts* root = manager_->FindChildById(type))
                    if (root->HasFlag(kIfHidden))
                        return;
            BmLoadingEnd();
            SetStatus(GetStatus() | kStatusReady);
            Step() = 2;
            return;
        default:
            // Only the first launch of the main process shows the caution clip and the movies;
            // later ones go straight to the title.
            ChangeAction(KdProcessGetMainLaunchCount() == 1 ? 7 : 8);
            return;
    }
}

void TitlePart::actEnd() {
    // The music, the voice stream and the voice channel have gone quiet.
    if (BmSound::IsBgmPlaying() || BmVoice::IsStreamPlaying() || BmVoice::IsVoicePlaying())
        return;
    // Reached only after all sound has ended, so no sheet is purged while something still plays.
    BmSound::PurgeNonResidentSheets();
    killTask(manager_);
    SetStatus(GetStatus() | kStatusFinished);
    // From here on Phase2Begin returns at once, which keeps the actions from using the manager
    // that was just killed.
    ended_ = true;
    EndAction();
}

void TitlePart::actNothing() {}

void TitlePart::actOpening() {
    if (!movie_)
        movie_ = new AdvMovieTask(this, "movie+", "MV00.PMF", false);
    // A task that could not be made counts as finished, so the sequence moves on.
    if (movie_ && !movie_->IsFinished())
        return;
    killTask(movie_);
    ChangeAction(5);
}

void TitlePart::actGap() {
    ChangeAction(6);
}

void TitlePart::actTrial() {
    // The movie and its long fade are started once, on the first call; later calls find movie_ set
    // and only wait.
    if (!movie_) {
        movie_ = new AdvMovieTask(this, "movie+", "TRIAL.PMF", true);
        if (!movie_) {
            ChangeAction(8);
            return;
        }
        if (BmSimpleFade* fade = BmSimpleFade::GetInstance())
            fade->Start(kOpaqueWhite, 2, 300.0f);
    }
    if (!movie_->IsFinished())
        return;
    if (BmSimpleFade* fade = BmSimpleFade::GetInstance())
        fade->Start(kOpaqueWhite, 2, 0.0f);
    killTask(movie_);
    ChangeAction(8);
}

void TitlePart::actCaution() {
    if (!clip_)
        clip_ = new AdvMlxClip(this, "data/resource/if/trial", "if_mlx_caution00_tr.mlx", false);
    if (clip_ && !clip_->IsFinished())
        return;
    killTask(clip_);
    ChangeAction(4);
}

void TitlePart::actTitle() {
    switch (Step()) {
        case 0:
            // Type 18 opens the title when coming back from a sub-screen and type 17 otherwise.
            // The flag is used up here, so the next visit starts from 17 unless subScreen sets it
            // again.
            manager_->Send(14, returning_ ? 18 : 17);
            returning_ = false;
            if (!BmVoice::IsStreamPlaying())
                BmVoice::PlayStream(kTitleStream, 1.0f, 0.0f);
            Step() = 1;
            return;
        default:
            break;
    }
    // Results are first read on the call after the title was opened. Message 18 goes out before
    // each change to another action, except for result 1, where actEnd kills the whole manager.
    // Result 13 returns to action 7, so the caution clip and both movies run again.
    switch (manager_->GetResult()) {
        case 1:
            stopStream();
            ChangeAction(2);
            return;
        case 10:
            manager_->Send(18);
            stopStream();
            ChangeAction(13);
            return;
        case 11:
            manager_->Send(18);
            ChangeAction(10);
            return;
        case 12:
            manager_->Send(18);
            ChangeAction(11);
            return;
        case 13:
            manager_->Send(18);
            ChangeAction(7);
            stopStream();
            return;
        case 14:
            manager_->Send(18);
            ChangeAction(12);
            return;
        default:
            break;
    }
    // A title screen that failed leaves no result: shown through the error dialog, the part
    // ends with the fields cleared and the game sequence shows the title again.
    if (!manager_->HasProduct(17) && !manager_->HasProduct(18)) {
        ErrorDialogPrintf(8109, "Title Part: the title screen failed.");
        setNext(0, 0);
        stopStream();
        ChangeAction(2);
    }
}

// The first call opens the screen and later ones wait until it is gone. A screen that never opened
// also counts as gone, so the part returns to the title instead of waiting forever.
void TitlePart::subScreen(int32_t type) {
    if (Step() == 0) {
        manager_->Send(14, type);
        Step() = 1;
        return;
    }
    if (manager_->HasProduct(type))
        return;
    returning_ = true;
    ChangeAction(8);
}

void TitlePart::actOptions() {
    subScreen(8);
}

void TitlePart::actExtra() {
    subScreen(21);
}

void TitlePart::actLoad() {
    subScreen(23);
}

void TitlePart::actContinue() {
    if (Step() == 0) {
        manager_->Send(14, 24);
        Step() = 1;
        return;
    }
    // Unlike the other sub-screens, this one leads out of the part when it closes: the next
    // sequence is set to 11 with argument 251 and the title is not shown again.
    if (manager_->HasProduct(24))
        return;
    setNext(11, 251);
    ChangeAction(2);
}

// ---- "NewGame Part" ----

namespace {

// The usual path is 0, 1, 3 and then 2, with 4 in between when the name screen returns 17.
KdActionRow g_newGameRows[] = {
    {nullptr, 0, KD_ACTION_HANDLER(NewGamePart, actStart)},
    {nullptr, 1, KD_ACTION_HANDLER(NewGamePart, actWait)},
    {nullptr, 2, KD_ACTION_HANDLER(NewGamePart, actEnd)},
    {nullptr, 3, KD_ACTION_HANDLER(NewGamePart, actName)},
    {nullptr, 4, KD_ACTION_HANDLER(NewGamePart, actConfirmed)},
    {nullptr, -1, nullptr},
};

KdProcessEntry g_titleEntry("Title Part", &KdProcessCreate<TitlePart>);
KdProcessEntry g_newGameEntry("NewGame Part", &KdProcessCreate<NewGamePart>);
KdProcessMenuEntry g_titleMenu("Title Part", "Title Part", 0, 0);
KdProcessMenuEntry g_newGameMenu("NewGame Part", "NewGame Part", 0, 0);

}  // namespace

NewGamePart::NewGamePart(Task* parent, int32_t, int32_t) : Task(parent), KdAction(g_newGameRows) {
    SetTag(YqMakeTag("NGSY"));
    ChangeAction(0);
    BmLoadingStart();
    ClearFlags(kSkipPhase2);
}

NewGamePart::~NewGamePart() {
    killTask(manager_);
    // The type enabled in actStart stays enabled after actEnd and is turned off only when the part
    // itself is destroyed.
    if (MtpaServer* mtpa = MtpaServer::GetInstance())
        mtpa->DisableType(kAdvertisePack);
}

void NewGamePart::Phase2Begin() {
    if (!ended_)
        Update();
}

void NewGamePart::actStart() {
    MtpaServer* mtpa = MtpaServer::GetInstance();
    // A server that is absent or not ready yet means trying again on the next call; the loading
    // display stays up meanwhile.
    if (!mtpa || (mtpa->GetStatus() & kStatusReady) == 0)
        return;
    mtpa->EnableType(kAdvertisePack, 0);
    if (!manager_)
        manager_ = new AdvManager(this);
    if (!manager_) {
        YqPrintError("NewGame Part: the adventure manager cannot be made.");
        SetStatus(GetStatus() | kStatusError);
        ended_ = true;
        return;
    }
    ChangeAction(1);
}

void NewGamePart::actWait() {
    MtpaServer* mtpa = MtpaServer::GetInstance();
    // Enabling the type takes effect later, so both it and the manager are polled here before the
    // name screen may open.
    if (!mtpa || !mtpa->IsTypeEnabled(kAdvertisePack) || !manager_->IsReady())
        return;
    SetStatus(GetStatus() | kStatusReady);
    ChangeAction(3);
    BmLoadingEnd();
}

// Ends at once, without the wait for silence that the title part has.
void NewGamePart::actEnd() {
    killTask(manager_);
    SetStatus(GetStatus() | kStatusFinished);
    ended_ = true;
    EndAction();
}

void NewGamePart::actName() {
    if (Step() == 0) {
        manager_->Send(14, 19);
        Step() = 1;
        return;
    }
    // Result 16 stores sequence 2 with argument 2 and ends the part, while 17 goes through
    // actConfirmed, which stores zeros instead.
    switch (manager_->GetResult()) {
        case 16:
            manager_->Send(18);
            setNext(2, 2);
            ChangeAction(2);
            return;
        case 17:
            manager_->Send(18);
            ChangeAction(4);
            return;
        default:
            break;
    }
    // A name screen that failed counts as left without confirming.
    if (!manager_->HasProduct(19)) {
        ErrorDialogPrintf(8109, "NewGame Part: the name confirmation screen failed.");
        setNext(2, 2);
        ChangeAction(2);
    }
}

// After a confirmed difficulty the part ends with the fields cleared: the game sequence goes
// on to the academy (argument 1).
void NewGamePart::actConfirmed() {
    setNext(0, 0);
    ChangeAction(2);
}

// The entries above are reached only through their constructors. A call to this function from
// elsewhere makes the linker keep this object file, and the entries with it, when it sits in a
// static library.
void AdvPartsLink() {
    (void)g_titleEntry;
    (void)g_newGameEntry;
    (void)g_titleMenu;
    (void)g_newGameMenu;
}
