/*
 * Plays movies by decoding pictures ahead on one thread per handle and handing them out against
 * the display's vertical blank count. The caller's functions set request flags and wake that
 * thread, which stops, opens and decodes, then sleeps on an event flag. A frame buffer is filled
 * by the thread, taken by the caller once its picture is due, and released back, which wakes the
 * thread again. Playing starts when all buffers are full or the stream has ended, and sound is
 * pulled by the audio sink from the samples queued in the handle.
 */
#include "platform/kit/KitMovie.h"

#include <algorithm>
#include <memory>

#include "platform/base/HostAllocator.h"
#include "platform/base/Log.h"
#include "platform/kernel/Kernel.h"
#include "platform/kit/AdxFile.h"
#include "platform/kit/KitAudioSink.h"
#include "platform/kit/MediaLibs.h"
#include "platform/kit/MovieDecoder.h"

namespace {

constexpr int kThreadPriority = 0x30;
constexpr int kThreadStack = 0x10000;
constexpr SceUInt kWake = 1;
constexpr size_t kAlign = 64;
// Sound still queued this long after the last picture is dropped rather than waited for.
constexpr uint64_t kSoundGraceVblanks = 60;

class FileSource : public kit::MovieSource {
  public:
    HOST_ALLOCATED
    bool open(const char* path) { return reader_.open(path); }
    // A negative size from the reader becomes 0 instead of a huge unsigned number.
    uint64_t size() const override { return uint64_t(std::max<int64_t>(reader_.size(), 0)); }
    bool readAt(uint64_t offset, void* dst, size_t n) override {
        return reader_.readAt(offset, dst, n);
    }

  private:
    host::KitFileReader reader_;
};

// Free buffers may be written by the decoder, Ready ones hold a picture waiting for its time, and
// Out ones belong to the caller until mvk_ReleaseFrame.
enum class SlotState { Free, Ready, Out };
struct Slot {
    uint8_t* pixels = nullptr;
    SlotState state = SlotState::Free;
    int32_t number = 0;
};

// Four bytes a pixel, rounded up so that each following buffer is aligned too: 10 by 3 pixels are
// 120 bytes and take 128.
size_t frameBytes(const MvkCreateRecord& r) {
    return (size_t(r.width) * 4 * size_t(r.height) + kAlign - 1) / kAlign * kAlign;
}

// These limits also keep the sizes small: eight buffers of 512 by 512 are 8388608 bytes, well
// inside int32_t.
bool validRecord(const MvkCreateRecord* r) {
    return r != nullptr && r->width >= 1 && r->width <= 512 && r->height >= 1 && r->height <= 512 &&
           r->frameBuffers >= 1 && r->frameBuffers <= 8;
}

}  // namespace

struct MvkObj {
    HOST_ALLOCATED
    int32_t id = 0;
    MvkCreateRecord record{};
    host::HostVector<Slot> slots;
    // Written by the caller's functions as well as by the movie thread.
    int32_t status = MVK_STAT_STOP;

    // Requests of the caller, carried out on the kit's thread.
    bool startPending = false, stopPending = false, quit = false;
    host::HostString path;

    SceUID thread = -1, event = -1;
    std::unique_ptr<FileSource> source;
    kit::MovieDecoder decoder;
    kit::ResidentBeside resident;  // the frame buffers' pages
    bool eof = false;
    // Also the number the next decoded picture gets; `handed` likewise is the number of the next
    // frame to pass on.
    int32_t decoded = 0;
    int32_t handed = 0;        // frames passed: handed out or skipped
    int32_t skipped = 0;       // frames dropped because the next one was due too
    uint64_t startVblank = 0;  // the vertical blank frame 0 is due at
    uint32_t frameTicks = 3003;

    host::HostVector<int16_t> pcm;
    // Index of the next sample to play, counted in single samples and not in frames of all
    // channels.
    size_t pcmAt = 0;
    int channels = 0;
    int sinkId = 0;
    bool soundTroubleTold = false;

    // Frames keep the movie's rate against the display's 60000/1001 vertical blanks a second.
    uint64_t dueVblank(int32_t n) const {
        return startVblank + uint64_t(n) * frameTicks * 2 / 3003;
    }
    // One frame of 3003 ticks gives 300300 / 9 = 33366 microseconds.
    uint64_t timeUs(int32_t n) const {
        return uint64_t(n) * frameTicks * 100 / 9;  // 90 kHz ticks to microseconds
    }
    bool requestsPending() const { return startPending || stopPending || quit; }
};

