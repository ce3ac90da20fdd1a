/*
 * Plays one movie through a MoviePlayer and draws its current frame as textured strips across the
 * screen. The constructor makes the player and the fixed strip vertices. Phase2Begin then starts,
 * updates and releases the player step by step, while DrawBegin only reads the player's surface as
 * long as visible_ is set. A player that could not be made ends the task in the same way as a
 * finished movie, so a caller waiting on the status is not held up.
 */
#include "tarn/script/adv/AdvMovieTask.h"

#include "tarn/framework/BmPad.h"
#include "tarn/script/adv/MoviePlayer.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr int32_t kMovieWidth = 480;
constexpr int32_t kMovieHeight = 272;
constexpr float kStripWidth = 64.0f;
constexpr float kStripU = 0.125f;     // 64 of 512 texels
constexpr float kBottomV = 0.53125f;  // 272 of 512
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kTextured = 3;  // textured quads in screen space
constexpr float kDepth = -100.0f;

// Without a pad manager or a routed pad, no button counts as pressed.
uint32_t pressedButtons() {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    return pad ? pad->GetPressed() : 0;
}

}  // namespace

AdvMovieTask::AdvMovieTask(Task* parent, const char* device, const char* file, bool skipAllowed)
    : Task(parent), skip_(skipAllowed) {
    SetTag(YqMakeTag("ADMV"));
    player_ = MoviePlayer::Create(device, file, kMovieWidth, kMovieHeight, 2);
    // Each strip is a quad in the order top left, bottom left, top right, bottom right. Strip 3,
    // for example, covers x 192 to 256 and u 0.375 to 0.5.
    for (int s = 0; s < kStrips; ++s) {
        const float x = kStripWidth * float(s), u = kStripU * float(s);
        SvTexturedVertex* v = &vertices_[s * 4];
        v[0] = {u, 0.0f, kWhite, x, 0.0f, 0.0f};
        v[1] = {u, kBottomV, kWhite, x, float(kMovieHeight), 0.0f};
        v[2] = {u + kStripU, 0.0f, kWhite, x + kStripWidth, 0.0f, 0.0f};
        v[3] = {u + kStripU, kBottomV, kWhite, x + kStripWidth, float(kMovieHeight), 0.0f};
    }
    ClearFlags(kSkipPhase2 | kSkipDraw);
    SetStatus(GetStatus() | kStatusReady);
}

AdvMovieTask::~AdvMovieTask() {
    if (player_)
        player_->Release();
    player_ = nullptr;
}

// After the movie ends, visible_ goes false two calls before the player is released, so DrawBegin
// has stopped asking for its surface by then.
void AdvMovieTask::Phase2Begin() {
    switch (step_) {
        case 0:
            if (!player_) {
                step_ = 3;
                break;
            }
            player_->Play();
            visible_ = true;
            step_ = 1;
            break;
        case 1:
            player_->Update();
            // Stop does not leave the step by itself: the task moves on only once the player
            // reports that it has finished.
            if (skip_ && (pressedButtons() & kYqPadStart))
                player_->Stop();
            if (player_->Is(MoviePlayer::kFinished)) {
                visible_ = false;
                step_ = 2;
            }
            break;
        case 2:
            step_ = 3;
            break;
        default:
            if (player_)
                player_->Release();
            player_ = nullptr;
            SetStatus(GetStatus() | kStatusFinished);
            SetFlags(kSkipPhase2 | kSkipDraw);
            break;
    }
}

void AdvMovieTask::DrawBegin() {
    SvTextureSurface* surface = visible_ && player_ ? player_->GetFrameSurface() : nullptr;
    SvEnv* env = SvGetCurrentEnv();
    // PushMatrix is tested last, so an early return never leaves a pushed matrix behind.
    if (!surface || !env || !SvEnv::PushMatrix(env))
        return;
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][2] = kDepth;
    SvEnv::SetMatrix(env, &m);
    // A batch the caller had open is closed before the strips are drawn and a new one is begun
    // afterwards, so the caller can go on adding to a batch.
    const bool batchOpen = SvPrimBatchIsOpen() != 0;
    SvPrimBatchEnd();
    if (SvPrimBatchBegin(2)) {
        // Screen-space strips under the environment's matrix alone.
        SvPrimBatchAddEntryFlags(kSvEntryNoCamera);
        SvPrimBatchSetKind(kTextured);
        SvPrimBatchSetTextureSurface(surface);
        SvPrimBatchAddTexturedVertices(vertices_, kStrips * 4, 4, nullptr);
        SvPrimBatchEnd();
    }
    SvEnv::PopMatrix(env);
    if (batchOpen)
        SvPrimBatchBegin(2);
}
