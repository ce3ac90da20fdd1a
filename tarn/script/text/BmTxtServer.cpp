/*
 * Runs the text system as a task: it loads a font resource, builds the text object from it and
 * draws a batch of text boxes each frame. Loading is polled in Phase1Begin, and the drawing
 * methods return early until the loaded status is set. DrawText lets other code draw a single box
 * at once through the one registered instance. Drawing borrows the current environment, matrix and
 * texture filter and puts them back afterwards.
 */
#include "tarn/script/text/BmTxtServer.h"

#include <new>

#include "tarn/framework/BmGameOptions.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/vok/VokParts.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/vok/VokTextPart.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// Does not own the task: the constructor sets it and the destructor clears it.
BmTxtServer* g_instance = nullptr;
KdProcessEntry g_entry("BmTxtServer", &BmTxtServer::Create);
KdBoundResource g_font(kRcsvTypePackage, "./data/resource/font", "tarn_font_16.bf1");

// Clears the pointer during static destruction, so GetInstance gives null from then on.
struct InstanceGuard {
    ~InstanceGuard() { g_instance = nullptr; }
} g_guard;

constexpr int kLinear = 1;
constexpr int kTextEnv = 2;

SvEnv* textEnv() {
    return g_pEnvServer ? g_pEnvServer->GetRoot(kTextEnv) : nullptr;
}

}  // namespace

// A call from elsewhere makes the linker keep this object file, and with it the static entry that
// registers the task.
void BmTxtServerLink() {
    (void)&g_entry;
}

Task* BmTxtServer::Create(Task* parent, const char*, int32_t first, int32_t second) {
    return new BmTxtServer(parent, first, second);
}

BmTxtServer* BmTxtServer::GetInstance() {
    return g_instance;
}

BmTxtServer::BmTxtServer(Task* parent, int32_t, int32_t) : Task(parent) {
    SetTag(YqMakeTag("TXTS"));
    // A later instance replaces an earlier one here.
    g_instance = this;
    ClearFlags(kSkipPhase1 | kSkipDraw);
}

BmTxtServer::~BmTxtServer() {
    if (font_)
        if (ResourceServer* rs = ResourceServer::GetInstance())
            rs->DisableResource(font_);
    delete batch_;
    batch_ = nullptr;
    delete text_;
    text_ = nullptr;
    // The test keeps a newer instance registered when an older one is deleted.
    if (g_instance == this)
        g_instance = nullptr;
}

// Moves through state_: 0 requests the font and retries on later calls until that succeeds, 1
// waits for the load, 2 is finished. A successful request goes on to the status check in the same
// call.
void BmTxtServer::Phase1Begin() {
    if (IsLoaded())
        return;
    ResourceServer* rs = ResourceServer::GetInstance();
    if (state_ == 0) {
        font_ = g_font.record.id;
        if (!rs || !font_ || !RcsvEnableResource(font_))
            return;
        state_ = 1;
    }
    if (state_ == 1) {
        const int32_t status = rs ? rs->GetResourceStatus(font_) : 0;
        if (status == kRcsvStatusFailed) {
            // No font: the game runs without texts rather than waiting for ever.
            YqPrintError("BmTxtServer: font resource error");
            // text_ stays null on this path, and the drawing methods test for that besides the
            // loaded status.
            SetStatus(GetStatus() | kStatusReady | kStatusLoaded);
            SetFlags(kSkipPhase1);
            state_ = 2;
            return;
        }
        if (status != kRcsvStatusLoaded)
            return;
        void* image = rs->GetData(font_);
        const uint32_t size = rs->GetDataSize(font_);
        // The font image belongs to the resource, which stays enabled until the destructor.
        text_ = image ? VokText::Create(this, image, size) : nullptr;
        if (text_)
            text_->RegisterStandardEffects();
        batch_ = new (std::nothrow) VokTextPart();
        if (batch_)
            SetStatus(GetStatus() | kStatusReady | kStatusLoaded);
        SetFlags(kSkipPhase1);
        state_ = 2;
    }
}

void BmTxtServer::DrawBegin() {
    if (!IsLoaded() || !text_)
        return;
    // Comes before the batch checks, so it also runs in frames where only DrawText has something
    // to draw.
    text_->RegisterGlyphs();
    SvEnv* env = textEnv();
    if (!batch_ || !batch_->boxes || !env)
        return;
    SvEnv* previous = SvGetCurrentEnv();
    SvSetCurrentEnv(env);
    SvRenderAttr* attr = SvEnv::GetWritableAttr(env);
    const int filter = attr ? attr->filterMode : 0;
    if (attr)
        attr->filterMode = uint8_t(kLinear);
    SvEnv::PushMatrix(env);
    SvMatrix m;
    SvMtxIdentity(&m);
    // The batch gets an identity matrix moved along z only, so its boxes keep their x and y.
    const SvVector depth{0.0f, 0.0f, kDrawDepth, 1.0f};
    SvMtxTranslateInPlace(&m, &depth);
    SvEnv::SetMatrix(env, &m);
    VokParts::DrawTree(batch_);
    SvEnv::PopMatrix(env);
    if (attr)
        attr->filterMode = uint8_t(filter);
    SvSetCurrentEnv(previous);
}

// Tests the same conditions that guard RegisterGlyphs in DrawBegin, which keeps the two calls
// paired.
void BmTxtServer::DrawEnd() {
    if (IsLoaded() && text_)
        text_->EndFrame();
}

// With `batch` set, the filter is changed on the primitive batch, otherwise on the current
// environment. `transform` goes to the environment in both cases and is ignored when there is
// none.
void BmTxtServer::DrawText(VokTextBox* text, int flag, int batch, const SvMatrix* transform) {
    BmTxtServer* s = g_instance;
    if (!s || !s->IsLoaded() || !s->text_ || !text)
        return;
    SvEnv* env = SvGetCurrentEnv();
    SvRenderAttr* attr = (!batch && env) ? SvEnv::GetWritableAttr(env) : nullptr;
    // Remembers the filter from the same place that is changed below, so the restore at the end
    // matches.
    const int filter = batch ? SvPrimBatchGetTextureFilter() : attr ? attr->filterMode : 0;
    if (batch)
        SvPrimBatchSetTextureFilter(kLinear);
    else if (attr)
        attr->filterMode = uint8_t(kLinear);
    // The bit stays on the box after the call; each call sets or clears it afresh.
    if (flag)
        text->flags |= 0x8u;
    else
        text->flags &= ~0x8u;
    if (transform && env) {
        SvEnv::PushMatrix(env);
        SvEnv::SetMatrix(env, transform);
    }
    text->Draw(batch ? 1 : 0);
    if (transform && env)
        SvEnv::PopMatrix(env);
    if (batch)
        SvPrimBatchSetTextureFilter(filter);
    else if (attr)
        attr->filterMode = uint8_t(filter);
}

// Option 0 gives 4, 1 gives 2, and any other value, expected or not, gives 0.
float BmTxtServer::GetTypingValue() {
    switch (BmGameOptionsGetWord(kBmGameOptionTyping)) {
        case 0:
            return 4.0f;
        case 1:
            return 2.0f;
        default:
            return 0.0f;
    }
}