namespace {

struct KitMovieState {
    bool initialised = false;
    MvkInitRecord init{};
    int32_t nextId = 1;
    host::HostVector<std::unique_ptr<MvkObj>> handles;
};

KitMovieState& state() {
    static KitMovieState s;
    return s;
}

// Looks a handle up by id, so the movie thread and the sound callback get null, not a dangling
// pointer, once the handle is gone.
MvkObj* find(int32_t id) {
    for (auto& h : state().handles) {
        if (h->id == id)
            return h.get();
    }
    return nullptr;
}

// Compares addresses only, so null and destroyed handles are refused without being read.
bool valid(MVK h) {
    for (auto& p : state().handles) {
        if (p.get() == h)
            return true;
    }
    return false;
}

void closeSink(MvkObj& h) {
    if (h.sinkId > 0)
        host::kitAudioSink().close(h.sinkId);
    h.sinkId = 0;
}

// Puts the handle back to its empty state but leaves status, path and pending requests to the
// caller. The sink is closed before the samples it pulls are cleared, and the decoder before the
// source it was opened on.
void teardown(MvkObj& h) {
    closeSink(h);
    h.decoder.close();
    h.source.reset();
    h.pcm.clear();
    h.pcmAt = 0;
    h.eof = false;
    h.soundTroubleTold = false;
    h.decoded = h.handed = h.skipped = 0;
    for (Slot& s : h.slots)
        s.state = SlotState::Free;
}

void fail(MvkObj& h, const std::string& why) {
    host::log(host::LogLevel::Warning, "movie: %s: %s", h.path.c_str(), why.c_str());
    teardown(h);
    h.status = MVK_STAT_ERROR;
}

// Leaves the status at PREP on success; fail() sets ERROR, after which fill() does nothing.
void openMovie(MvkObj& h) {
    teardown(h);
    h.status = MVK_STAT_PREP;
    // The frame buffers' pages are made resident beside the game while the movie opens, rather
    // than page by page at the first pictures' writes.
    if (!h.slots.empty())
        h.resident.start(h.slots.front().pixels, frameBytes(h.record) * h.slots.size());
    h.source = std::make_unique<FileSource>();
    if (!h.source->open(h.path.c_str())) {
        fail(h, "cannot open the file");
        return;
    }
    std::string why;
    if (!h.decoder.open(*h.source, why)) {
        fail(h, why);
        return;
    }
    h.frameTicks = h.decoder.frameTicks();
    // Zero channels make the sound callback return nothing, which also keeps it from dividing by
    // zero.
    h.channels = h.decoder.hasSound() ? h.decoder.channels() : 0;
    const kit::PsmfInfo& info = h.decoder.info();
    if (h.record.sound != 0 && info.audioIndex >= 0 && !h.decoder.hasSound()) {
        host::log(host::LogLevel::Warning,
                  "movie: %s: its %s sound cannot be decoded (%s); playing the pictures without it",
                  h.path.c_str(), info.streams[info.audioIndex].atrac() ? "ATRAC3plus" : "LPCM",
                  h.decoder.soundTrouble().c_str());
        h.soundTroubleTold = true;
    }
}

// Damage found in the sound while playing is told once a movie.
void tellSoundTrouble(MvkObj& h) {
    if (h.soundTroubleTold || h.record.sound == 0 || !h.decoder.isOpen() ||
        h.decoder.soundTrouble().empty())
        return;
    host::log(host::LogLevel::Warning, "movie: %s: sound: %s", h.path.c_str(),
              h.decoder.soundTrouble().c_str());
    h.soundTroubleTold = true;
}

void startPlaying(MvkObj& h) {
    h.status = MVK_STAT_PLAYING;
    // Frame 0 is due at the next blank; the later due times all count from this value.
    h.startVblank = host::vblankCount() + 1;
    if (h.record.sound == 0 || !h.decoder.hasSound()) {
        // Sound decoded during preparation will not be heard, so it is dropped.
        h.pcm.clear();
        return;
    }
    // The callback captures the id and looks the handle up at each pull instead of holding a
    // pointer to it.
    const int32_t id = h.id;
    h.sinkId = host::kitAudioSink().open(
        h.decoder.sampleRate(), h.channels, [id](int16_t* out, size_t frames) -> size_t {
            MvkObj* m = find(id);
            if (m == nullptr || m->channels == 0)
                return 0;
            // Converts samples to frames: with 2 channels, 4000 samples queued and 1000 played,
            // 1500 frames are left.
            const size_t have = (m->pcm.size() - m->pcmAt) / size_t(m->channels);
            const size_t n = std::min(have, frames);
            std::copy_n(m->pcm.data() + m->pcmAt, n * size_t(m->channels), out);
            m->pcmAt += n * size_t(m->channels);
            return n;
        });
    // A refused stream is not fatal: the pictures play on and fill() discards the sound.
    if (h.sinkId <= 0) {
        host::log(host::LogLevel::Warning, "movie: %s: the mixer refused the sound",
                  h.path.c_str());
        h.pcm.clear();
    }
}

// Decodes into the free frame buffers until they are full, the movie ends or a request comes.
void fill(MvkObj& h) {
    // The requests are tested again before each picture, so a stop or restart does not wait for
    // the remaining buffers.
    while ((h.status == MVK_STAT_PREP || h.status == MVK_STAT_PLAYING) && !h.eof &&
           !h.requestsPending()) {
        auto slot = std::find_if(h.slots.begin(), h.slots.end(),
                                 [](const Slot& s) { return s.state == SlotState::Free; });
        if (slot == h.slots.end())
            break;
        std::string why;
        // The picture is written on a host thread while it waits for its time (mvk_GetFrame).
        const auto got = h.decoder.next(slot->pixels, h.record.width, h.record.height,
                                        h.record.width * 4, h.pcm, why, true);
        if (got == kit::MovieDecoder::Next::Picture) {
            slot->state = SlotState::Ready;
            slot->number = h.decoded++;
        } else if (got == kit::MovieDecoder::Next::End || h.decoded > 0) {
            // An error after at least one picture counts as the end, so that what was decoded
            // still plays. Only an error before the first picture fails the movie.
            if (got == kit::MovieDecoder::Next::Error)
                host::log(host::LogLevel::Warning, "movie: %s: ends early after frame %d: %s",
                          h.path.c_str(), h.decoded, why.c_str());
            h.eof = true;
        } else {
            fail(h, why);
            return;
        }
        tellSoundTrouble(h);
        // Without a listener the queue would grow for the whole length of the movie.
        if (h.status == MVK_STAT_PLAYING && h.sinkId <= 0) {  // no one to hear it
            h.pcm.clear();
            h.pcmAt = 0;
        } else if (h.pcmAt > (1u << 16)) {  // drop the sound already played
            // Erasing from the front moves the rest of the queue, so it is done only after more
            // than 65536 samples have been played.
            h.pcm.erase(h.pcm.begin(), h.pcm.begin() + ptrdiff_t(h.pcmAt));
            h.pcmAt = 0;
        }
    }
    // Preparation ends here once every buffer holds a picture, or earlier if the movie is shorter
    // than that. A pending request keeps playing from starting.
    if (h.status == MVK_STAT_PREP && !h.requestsPending()) {
        const bool full = std::none_of(h.slots.begin(), h.slots.end(),
                                       [](const Slot& s) { return s.state == SlotState::Free; });
        if (h.eof && h.decoded == 0)
            fail(h, "no picture in the stream");
        else if (h.eof || full)
            startPlaying(h);
    }
}

// One round of the kit's thread: the caller's requests first, then decoding.
void serve(MvkObj& h) {
    // Stop comes before start because a restart sets both flags: the old movie is torn down, then
    // the new one opened.
    if (h.stopPending) {
        h.stopPending = false;
        teardown(h);
        h.status = MVK_STAT_STOP;
    }
    if (h.startPending) {
        h.startPending = false;
        openMovie(h);
    }
    fill(h);
}

int movieThread(SceSize, void* argp) {
    const int32_t id = *static_cast<const int32_t*>(argp);
    for (;;) {
        MvkObj* h = find(id);
        if (h == nullptr || h->quit)
            return 0;
        serve(*h);
        // Looked up again because the handle may have been given up while serve() was working.
        h = find(id);
        if (h == nullptr || h->quit)
            return 0;
        // A request that arrived during the round is carried out at once instead of after a wait.
        if (h->requestsPending())
            continue;
        SceUInt bits = 0;
        // The bit stays set if wake() came while this thread was busy, so no wake is lost; waiting
        // clears it. A failing wait ends the thread.
        if (sceKernelWaitEventFlag(h->event, kWake, PSP_EVENT_WAITOR | PSP_EVENT_WAITCLEAR, &bits,
                                   nullptr) < 0)
            return 0;
    }
}

void wake(MvkObj& h) {
    if (h.event >= 0)
        sceKernelSetEventFlag(h.event, kWake);
}

// Also cleans up a handle whose thread or event flag could not be created, hence the tests of both
// ids.
void destroy(MvkObj& h) {
    // Set before the wake, so the thread sees it and returns. Event flag and decoder are let go
    // only after the thread has ended, since it uses both.
    h.quit = true;
    if (h.thread >= 0) {
        if (host::onGuestThread()) {
            wake(h);
            sceKernelWaitThreadEnd(h.thread, nullptr);
            sceKernelDeleteThread(h.thread);
        } else {
            // Outside a guest thread the movie thread is terminated outright instead of being
            // woken and waited for.
            sceKernelTerminateDeleteThread(h.thread);
        }
    }
    if (h.event >= 0)
        sceKernelDeleteEventFlag(h.event);
    teardown(h);
}

}  // namespace

