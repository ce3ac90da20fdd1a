/*
 * Runs four on-screen pages for trying out sounds, registered by name so that the framework can
 * create each as a task. A page works in two steps: Phase2Begin takes a snapshot of the pad
 * through readPad, moves its list position or values and calls the sound layer, then DrawBegin
 * prints the resulting state through line. The pages hold little sound state of their own and ask
 * the layer for load progress and playing status each time. The effect page also lends the sound
 * server a block of memory for its sheets, so it must take that block back before freeing it. The
 * voice page must pass through several waiting stages before its controls respond.
 */
#include "tarn/yq/sound/server/KdSoundTest.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/BmPowerManage.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmSoundTables.h"
#include "tarn/yq/sound/BmVoice.h"
#include "tarn/yq/sound/server/KdSoundServer.h"

namespace {

// Step buttons are tested against the repeating word, so holding one keeps stepping. kPlay and
// kStop are tested against the newly pressed word, so one press acts once. kLargeStep is a
// modifier read from the held word.
constexpr uint32_t kUp = 0x1;
constexpr uint32_t kDown = 0x2;
constexpr uint32_t kLower = 0x4;
constexpr uint32_t kRaise = 0x8;
constexpr uint32_t kStop = 0x10;
constexpr uint32_t kPlay = 0x20;
constexpr uint32_t kLargeStep = 0x100;
constexpr uint32_t kPrevious = 0x400;
constexpr uint32_t kNext = 0x800;
constexpr uint32_t kSelectedColour = 0xFF88FF88;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr float kLineHeight = 10.0f;

constexpr int32_t kVoiceList[] = {100020010, 100020020, 100020030, 100020040, 100020050, 100020060,
                                  100020070, 100020080, 100020090, 100020100, 0};
// An id listed here need not exist in the stream table: PlayStream accepts 31, for example, but
// refuses 1, 2 and 5 with a logged error.
constexpr int32_t kStreamList[] = {1,  2,  3,  4,  5,  6,  21, 22, 23, 24, 25, 26,
                                   27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 0};
constexpr int32_t kMusicList[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                  13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                  25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 0};

// Counts the entries before the closing 0, so kVoiceList gives 10. The list must end in 0 or the
// loop runs past it, and 0 can't serve as an id.
int32_t listLength(const int32_t* list) {
    int32_t n = 0;
    while (list[n] != 0)
        ++n;
    return n;
}

// The index after stepping by `step` (wrapping within n).
int32_t wrap(int32_t index, int32_t step, int32_t n) {
    // In C++ the remainder of a negative number is negative or zero, so n is added and the
    // remainder taken again: index 0, step -1, n 10 gives -1, then 9. An empty list gives 0 and
    // avoids dividing by zero.
    return n > 0 ? ((index + step) % n + n) % n : 0;
}

// -1 for `down`, +1 for `up`, 0 otherwise.
int32_t stepOf(uint32_t buttons, uint32_t down, uint32_t up) {
    // When both buttons are down, `up` wins.
    return (buttons & up) ? 1 : (buttons & down) ? -1 : 0;
}

float clampTo(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// One factory serves all four pages: T must be constructible from a parent and two integers. The
// process name passed in is ignored.
template <class T>
Task* create(Task* parent, const char*, int32_t first, int32_t second) {
    return new T(parent, first, second);
}

KdProcessEntry g_se("SoundTest", &create<KdSoundTestSe>);
KdProcessEntry g_voice("VoiceTest", &create<KdSoundTestVoice>);
KdProcessEntry g_stream("StreamTest", &create<KdSoundTestStream>);
KdProcessEntry g_bgm("BgmTest", &create<KdSoundTestBgm>);
KdProcessMenuEntry g_menuSe("SoundTest", "SoundTest", 0, 0);
KdProcessMenuEntry g_menuVoice("VoiceTest", "VoiceTest", 0, 0);
KdProcessMenuEntry g_menuStream("StreamTest", "StreamTest", 0, 0);
KdProcessMenuEntry g_menuBgm("BgmTest", "BgmTest", 0, 0);

}  // namespace

const int32_t* KdSoundTestVoiceList() {
    return kVoiceList;
}

const int32_t* KdSoundTestStreamList() {
    return kStreamList;
}

const int32_t* KdSoundTestMusicList() {
    return kMusicList;
}

// Any status other than -1, 1 and 2, including 0, reads as STOP. KdSoundServerLink also calls this
// function; when the code is in a static library, that reference makes the linker take in this
// object file and the registrations above with it.
const char* KdSoundTestStatusText(int32_t status) {
    switch (status) {
        case -1:
            return "  ERROR";
        case 1:
            return "  WAIT";
        case 2:
            return "  PLAYING";
        default:
            return "  STOP";
    }
}

// ---- Common ----

KdSoundTestBase::KdSoundTestBase(Task* parent) : Task(parent) {
    ClearFlags(kSkipPhase2 | kSkipDraw);
}

void KdSoundTestBase::readPad() {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    // Without a pad everything is zeroed, so the last buttons and stick position don't go on
    // acting.
    if (!pad) {
        pressed_ = repeat_ = held_ = 0;
        stickX_ = stickY_ = 0.0f;
        return;
    }
    pressed_ = pad->GetPressed();
    repeat_ = pad->GetRepeat();
    held_ = pad->GetCurrent();
    stickX_ = pad->GetAxis(0);
    stickY_ = pad->GetAxis(1);
}

void KdSoundTestBase::line(int row, bool selected, const char* format, ...) {
    // Longer text is cut to 95 characters plus the terminator.
    char text[96];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    SvPrintState& s = SvGetPrintState();
    // The print state is shared with other users of the debug print, so its colour is put back
    // after the line.
    const uint32_t colour = s.colour;
    s.colour = selected ? kSelectedColour : kWhite;
    // The finished text goes through "%s" so that a percent sign in it isn't read as a format
    // again. Row 3 lands at y = 16 + 30 = 46.
    SvPrint(16.0f, 16.0f + kLineHeight * float(row), "%s", text);
    s.colour = colour;
}

// ---- SoundTest ----

KdSoundTestSe::KdSoundTestSe(Task* parent, int32_t, int32_t) : KdSoundTestBase(parent) {
    // The area is handed over before any sheet is requested, so that the sheets are placed in it.
    // If the allocation fails or there is no server, the swap is skipped and the sheets are still
    // requested.
    area_ = static_cast<uint8_t*>(SvObjectManager::Alloc(kAreaSize));
    if (g_pKdSoundServer && area_)
        g_pKdSoundServer->SetTestArea(area_, kAreaSize);
    for (const BmSeSheetRow* row = BmSheetTable(); row->id != -1; ++row)
        if (!row->resident)
            BmSound::LoadSheet(row->id);
    // Ready is reported while the sheets may still be loading; Phase2Begin and DrawBegin check for
    // that themselves.
    SetStatus(GetStatus() | kStatusReady);
}

KdSoundTestSe::~KdSoundTestSe() {
    BmSound::StopAllSe(0);
    // The sheets bound in the test area are purged before it is freed.
    if (g_pKdSoundServer && area_)
        g_pKdSoundServer->SetTestArea(nullptr, 0);
    if (area_)
        SvObjectManager::Free(area_);
}

void KdSoundTestSe::adjust(int32_t sign, bool large) {
    const float s = float(sign);
    switch (selected) {
        case 0:
            // Near and far bound each other, which keeps 0 <= rangeNear <= rangeFar <= 5000. With
            // far at 2000, a large step from near 1950 stops at 2000.
            rangeNear = clampTo(rangeNear + s * (large ? 100.0f : 10.0f), 0.0f, rangeFar);
            break;
        case 1:
            rangeFar = clampTo(rangeFar + s * (large ? 100.0f : 10.0f), rangeNear, 5000.0f);
            break;
        case 2:
            rollOffGain = clampTo(rollOffGain + s * 0.05f, 0.05f, 3.0f);
            break;
        case 3:
            minVolume = clampTo(minVolume + s * 0.05f, 0.0f, 1.0f);
            break;
        case 4:
            acousticGain = clampTo(acousticGain + s * 0.05f, 0.05f, 3.0f);
            break;
        case 5:
            interiorRange += s * (large ? 10.0f : 1.0f);
            // The floor matters only when lowering: a large step down from 5 gives -5, which
            // becomes 1. There is no upper limit.
            if (sign < 0 && interiorRange < 1.0f)
                interiorRange = 1.0f;
            break;
        case 6:
            musicHeadroom = clampTo(musicHeadroom + s * 0.05f, -0.9f, 0.0f);
            break;
        case 7:
            totalMusic = clampTo(totalMusic + s * 0.05f, 0.0f, 1.0f);
            if (g_pKdSoundServer)
                g_pKdSoundServer->SetMusicMaster(totalMusic);
            break;
        case 8:
            totalEffects = clampTo(totalEffects + s * 0.05f, 0.0f, 1.0f);
            if (g_pKdSoundServer)
                g_pKdSoundServer->SetEffectMaster(totalEffects);
            break;
        default:
            musicRow = wrap(musicRow, sign, listLength(kMusicList));
            break;
    }
}

void KdSoundTestSe::Phase2Begin() {
    readPad();
    if (!BmSound::IsLoadDone(-1))
        return;
    effectRow = wrap(effectRow, stepOf(repeat_, kPrevious, kNext), kBmSeRows);
    // The selection stops at rows 0 and 9, while the effect row wraps round.
    selected = std::clamp(selected + stepOf(repeat_, kUp, kDown), 0, 9);
    if (const int32_t sign = stepOf(repeat_, kLower, kRaise))
        adjust(sign, (held_ & kLargeStep) != 0);
    // The stick turns the test position around the listener and moves it nearer or farther.
    direction = (direction + int32_t(stickX_ * 4.0f) + 360) % 360;
    distance = clampTo(distance - stickY_ * 10.0f, 0.0f, 5000.0f);
    if (pressed_ & kPlay) {
        // The old effect is stopped first, because its handle is about to be overwritten.
        if (handle)
            BmSound::StopSe(handle);
        SvVector listener;
        WjSoundListener::GetState(&listener, nullptr);
        // The angle is measured on the world axes, not from where the listener faces: 0 lies along
        // +z and 90 along +x, at the listener's height. It is worked out only on a play press, so
        // later stick moves count from the next play.
        const float rad = float(direction) * 0.017453292f;
        const float at[3] = {listener.x + std::sin(rad) * distance, listener.y,
                             listener.z + std::cos(rad) * distance};
        // The first 0 asks for the effect not to be kept while silent, so a start beyond its
        // attenuation range returns handle 0 and the page shows STOP.
        handle = BmSound::PlaySe3D(BmSeTable()[effectRow].id, at, 0, 0, 1.0f, -1.0f);
    }
    // Tested after play, so pressing both in one frame ends with the effect stopped.
    if (pressed_ & kStop) {
        BmSound::StopSe(handle);
        handle = 0;
    }
}

void KdSoundTestSe::DrawBegin() {
    if (!BmSound::IsLoadDone(-1)) {
        line(0, false, "  Now Loading...");
        return;
    }
    const bool playing = handle && BmSound::IsSePlaying(handle);
    // The test's near and far ranges around the listener.
    KdSoundDrawListenerRing(rangeNear, 0xFF33FF33u);
    KdSoundDrawListenerRing(rangeFar, 0xFF3333FFu);
    line(0, false, "-- SOUND TEST --");
    line(1, false, "  SE ID          = %06d", BmSeTable()[effectRow].id);
    line(2, false, playing ? "  STATUS         = PLAY" : "  STATUS         = STOP");
    line(3, false, "  DIRECTION      = %d degree", direction);
    line(4, false, "  DISTANCE       = %d si", int32_t(distance));
    line(6, false, "** SURROUND PARAMETER **");
    line(7, selected == 0, "  RANGE NEAR     = %d", int32_t(rangeNear));
    line(8, selected == 1, "  RANGE FAR      = %d", int32_t(rangeFar));
    line(9, selected == 2, "  ROLL OFF GAIN  = %1.2f", double(rollOffGain));
    line(10, selected == 3, "  MIN VOLUME     = %1.2f", double(minVolume));
    line(11, selected == 4, "  ACCOUSTIC GAIN = %1.2f", double(acousticGain));
    line(12, selected == 5, "  INTERIOR RANGE = %d", int32_t(interiorRange));
    line(13, selected == 6, "  BGM HEADROOM   = %1.2f", double(musicHeadroom));
    line(14, selected == 7, "  TOTAL BGM VOL  = %1.2f", double(totalMusic));
    line(15, selected == 8, "  TOTAL SE VOL   = %1.2f", double(totalEffects));
    line(17, false, "** BGM **");
    line(18, selected == 9, "  BGM ID = %08d", kMusicList[musicRow]);
}

// ---- VoiceTest ----

KdSoundTestVoice::KdSoundTestVoice(Task* parent, int32_t, int32_t) : KdSoundTestBase(parent) {
    BmVMManageActivate();
}

void KdSoundTestVoice::Phase2Begin() {
    readPad();
    // Each call advances at most one stage. The order matters: a voice pack needs the voice area,
    // which exists only in volatile mode, and that mode waits for the memory to be active. If the
    // pack never loads, the page stays at "Now Loading..." and the task never becomes ready.
    switch (stage) {
        case 0:
            if (!BmVMManageIsActive() || !g_pKdSoundServer)
                return;
            g_pKdSoundServer->SetVolatileMode(1);
            stage = 1;
            return;
        case 1:
            if (!g_pKdSoundServer->IsReady())
                return;
            BmVoice::LoadVoicePack(1001);
            stage = 2;
            return;
        case 2:
            if (!BmVoice::IsVoicePackLoaded(1001))
                return;
            SetStatus(GetStatus() | kStatusReady);
            stage = 3;
            return;
        default:
            break;
    }
    listIndex = wrap(listIndex, stepOf(repeat_, kUp, kDown), listLength(kVoiceList));
    if (pressed_ & kPlay) {
        // The pan is taken from the stick at the moment of the press, before the voice starts.
        BmVoice::SetVoicePan(clampTo(stickX_, -1.0f, 1.0f));
        BmVoice::PlayVoice(kVoiceList[listIndex], 0, 1.0f, 0.0f);
    }
    if (pressed_ & kStop)
        BmVoice::StopVoice(0.0f);
}

void KdSoundTestVoice::DrawBegin() {
    if (stage < 3) {
        line(0, false, "  Now Loading...");
        return;
    }
    line(0, false, "-- VOICE TEST --");
    line(1, false, "  VOICE ID = %08d", kVoiceList[listIndex]);
    line(2, false, "%s", KdSoundTestStatusText(BmVoice::GetVoiceStatus()));
}

// ---- StreamTest ----

KdSoundTestStream::KdSoundTestStream(Task* parent, int32_t, int32_t) : KdSoundTestBase(parent) {
    SetStatus(GetStatus() | kStatusReady);
}

void KdSoundTestStream::Phase2Begin() {
    readPad();
    listIndex = wrap(listIndex, stepOf(repeat_, kUp, kDown), listLength(kStreamList));
    if (pressed_ & kPlay)
        BmVoice::PlayStream(kStreamList[listIndex], 1.0f, 0.0f);
    if (pressed_ & kStop)
        BmVoice::StopStream(60.0f);
}

void KdSoundTestStream::DrawBegin() {
    line(0, false, "-- STREAM TEST --");
    line(1, false, "  STREAM ID = %08d", kStreamList[listIndex]);
    line(2, false, "%s", KdSoundTestStatusText(BmVoice::GetStreamStatus()));
}

// ---- BgmTest ----

KdSoundTestBgm::KdSoundTestBgm(Task* parent, int32_t, int32_t) : KdSoundTestBase(parent) {
    SetStatus(GetStatus() | kStatusReady);
}

KdSoundTestBgm::~KdSoundTestBgm() {
    // A fade of 0 ends the music at once instead of letting it outlast the page.
    BmSound::StopBgm(0.0f);
}

void KdSoundTestBgm::Phase2Begin() {
    readPad();
    listIndex = wrap(listIndex, stepOf(repeat_, kPrevious, kNext), listLength(kMusicList));
    volume = clampTo(volume + 0.05f * float(stepOf(repeat_, kUp, kDown)), 0.0f, 1.0f);
    if (pressed_ & kPlay)
        BmSound::PlayBgm(kMusicList[listIndex], 60.0f);
    // The level falls evenly over 60 frames, so it is near half after 30.
    if (pressed_ & kStop)
        BmSound::StopBgm(60.0f);
}

void KdSoundTestBgm::DrawBegin() {
    const int32_t status = BmSound::GetBgmStatus();
    line(0, false, "-- BGM TEST --");
    line(1, false, "  BGM ID = %08d", kMusicList[listIndex]);
    // Music has its own wording: 1 means loading, and an error status would read as STOP.
    line(2, false, "%s", status == 1 ? "  LOADING..." : status == 2 ? "  PLAYING" : "  STOP");
    // This is the id the sound layer holds, which can differ from the one selected above; it is -1
    // when there is no music.
    line(3, false, "  Current BGM = %08d", BmSound::GetBgmId());
    line(4, false, "  Volume = %1.3f", double(volume));
}
