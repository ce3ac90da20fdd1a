/*
 * Maps device names to roots, builds paths below them and runs queued file requests a step at a
 * time. One server, held in g_pYqFsServer, links the assigned devices and the file objects, so it
 * must be created before either. A YqFile handle gets its object from a device; its calls only
 * queue a request, while the Sync forms also drive it to the end. YqFsUpdate advances busy devices
 * and then the files. Within a file, Update takes a request from the queue, and a composite
 * request pushes its open, size, seek, read or write steps one after another.
 */
#include "tarn/yq/YqFile.h"

#include <cctype>
#include <cstring>
#include <new>

#include "tarn/yq/YqFsDevice.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqSystem.h"
#include "tarn/yq/YqTag.h"

namespace {

// The server is built in this static block with placement new, so it takes no heap memory and must
// not be deleted.
alignas(YqFsServer) unsigned char g_serverStorage[sizeof(YqFsServer)];

bool isSep(char c) {
    return c == '/' || c == '\\';
}

// A path from data must stay below its device root: no ".." segment, no device prefix.
bool leavesRoot(const char* path) {
    if (!path)
        return false;
    // A colon is refused anywhere in the path, not just near its start.
    if (std::strchr(path, ':'))
        return true;
    const char* seg = path;
    for (const char* p = path;; ++p) {
        if (*p == 0 || isSep(*p)) {
            // The length test limits this to a whole segment: "a/../b" is refused, "a/..b" is not.
            if (p - seg == 2 && seg[0] == '.' && seg[1] == '.')
                return true;
            if (*p == 0)
                return false;
            seg = p + 1;
        }
    }
}

}  // namespace

// ---- Device names and paths ----

int YqFsParseDeviceName(const char* text, char* out) {
    if (!text)
        return -1;
    // The '+' must come within the first kYqFsMaxDeviceName + 1 characters, so `out` needs that
    // many bytes. "abc+dir" writes "ABC" and returns 3; without a '+', or with nothing before it,
    // the result is -1 and `out` is untouched.
    for (int i = 0; i <= kYqFsMaxDeviceName && text[i]; ++i) {
        if (text[i] == '+') {
            if (i == 0)
                return -1;
            for (int k = 0; k < i; ++k)
                out[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[k])));
            out[i] = 0;
            return i;
        }
    }
    return -1;
}

YqFsDevice* YqFsFindDevice(const char* deviceText) {
    if (!g_pYqFsServer)
        return nullptr;
    char name[kYqFsMaxDeviceName + 1];
    if (YqFsParseDeviceName(deviceText, name) < 0)
        return nullptr;
    // What follows the '+' plays no part in the lookup, and the name compared is the upper-case
    // form.
    for (YqFsDevice* d = g_pYqFsServer->FirstDevice(); d; d = d->Next())
        if (std::strcmp(d->Name(), name) == 0)
            return d;
    return nullptr;
}

// Gives -1 without a server but 0 for a name that is not assigned.
int32_t YqFsGetDeviceType(const char* deviceText) {
    if (!g_pYqFsServer)
        return -1;
    YqFsDevice* d = YqFsFindDevice(deviceText);
    if (!d) {
        YqPrintError("YQFS: assign not found.");
        return 0;
    }
    return d->Type();
}

uint32_t YqFsGetDeviceFlags(const char* deviceText) {
    YqFsDevice* d = YqFsFindDevice(deviceText);
    if (!d) {
        YqPrintError("YQFS: assign not found.");
        return 0;
    }
    return d->Flags();
}

// Gives an upper bound for what YqFsBuildPath writes, terminator included; the file object
// allocates by it. The two must change together.
int32_t YqFsPathLength(const char* deviceText, const char* path) {
    if (!g_pYqFsServer) {
        YqPrintError("YQFS: server does not exist.");
        return 0;
    }
    if (!deviceText || !path)
        return 0;
    int32_t lt = static_cast<int32_t>(std::strlen(deviceText));
    int32_t lp = static_cast<int32_t>(std::strlen(path));
    YqFsDevice* d = YqFsFindDevice(deviceText);
    if (!d)
        return lt + lp + 3;
    int32_t lr = static_cast<int32_t>(std::strlen(d->Root()));
    if (d->Flags() & kYqFsRofs)
        return lr + lp + 3 + static_cast<int32_t>(std::strlen(d->Name()));
    // The 3 covers two inserted separators and the terminator. For "ab+dir", root "r" and path "f"
    // this is 6 - 2 + 1 + 1 + 3 = 9, enough for "r/dir/f" and its terminator.
    return lt - static_cast<int32_t>(std::strlen(d->Name())) + lp + lr + 3;
}