int32_t mvk_Init(const MvkInitRecord* record) {
    if (record == nullptr || record->frameInterval < 1 || record->frameInterval > 4)
        return MVK_ERR_PARAM;
    state().init = *record;
    state().initialised = true;
    kit::preloadMediaLibs();  // the decoders' libraries load meanwhile
    return MVK_OK;
}

void mvk_Finish() {
    KitMovieState& s = state();
    // Each mvk_Destroy removes its handle from the list, which is what ends this loop.
    while (!s.handles.empty())
        mvk_Destroy(s.handles.back().get());
    s.initialised = false;
}

int32_t mvk_CalcWorkSize(const MvkCreateRecord* record) {
    if (!validRecord(record))
        return MVK_ERR_PARAM;
    // The extra 64 bytes leave room to align the start of the area: two buffers of 480 by 272 need
    // 2 * 522240 + 64 = 1044544.
    return int32_t(frameBytes(*record) * size_t(record->frameBuffers) + kAlign);
}

MVK mvk_Create(const MvkCreateRecord* record) {
    KitMovieState& s = state();
    // The record is validated before its size is worked out, because mvk_CalcWorkSize answers a
    // bad record with an error code and not with a size.
    if (!s.initialised || !validRecord(record) || !record->work ||
        record->workSize < mvk_CalcWorkSize(record) ||
        !guest::isValid(record->work.address(), uint32_t(record->workSize)))
        return nullptr;
    auto h = std::make_unique<MvkObj>();
    h->id = s.nextId++;
    h->record = *record;
    auto base = reinterpret_cast<uintptr_t>(record->work.get());
    // Moves up to the next multiple of 64, at most 63 bytes: 0x1010 becomes 0x1040.
    base = (base + kAlign - 1) / kAlign * kAlign;
    h->slots.resize(size_t(record->frameBuffers));
    for (size_t i = 0; i < h->slots.size(); ++i)
        h->slots[i].pixels = reinterpret_cast<uint8_t*>(base + i * frameBytes(*record));
    h->event = sceKernelCreateEventFlag("SofdecEvent", 0, 0, nullptr);
    h->thread = sceKernelCreateThread("SofdecThread", movieThread, kThreadPriority, kThreadStack,
                                      PSP_THREAD_ATTR_USER, nullptr);
    if (h->event < 0 || h->thread < 0) {
        destroy(*h);
        return nullptr;
    }
    if (sceKernelStartThread(h->thread, sizeof h->id, &h->id) < 0) {
        destroy(*h);
        return nullptr;
    }
    s.handles.push_back(std::move(h));
    return s.handles.back().get();
}

void mvk_Destroy(MVK h) {
    if (!valid(h))
        return;
    // The thread is ended and the resources released first; only then is the object itself freed.
    destroy(*h);
    std::erase_if(state().handles, [&](const auto& p) { return p.get() == h; });
}

int32_t mvk_StartFname(MVK h, const char* path) {
    if (!valid(h) || path == nullptr || *path == '\0')
        return MVK_ERR_PARAM;
    h->path = path;
    // Any state but STOP has something to tear down first, and so does a movie that ended or
    // failed.
    h->stopPending = h->status != MVK_STAT_STOP;
    h->startPending = true;
    // Set here and not only by the thread, so a caller polling right after the start does not see
    // the old movie's state.
    h->status = MVK_STAT_PREP;
    wake(*h);
    return MVK_OK;
}

int32_t mvk_Stop(MVK h) {
    if (!valid(h))
        return MVK_ERR_PARAM;
    // Cancels a start that has not been carried out yet. The status turns to STOP only when the
    // thread serves the request; until then mvk_GetFrame gives out nothing.
    h->startPending = false;
    h->stopPending = true;
    wake(*h);
    return MVK_OK;
}

int32_t mvk_GetStat(MVK h) {
    if (!valid(h))
        return MVK_ERR_PARAM;
    // The change from PLAYING to PLAYEND happens only in this call, so the caller has to poll. All
    // decoded frames must have been passed and none may still be out.
    if (h->status == MVK_STAT_PLAYING && h->eof && h->handed == h->decoded &&
        std::none_of(h->slots.begin(), h->slots.end(),
                     [](const Slot& s) { return s.state == SlotState::Out; })) {
        // The time a frame after the last one would be due, so the last picture keeps its full
        // duration.
        const uint64_t end = h->dueVblank(h->decoded);
        const bool soundLeft = h->sinkId > 0 && h->pcmAt < h->pcm.size();
        const uint64_t now = host::vblankCount();
        if (now >= end && (!soundLeft || now >= end + kSoundGraceVblanks)) {
            closeSink(*h);
            h->status = MVK_STAT_PLAYEND;
        }
    }
    return h->status;
}