int YqFsBuildPath(char* buffer, int32_t capacity, const char* deviceText, const char* path) {
    if (!g_pYqFsServer) {
        YqPrintError("YQFS: server does not exist.");
        return 0;
    }
    if (!buffer || capacity <= 0 || !deviceText || !path)
        return 0;
    if (leavesRoot(path)) {
        YqPrintError("YQFS: path leaves its device root: %s", path);
        return 0;
    }
    YqFsDevice* d = YqFsFindDevice(deviceText);
    const char* plus = std::strchr(deviceText, '+');
    // With a device, the text after '+' is a directory below its root; without one, the whole
    // device text serves as the path prefix.
    const char* rest = d && plus ? plus + 1 : deviceText;
    if (d && leavesRoot(rest)) {
        YqPrintError("YQFS: path leaves its device root: %s", rest);
        return 0;
    }
    // Assembled in a work buffer, checked against the capacity at the end.
    size_t need = std::strlen(deviceText) + std::strlen(path) + (d ? std::strlen(d->Root()) : 0) +
                  (d ? std::strlen(d->Name()) : 0) + 8;
    auto* work = static_cast<char*>(YqAlloc(static_cast<uint32_t>(need), YQ_CALLER()));
    if (!work)
        return 0;
    size_t n = 0;
    // Start of the part that kYqFsUpperCase changes. The root or device name before it keeps its
    // case; the packed form leaves this at 0, so its whole path is converted.
    size_t upperFrom = 0;
    uint32_t flags = d ? d->Flags() : kYqFsHost;
    auto put = [&](char c) { work[n++] = c; };
    // This form is NAME:path, and the packed one is the bare path. Neither uses the root or the
    // text after '+'.
    if (d && (flags & kYqFsRofs)) {
        for (const char* s = d->Name(); *s; ++s)
            put(*s);
        upperFrom = n;
        put(':');
        for (const char* s = path; *s; ++s)
            put(*s);
    } else if (d && (flags & kYqFsPacked)) {
        for (const char* s = path; *s; ++s)
            put(*s);
    } else {
        const char* root = d ? d->Root() : "";
        for (const char* s = root; *s; ++s)
            put(*s);
        upperFrom = n;
        bool slashRule =
            !d || (flags & kYqFsHost) || ((flags & (kYqFsDisc | kYqFsRofs)) && root[0] != 0);
        const char* r = rest;
        if (d) {
            if (slashRule) {
                if (!isSep(*r))
                    put('/');
            } else {
                // Without the slash rule, the text up to the first separator is dropped: "dir/sub"
                // adds "/sub" to the root.
                while (*r && !isSep(*r))
                    ++r;
            }
        }
        for (; *r; ++r)
            put(*r == '\\' ? '/' : *r);
        // Puts one separator before the path unless there is one already; a prefix without a
        // device may also end in ':'. Testing n first keeps work[n - 1] from reading before the
        // buffer.
        if (n == 0 || (work[n - 1] != '/' && !(!d && work[n - 1] == ':')))
            put('/');
        for (const char* s = path; *s; ++s)
            put(*s);
    }
    work[n] = 0;
    if (flags & kYqFsUpperCase)
        for (size_t i = upperFrom; i < n; ++i)
            work[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(work[i])));
    // Clean-up: doubled separators and single dots between separators.
    size_t o = 0;
    // Compacts in place, which works because o does not run ahead of i: "a//b/./c" becomes
    // "a/b/c".
    for (size_t i = 0; i < n; ++i) {
        char c = work[i];
        if (c == '/' && o > 0 && work[o - 1] == '/')
            continue;
        if (c == '.' && o > 0 && work[o - 1] == '/' && (work[i + 1] == '/' || work[i + 1] == 0) &&
            i + 1 < n) {
            ++i;  // drop "./"
            continue;
        }
        work[o++] = c;
    }
    work[o] = 0;
    // The extra 1 is the terminator. When the result does not fit, the caller's buffer is left as
    // it was.
    int ok = static_cast<int32_t>(o) + 1 <= capacity;
    if (ok)
        std::memcpy(buffer, work, o + 1);
    YqFree(work, YQ_CALLER());
    return ok;
}