int32_t mvk_GetFrame(MVK h, MvkFrame* frame) {
    if (!valid(h) || frame == nullptr || h->status != MVK_STAT_PLAYING || h->stopPending)
        return 0;
    // Frames are found by number, because released buffers are refilled in whatever order they
    // come free.
    auto ready = [&](int32_t n) {
        return std::find_if(h->slots.begin(), h->slots.end(), [&](const Slot& s) {
            return s.state == SlotState::Ready && s.number == n;
        });
    };
    const uint64_t now = host::vblankCount();
    auto slot = ready(h->handed);
    if (slot == h->slots.end() || now < h->dueVblank(h->handed))
        return 0;
    // A caller that polls slower than the movie's rate keeps its time: a frame whose successor
    // is decoded and due as well is dropped.
    for (auto next = ready(h->handed + 1);
         next != h->slots.end() && now >= h->dueVblank(h->handed + 1);
         next = ready(h->handed + 1)) {
        // With 3003 ticks and a start at blank 100, frame 5 is due at 110, frame 6 at 112 and
        // frame 7 at 114. A poll at 113 drops frame 5 and gives out frame 6.
        slot->state = SlotState::Free;
        ++h->handed;
        ++h->skipped;
        slot = next;
        wake(*h);
    }
    // Comes before the pixels are passed on, since a host thread may still be writing them.
    h->decoder.written(slot->pixels);
    slot->state = SlotState::Out;
    frame->pixels = slot->pixels;
    frame->width = h->record.width;
    frame->height = h->record.height;
    frame->pitch = h->record.width * 4;
    frame->number = slot->number;
    frame->timeUs = h->timeUs(slot->number);
    ++h->handed;
    return 1;
}

int32_t mvk_ReleaseFrame(MVK h, const MvkFrame* frame) {
    if (!valid(h) || frame == nullptr)
        return MVK_ERR_PARAM;
    for (Slot& s : h->slots) {
        // Matches by pixel address and only among the buffers that are out, so a second release of
        // the same frame returns an error.
        if (s.state == SlotState::Out && s.pixels == frame->pixels) {
            s.state = SlotState::Free;
            wake(*h);
            return MVK_OK;
        }
    }
    return MVK_ERR_PARAM;
}

int32_t mvk_GetFrameCount(MVK h) {
    // Counts the frames the caller really received; dropped ones are taken off.
    return valid(h) ? h->handed - h->skipped : MVK_ERR_PARAM;
}