// ---- Server ----

YqFsServer::YqFsServer() : tag_(YqMakeTag("FLSV")) {}

YqFsServer::~YqFsServer() {
    while (devices_) {
        YqFsDevice* d = devices_;
        devices_ = d->next_;
        d->Release();
        delete d;
    }
    // File objects may outlive the server. With server_ null their destructor leaves the list
    // alone and queue() refuses new requests.
    for (YqFileObject* f = files_; f; f = f->next_)
        f->server_ = nullptr;
    files_ = nullptr;
    YqWriteTag(&tag_, kYqTagDead);
}

int YqFsServer::CloseOneIdleFile(const YqFileObject* except) {
    for (YqFileObject* f = files_; f; f = f->next_) {
        // Passes over the caller's own file, busy files and those not open; the first one that
        // closes ends the search.
        if (f == except || f->IsBusy() || !f->IsOpened())
            continue;
        if (f->CloseIdle())
            return 1;
    }
    return 0;
}

int YqFsCreateServer() {
    if (g_pYqFsServer) {
        YqPrintError("YQFS: server already exists.");
        return 0;
    }
    g_pYqFsServer = new (g_serverStorage) YqFsServer();
    return 1;
}

int YqFsDestroyServer() {
    if (!g_pYqFsServer) {
        YqPrintError("YQFS: server does not exist.");
        return 0;
    }
    // The destructor is called directly because the storage is static. Clearing the pointer
    // afterwards lets a server be created again.
    g_pYqFsServer->~YqFsServer();
    g_pYqFsServer = nullptr;
    return 1;
}

int YqFsUpdate() {
    YqFsServer* s = g_pYqFsServer;
    if (!s) {
        YqPrintError("YQFS: server does not exist.");
        return 0;
    }
    for (YqFsDevice* d = s->devices_; d; d = d->next_)
        if (d->status_ & kYqFsBusy)
            d->Update();
    for (YqFileObject* f = s->files_; f;) {
        // Read before the update, so the walk does not depend on f still being linked afterwards.
        YqFileObject* next = f->next_;
        f->Update();
        f = next;
    }
    return 1;
}

namespace {
// Cleared at the start of YqFsAssign and set when Bind fails; the other refusals leave it null.
const char* g_assignFailure = nullptr;
}  // namespace

const char* YqFsLastAssignFailure() {
    return g_assignFailure;
}

int YqFsAssign(const char* deviceText, int32_t type, const char* root, uint32_t flags) {
    g_assignFailure = nullptr;
    YqFsServer* s = g_pYqFsServer;
    if (!s) {
        YqPrintError("YQFS: server does not exist.");
        return 0;
    }
    if (type == 1 || type == 6) {
        YqPrintError("YQFS: *** Illegal device access. (TRC) ***");
        return 0;
    }
    if (YqFsFindDevice(deviceText)) {
        YqPrintError("YQFS: Assign: already exists.");
        return 0;
    }
    auto* d = new YqFsDevice();
    if (!d) {
        YqPrintError("YQFS: device: %s", "assign allocation error.");
        return 0;
    }
    // A device needs one of these kind flags, and without any it becomes a host device. This is
    // settled before Bind sees the flags.
    if (!(flags & (kYqFsHost | kYqFsDisc | kYqFsRofs | kYqFsFirstPrefix | kYqFsPacked)))
        flags |= kYqFsHost;
    d->server_ = s;
    if (!d->Bind(deviceText, type, root, flags)) {
        g_assignFailure = d->Failure();
        d->Release();
        delete d;
        return 0;
    }
    // Linked in after Bind has succeeded, so lookups do not find a half-built device.
    d->next_ = s->devices_;
    s->devices_ = d;
    YqPrintError("YQFS: assigned: %s as %s", d->Name(), d->Root());
    return 1;
}

int YqFsUnassign(const char* deviceText) {
    YqFsServer* s = g_pYqFsServer;
    YqFsDevice* d = YqFsFindDevice(deviceText);
    if (!s || !d) {
        YqPrintError("YQFS: assign is not found.");
        return 0;
    }
    YqPrintError("YQFS: unassigned: %s as %s", d->Name(), d->Root());
    // Walking the links rather than the devices removes the head and a middle entry the same way.
    for (YqFsDevice** p = &s->devices_; *p; p = &(*p)->next_) {
        if (*p == d) {
            *p = d->next_;
            break;
        }
    }
    // Files keep no reference past their device.
    for (YqFileObject* f = s->files_; f; f = f->next_)
        if (f->device_ == d)
            f->device_ = nullptr;
    d->Release();
    delete d;
    return 1;
}

// ---- File objects ----

void* YqFileObject::operator new(size_t size) noexcept {
    // As this operator is noexcept, a null result makes the new expression yield null without
    // running the constructor.
    return YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void YqFileObject::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

YqFileObject::YqFileObject(const char* deviceText, const char* path) : tag_(YqMakeTag("FILE")) {
    creator_ = YQ_CALLER();
    server_ = g_pYqFsServer;
    if (!server_) {
        YqPrintError("File server does not exist.");
        state_ |= kYqFsError;
        return;
    }
    int32_t length = YqFsPathLength(deviceText, path);
    if (length > 0)
        path_ = static_cast<char*>(YqAlloc(static_cast<uint32_t>(length), YQ_CALLER()));
    if (!path_ || !YqFsBuildPath(path_, length, deviceText, path)) {
        if (path_)
            YqFree(path_, YQ_CALLER());
        path_ = nullptr;
        state_ |= kYqFsError;
        // The object is not in the server's list yet, so the destructor must not try to unlink it.
        server_ = nullptr;
        return;
    }
    device_ = YqFsFindDevice(deviceText);
    deviceType_ = device_ ? device_->Type() : 0;
    // Added at the front; the back link lets the destructor unlink the object without a search.
    next_ = server_->files_;
    if (next_)
        next_->prev_ = this;
    server_->files_ = this;
    // 1 means ready for a request, 2 that one is running. It is set last, after the failure exits
    // above.
    runState_ = 1;
}

YqFileObject::~YqFileObject() {
    if (server_ && server_ == g_pYqFsServer) {
        (prev_ ? prev_->next_ : server_->files_) = next_;
        if (next_)
            next_->prev_ = prev_;
    }
    freeQueue();
    if (path_)
        YqFree(path_, YQ_CALLER());
    // The object owns the loaded buffer and must return it to the heap it came from, so a pointer
    // to it ends with the object or with the next load.
    if (loaded_) {
        if (loadedHeap_)
            loadedHeap_->Free(loaded_, YQ_CALLER());
        else
            YqFree(loaded_, YQ_CALLER());
    }
    YqWriteTag(&tag_, kYqTagDead);
}

// Frees waiting requests. The running one was copied into current_ and has no node any more.
void YqFileObject::freeQueue() {
    while (queueHead_) {
        Request* r = queueHead_;
        queueHead_ = r->next;
        YqFree(r, YQ_CALLER());
    }
    queueTail_ = nullptr;
}

// Runs the close step directly instead of queueing it, which is why a busy file is refused.
int YqFileObject::CloseIdle() {
    if (IsBusy() || !opened_)
        return 0;
    return Step(kYqOpClose);
}

// Returns 1 so that a step can end with `return Fail(...)`; Update looks at the error bit before
// it looks at that result. Waiting requests are dropped as well.
int YqFileObject::Fail(int32_t code) {
    state_ |= kYqFsError;
    error_ = code;
    freeQueue();
    depth_ = 0;
    return 1;
}

// Suspends the running request and makes a sub-step current; one level is all there is room for.
// The caller must set stepCounter_ to its next step first, since that value is saved here and
// restored when the sub-step ends. The 0 returned means "not done", and pushed_ tells Update to
// carry on at once.
int YqFileObject::Push(int32_t op, YqHeap* heap, void* buffer, int32_t position, int32_t size) {
    if (depth_ >= 1)
        return Fail(kYqFileErrNoRoom);
    saved_ = current_;
    savedStep_ = stepCounter_;
    depth_ = 1;
    stepCounter_ = 0;
    current_ = {op, heap, buffer, position, size};
    pushed_ = true;
    return 0;
}

int YqFileObject::queue(int32_t op, YqHeap* heap, void* buffer, int32_t position, int32_t size) {
    if (!server_ || runState_ == 0)
        return 0;
    state_ |= kYqFsBusy;
    // A new request clears the error of an earlier one, so check for failure before queueing
    // again.
    state_ &= ~kYqFsError;
    auto* r = static_cast<Request*>(YqAlloc(sizeof(Request), YQ_CALLER()));
    if (!r) {
        YqPrintError("alloc fail.");
        // Busy is taken back just when nothing else is waiting or running.
        if (!queueHead_ && runState_ == 1)
            state_ &= ~kYqFsBusy;
        return 0;
    }
    r->data = {op, heap, buffer, position, size};
    r->next = nullptr;
    if (queueTail_)
        queueTail_->next = r;
    else
        queueHead_ = r;
    queueTail_ = r;
    return 1;
}

int YqFileObject::call(int32_t op) {
    // Tested first because the next line sorts by number: operations from kYqOpComposeOpen up are
    // composites, lower ones are single steps.
    if (op == kYqOpStreamRead)
        return streamStep();
    return op >= kYqOpComposeOpen ? composite(op) : Step(op);
}

int32_t YqFileRing::FreeSpace() const {
    // Equal indexes can mean full or empty, and the flag tells which.
    if (writeIndex == readIndex)
        return empty ? size : 0;
    // With size 8, write index 6 and read index 2 this gives 4. The second modulo is for the
    // negative difference, and size must not be 0.
    return ((readIndex - writeIndex) % size + size) % size;
}

void YqFileRing::Put(const uint8_t* data, int32_t n) {
    // Data beyond the free space is dropped without notice, so callers size their piece by
    // FreeSpace first.
    if (n > FreeSpace())
        n = FreeSpace();
    while (n > 0) {
        // Copies up to the end of the ring, then goes on at its start: size 8, write index 6 and 4
        // bytes make two copies of 2.
        int32_t chunk = size - writeIndex < n ? size - writeIndex : n;
        std::memcpy(base + writeIndex, data, static_cast<size_t>(chunk));
        data += chunk;
        n -= chunk;
        writeIndex += chunk;
        if (writeIndex >= size)
            writeIndex = 0;
        empty = 0;
    }
}

// One pass of a stream read: read a piece into the staging area, then copy it into the ring;
// the next pass runs at the next update.
int YqFileObject::streamStep() {
    auto* stream = static_cast<YqFileStream*>(current_.buffer);
    if (!stream || !stream->ring || stream->ring->size <= 0 || stream->largest <= 0)
        return Fail(kYqFileErrRead);
    if (stepCounter_ == 0) {
        if (stream->remaining <= 0)
            return 1;
        // The piece is the smallest of the free space, the largest allowed read and what remains.
        int32_t piece = stream->ring->FreeSpace();
        if (stream->largest < piece)
            piece = stream->largest;
        if (stream->remaining < piece)
            piece = stream->remaining;
        if (piece <= 0)
            return 0;  // the ring is full: wait for its reader
        stream->piece = piece;
        stepCounter_ = 1;
        // The read size comes from StreamReadSize and may differ from the piece; the staging area
        // must hold the former, while the ring receives the latter.
        return Push(kYqOpRead, nullptr, stream->Staging(), 0, StreamReadSize(piece));
    }
    stream->ring->Put(stream->Staging(), stream->piece);
    stream->remaining -= stream->piece;
    stepCounter_ = 0;
    return stream->remaining <= 0 ? 1 : 0;
}

int YqFileObject::StreamRead(YqFileStream* stream) {
    return queue(kYqOpStreamRead, nullptr, stream, 0, 0);
}

// Runs until a step has to wait, a request fails or the queue is empty, so one call may finish
// several requests.
void YqFileObject::Update() {
    for (;;) {
        if (runState_ == 1) {
            Request* r = queueHead_;
            if (!r)
                return;
            queueHead_ = r->next;
            // Without this, the next queue() would append to the node freed below.
            if (!queueHead_)
                queueTail_ = nullptr;
            current_ = r->data;
            YqFree(r, YQ_CALLER());
            state_ |= kYqFsBusy;
            depth_ = 0;
            stepCounter_ = 0;
            runState_ = 2;
        }
        if (runState_ != 2) {
            state_ |= kYqFsError;
            error_ = kYqFileErrState;
            return;
        }
        pushed_ = false;
        int done = call(current_.op);
        // Checked before `done`, because Fail also reports 1.
        if (state_ & kYqFsError) {
            // The running request ends at once; the queue is already gone.
            pushed_ = false;
            depth_ = 0;
            state_ &= ~kYqFsBusy;
            runState_ = 1;
            return;
        }
        // A pushed sub-step runs straight away; otherwise the step is waiting, and the next update
        // calls it again.
        if (!done) {
            if (pushed_)
                continue;
            return;
        }
        // A sub-step has ended: bring back the suspended request with its step number and call it
        // again.
        if (depth_ == 1) {
            current_ = saved_;
            stepCounter_ = savedStep_;
            depth_ = 0;
            continue;
        }
        // With more requests waiting the file stays busy, and the loop starts the next one in this
        // same call.
        if (!queueHead_)
            state_ &= ~kYqFsBusy;
        runState_ = 1;
    }
}

int YqFileObject::composite(int32_t op) {
    // This refers to current_, which Push replaces, so changes to the request have to be made
    // before a Push; they are then saved and restored with it.
    YqFileRequestData& r = current_;
    // A load uses the blocking steps even when it was queued through Load rather than LoadSync.
    const bool blocking = op == kYqOpComposeReadSync || op == kYqOpComposeLoad;
    const int32_t openOp = blocking ? kYqOpOpenSync : kYqOpOpen;
    const int32_t sizeOp = blocking ? kYqOpGetSizeSync : kYqOpGetSize;
    switch (op) {
        case kYqOpComposeOpen:
            if (stepCounter_ == 0) {
                stepCounter_ = 1;
                // An open file pushes nothing and falls through to the next step in the same call.
                if (!opened_)
                    return Push(kYqOpOpen, nullptr, nullptr, 0, 0);
            }
            if (stepCounter_ == 1) {
                stepCounter_ = 2;
                if (!sizeKnown_)
                    return Push(kYqOpGetSize, nullptr, nullptr, 0, 0);
            }
            return 1;
        case kYqOpComposeRead:
        case kYqOpComposeReadSync:
        case kYqOpComposeLoad: {
            if (stepCounter_ == 0) {
                stepCounter_ = 1;
                if (!opened_)
                    return Push(openOp, nullptr, nullptr, 0, 0);
            }
            if (stepCounter_ == 1) {
                stepCounter_ = 2;
                if (!sizeKnown_)
                    return Push(sizeOp, nullptr, nullptr, 0, 0);
            }
            if (stepCounter_ == 2) {
                // size_ is known by this step. An empty file fails here for any position, since 0
                // >= 0.
                if (r.position < 0 || r.position >= size_) {
                    YqPrintError("bad seek point.");
                    return Fail(kYqFileErrSeek);
                }
                // A size of 0 or less asks for everything from the position to the end.
                if (r.size <= 0)
                    r.size = size_ - r.position;
                if (r.size > size_ - r.position) {
                    const char* marker = op == kYqOpComposeRead       ? "@1"
                                         : op == kYqOpComposeReadSync ? "@3"
                                                                      : "@4";
                    YqPrintf("read request size is too large. limited to file-end.(%s:%d,%d,%d)\n",
                             marker, r.position, r.size, size_);
                    // Cut to the end of the file: size 100, position 90 and a request of 20 leave
                    // 10.
                    r.size = size_ - r.position;
                }
                if (op == kYqOpComposeLoad) {
                    if (loaded_) {
                        if (loadedHeap_)
                            loadedHeap_->Free(loaded_, YQ_CALLER());
                        else
                            YqFree(loaded_, YQ_CALLER());
                        loaded_ = nullptr;
                    }
                    // The buffer has room for the whole file even when a part is requested.
                    uint32_t whole = static_cast<uint32_t>(size_);
                    loaded_ =
                        r.heap ? r.heap->Alloc(whole, YQ_CALLER()) : YqAlloc(whole, YQ_CALLER());
                    // Remembered so that the buffer is later freed through the same heap.
                    loadedHeap_ = r.heap;
                    if (!loaded_) {
                        YqPrintError("File buffer alloc fail.");
                        return Fail(kYqFileErrBuffer);
                    }
                    r.buffer = loaded_;
                }
                stepCounter_ = 3;
                return Push(blocking ? kYqOpSeekSync : kYqOpSeek, nullptr, nullptr, r.position, 0);
            }
            if (stepCounter_ == 3) {
                stepCounter_ = 4;
                return Push(blocking ? kYqOpReadSync : kYqOpRead, r.heap, r.buffer, r.position,
                            r.size);
            }
            return 1;
        }
        case kYqOpComposeWrite:
            // Unlike the reads, a write pushes its open step whether or not the file is open, and
            // passes the size along.
            if (stepCounter_ == 0) {
                stepCounter_ = 1;
                return Push(kYqOpOpenWriteSync, nullptr, nullptr, 0, r.size);
            }
            if (stepCounter_ == 1) {
                stepCounter_ = 2;
                return Push(kYqOpSeekSync, nullptr, nullptr, r.position, 0);
            }
            if (stepCounter_ == 2) {
                stepCounter_ = 3;
                return Push(kYqOpWriteSync, nullptr, r.buffer, r.position, r.size);
            }
            return 1;
        default:
            return Fail(kYqFileErrState);
    }
}

// Drives just this object, without updating other files or the devices. Busy lasts until the queue
// is empty, so requests queued earlier are finished too.
int YqFileObject::runUntilDone() {
    while ((state_ & kYqFsBusy) && !(state_ & kYqFsError))
        Update();
    return (state_ & kYqFsError) ? 0 : 1;
}

int YqFileObject::Open() {
    return queue(kYqOpComposeOpen, nullptr, nullptr, 0, 0);
}

// The 1 returned means queued, not read. The buffer must stay valid until a later update has
// finished the request.
int YqFileObject::Read(void* buffer, int32_t position, int32_t size) {
    return queue(kYqOpComposeRead, nullptr, buffer, position, size);
}

int YqFileObject::ReadSync(void* buffer, int32_t position, int32_t size) {
    if (!queue(kYqOpComposeReadSync, nullptr, buffer, position, size))
        return 0;
    return runUntilDone();
}

int YqFileObject::Load(YqHeap* heap, int32_t position, int32_t size) {
    return queue(kYqOpComposeLoad, heap, nullptr, position, size);
}

int YqFileObject::LoadSync(YqHeap* heap, int32_t position, int32_t size) {
    if (!queue(kYqOpComposeLoad, heap, nullptr, position, size))
        return 0;
    return runUntilDone();
}

int YqFileObject::WriteSync(const void* buffer, int32_t position, int32_t size) {
    // The cast is needed because a request has one buffer pointer for both directions; this
    // operation uses it as the source of the write.
    if (!queue(kYqOpComposeWrite, nullptr, const_cast<void*>(buffer), position, size))
        return 0;
    return runUntilDone();
}

// ---- Handle ----

YqFile::YqFile(const char* deviceText, const char* path) {
    if (!g_pYqFsServer) {
        YqPrintError("File server does not exist.");
        failed_ = 1;
        return;
    }
    YqFsDevice* d = YqFsFindDevice(deviceText);
    if (!d) {
        YqPrintError("caution: no device name.");
        failed_ = 1;
        return;
    }
    deviceFlags_ = d->Flags();
    // The device creates the object. One with an error is kept, and the destructor deletes it.
    object_ = d->CreateFile(deviceText, path);
    if (!object_ || object_->HasError()) {
        YqPrintError("Creating YqFile was failed.");
        failed_ = 1;
    }
}

YqFile::~YqFile() {
    delete object_;
}

int YqFile::Open() {
    // Starting an operation, here and in the calls below, forgets the earlier failure; ask
    // IsFailed before starting the next one.
    failed_ = 0;
    return object_ ? object_->Open() : 0;
}

int YqFile::Read(void* buffer, int32_t position, int32_t size) {
    failed_ = 0;
    return object_ ? object_->Read(buffer, position, size) : 0;
}

int YqFile::ReadSync(void* buffer, int32_t position, int32_t size) {
    failed_ = 0;
    return object_ ? object_->ReadSync(buffer, position, size) : 0;
}

int YqFile::Load(YqHeap* heap, int32_t position, int32_t size) {
    failed_ = 0;
    return object_ ? object_->Load(heap, position, size) : 0;
}

int YqFile::LoadSync(YqHeap* heap, int32_t position, int32_t size) {
    failed_ = 0;
    return object_ ? object_->LoadSync(heap, position, size) : 0;
}

int YqFile::WriteSync(const void* buffer, int32_t position, int32_t size) {
    failed_ = 0;
    return object_ ? object_->WriteSync(buffer, position, size) : 0;
}

int32_t YqFile::GetSize() const {
    return object_ ? object_->GetSize() : 0;
}

void* YqFile::GetBuffer() const {
    return object_ ? object_->GetBuffer() : nullptr;
}

int YqFile::IsFailed() {
    if (failed_ || !object_)
        return 1;
    // Copies the object's error into the handle, where it stays until another operation is
    // started.
    if (object_->HasError())
        failed_ = 1;
    return failed_;
}
