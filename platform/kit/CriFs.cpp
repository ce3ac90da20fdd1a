/*
 * Serves named files out of CPK archives through a small state machine that moves only when the
 * server function runs. Starting a bind or a load just records the request; the server then steps
 * the binds first and the loads after them, and callers poll a status. Loads find their file by
 * searching the completed binds of their binder. All objects sit in one static state, held by
 * pointer so that handles keep their address while the lists grow, and no lock guards it.
 */
#include "platform/kit/CriFs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/kit/AdxFile.h"
#include "platform/kit/CpkArchive.h"

// One archive bound to a binder. It lives from crifs_BindCpk until it is unbound, its binder is
// destroyed or the file system is finished, and it keeps its reader open for the loads.
struct CrifsBind {
    HOST_ALLOCATED
    int32_t id = 0;
    CrifsBinderObj* binder = nullptr;
    host::HostString path;
    // Memory of the caller, filled with the table of contents in a later server run; it must stay
    // valid at least until the status leaves BINDING.
    uint8_t* work = nullptr;
    int32_t workSize = 0;
    int32_t status = CRIFS_BIND_STAT_NONE;
    int step = 0;  // 0 header, 1 table of contents
    kit::CpkArchive::Header header;
    kit::CpkArchive archive;
    host::KitFileReader reader;
    // The last compressed member unpacked, so that range reads do not unpack it again.
    host::HostString cachedPath;
    host::HostVector<uint8_t> cached;
};

// Destroying a binder only clears `used`; the object stays in the list and can be handed out again
// at the same address.
struct CrifsBinderObj {
    HOST_ALLOCATED
    bool used = false;
};

// One load request and its outcome. The buffer belongs to the caller, and `loaded` is set only
// when a load completes.
struct CrifsLoaderObj {
    HOST_ALLOCATED
    bool used = false;
    int32_t status = CRIFS_LOAD_STAT_STOP;
    CrifsBinderObj* binder = nullptr;
    host::HostString path;
    int64_t offset = 0, size = 0, loaded = 0;
    uint8_t* buf = nullptr;
    int64_t bufSize = 0;
};

namespace {

struct State {
    bool initialised = false;
    CrifsConfig config{};
    void (*message)(const char*) = nullptr;
    host::HostVector<std::unique_ptr<CrifsBinderObj>> binders;
    host::HostVector<std::unique_ptr<CrifsLoaderObj>> loaders;
    host::HostVector<std::unique_ptr<CrifsBind>> binds;
    int32_t nextBindId = 1;
};

State& state() {
    static State s;
    return s;
}

// A null config and zero or negative fields both end up with the defaults, so the limits used
// after initialisation are above zero.
CrifsConfig withDefaults(const CrifsConfig* c) {
    CrifsConfig r = c ? *c : CrifsConfig{};
    if (r.maxBinders <= 0)
        r.maxBinders = 4;
    if (r.maxLoaders <= 0)
        r.maxLoaders = 16;
    if (r.maxBinds <= 0)
        r.maxBinds = 8;
    if (r.maxPath <= 0)
        r.maxPath = 256;
    return r;
}

void say(const char* format, const char* what) {
    if (state().message == nullptr)
        return;
    // Longer messages are cut to 319 characters. The callback runs inside the server's loops over
    // the lists, so it must not add or remove binds or loaders.
    char line[320];
    std::snprintf(line, sizeof line, format, what);
    state().message(line);
}

// Compares addresses before it reads anything, so a null or unknown handle is refused without
// being dereferenced. A destroyed one is still in the list but has `used` cleared.
template <class T>
bool owned(const host::HostVector<std::unique_ptr<T>>& list, const T* p) {
    for (const auto& q : list) {
        if (q.get() == p)
            return q->used;
    }
    return false;
}

// Reuses a released object before it adds a new one. The limit counts objects in use, not the
// length of the list.
template <class T>
T* take(host::HostVector<std::unique_ptr<T>>& list, int32_t max) {
    int32_t used = 0;
    for (auto& q : list)
        used += q->used ? 1 : 0;
    if (used >= max)
        return nullptr;
    for (auto& q : list) {
        // The assignment wipes what the previous user left, such as a loader's old status or path,
        // while the address stays the same.
        if (!q->used) {
            *q = T{};
            q->used = true;
            return q.get();
        }
    }
    list.push_back(std::make_unique<T>());
    list.back()->used = true;
    return list.back().get();
}

// Hands out a free object of `list` through `out`, once the file system is up.
template <class T>
int32_t create(host::HostVector<std::unique_ptr<T>>& list, int32_t max, T** out) {
    if (out == nullptr)
        return CRIFS_ERR_PARAM;
    *out = nullptr;
    // Without this test a call before the first crifs_Init would meet a limit of 0 and report a
    // lack of room instead.
    if (!state().initialised)
        return CRIFS_ERR_NOT_READY;
    *out = take(list, max);
    return *out ? CRIFS_OK : CRIFS_ERR_NO_RESOURCE;
}

CrifsBind* bindById(int32_t id) {
    for (auto& b : state().binds) {
        if (b->id == id)
            return b.get();
    }
    return nullptr;
}

// Header chunk and table of contents of a CPK file; the bytes of the TOC go to `toc`.
bool readHeader(host::KitFileReader& r, kit::CpkArchive::Header& h) {
    uint8_t first[kit::CpkArchive::kChunkHeader];
    if (!r.readAt(0, first, sizeof first))
        return false;
    // The first few bytes tell how long the whole chunk is. The length is checked against the file
    // and the upper limit before it decides the size of an allocation.
    const uint64_t chunk = kit::CpkArchive::chunkSize(first, sizeof first, "CPK ");
    if (chunk == 0 || chunk > uint64_t(r.size()) || chunk > kit::CpkArchive::kMaxTocBytes)
        return false;
    std::vector<uint8_t> bytes(chunk);
    // The order matters: the table's offset and size are compared with the file size only after
    // parseHeader has filled them in.
    return r.readAt(0, bytes.data(), bytes.size()) &&
           kit::CpkArchive::parseHeader(bytes.data(), bytes.size(), h) &&
           h.tocOffset + h.tocSize <= uint64_t(r.size());
}

// Rounds the table up to whole 2048-byte blocks and adds one more: a table of 5000 bytes takes 3
// blocks, 6144 bytes, and so needs 8192.
int32_t workNeeded(const kit::CpkArchive::Header& h) {
    return int32_t((h.tocSize + 2047) / 2048 * 2048 + 2048);
}

// Does one stage per call, so a bind completes in its second server run at the earliest. An error
// is final: the server no longer steps the bind, but it stays in the list until it is unbound.
void stepBind(CrifsBind& b) {
    if (b.step == 0) {
        if (!b.reader.open(b.path.c_str()) || !readHeader(b.reader, b.header) ||
            workNeeded(b.header) > b.workSize) {
            b.status = CRIFS_BIND_STAT_ERROR;
            say("CRIFS: cannot bind %s", b.path.c_str());
            return;
        }
        b.step = 1;
        return;
    }
    // The table of contents is read into the bind's work area and parsed there.
    if (!b.reader.readAt(b.header.tocOffset, b.work, b.header.tocSize) ||
        !b.archive.parseToc(b.work, size_t(b.header.tocSize), b.header,
                            uint64_t(b.reader.size()))) {
        b.status = CRIFS_BIND_STAT_ERROR;
        say("CRIFS: table of contents of %s is damaged", b.path.c_str());
        return;
    }
    b.status = CRIFS_BIND_STAT_COMPLETE;
}

// The binder's completed bind that holds the file; `waiting` when a bind is still running.
CrifsBind* findFile(CrifsBinderObj* binder, const std::string& path,
                    const kit::CpkArchive::Entry** entry, bool* waiting) {
    *waiting = false;
    // Binds are searched in the order they were made, so of two archives holding the same name the
    // earlier completed one wins. `waiting` may be set even when a match is returned; callers look
    // at it only when there is none.
    for (auto& b : state().binds) {
        if (b->binder != binder)
            continue;
        if (b->status == CRIFS_BIND_STAT_BINDING)
            *waiting = true;
        if (b->status != CRIFS_BIND_STAT_COMPLETE)
            continue;
        // The entry points into this bind's archive and must not be kept beyond the life of the
        // bind.
        if (const kit::CpkArchive::Entry* e = b->archive.find(path)) {
            *entry = e;
            return b.get();
        }
    }
    return nullptr;
}

// Finishes a whole load in one call or leaves it as it is; there is no partly loaded state between
// server runs.
void stepLoad(CrifsLoaderObj& l) {
    const kit::CpkArchive::Entry* e = nullptr;
    bool waiting = false;
    CrifsBind* b = findFile(l.binder, l.path, &e, &waiting);
    if (b == nullptr) {
        // While a bind of this binder is still running the load stays in LOADING and is tried
        // again in the next run. A failed bind does not count as running, so its files end up here
        // as not found.
        if (!waiting) {
            l.status = CRIFS_LOAD_STAT_ERROR;
            say("CRIFS: file not found %s", l.path.c_str());
        }
        return;
    }
    if (l.offset > int64_t(e->unpackedSize)) {
        l.status = CRIFS_LOAD_STAT_ERROR;
        return;
    }
    // The smallest of request, rest of the file and buffer wins: 400 bytes from offset 900 of a
    // 1000-byte file into a 256-byte buffer gives 100. An offset equal to the file size completes
    // with 0 bytes.
    const int64_t n = std::min({l.size, int64_t(e->unpackedSize) - l.offset, l.bufSize});
    bool ok = true;
    // Stored members are read straight into the caller's buffer, only the range asked for.
    // Compressed ones can be unpacked only as a whole, hence the cache.
    if (!e->compressed()) {
        ok = b->reader.readAt(e->offset + uint64_t(l.offset), l.buf, uint64_t(n));
    } else {
        if (b->cachedPath != e->path) {
            std::vector<uint8_t> stored(e->storedSize);
            // The cache buffer is overwritten from here on, so its name is cleared before the
            // attempt and set again only after success. Otherwise a failed extraction would later
            // pass for the old member.
            b->cached.assign(e->unpackedSize, 0);
            b->cachedPath.clear();
            // Only the member is in memory, so it is extracted as one at offset 0.
            kit::CpkArchive::Entry local = *e;
            local.offset = 0;
            ok = b->reader.readAt(e->offset, stored.data(), stored.size()) &&
                 kit::CpkArchive::extract(local, stored.data(), stored.size(), b->cached.data(),
                                          b->cached.size()) == int64_t(e->unpackedSize);
            if (ok)
                b->cachedPath = e->path;
        }
        // An empty range skips the copy, since the data pointer of an empty vector may be null.
        if (ok && n > 0)
            std::memcpy(l.buf, b->cached.data() + l.offset, size_t(n));
    }
    if (!ok) {
        l.status = CRIFS_LOAD_STAT_ERROR;
        say("CRIFS: cannot load %s", l.path.c_str());
        return;
    }
    l.loaded = n;
    l.status = CRIFS_LOAD_STAT_COMPLETE;
}

}  // namespace

// With the defaults this gives 1024 + 4 * 64 + 16 * 96 + 8 * (128 + 256) = 5888 bytes.
int32_t crifs_WorkSize(const CrifsConfig* config) {
    const CrifsConfig c = withDefaults(config);
    return 1024 + c.maxBinders * 64 + c.maxLoaders * 96 + c.maxBinds * (128 + c.maxPath);
}

int32_t crifs_Init(const CrifsConfig* config, void* work, int32_t workSize) {
    if (work == nullptr || workSize < crifs_WorkSize(config))
        return CRIFS_ERR_PARAM;
    // A second initialisation starts from empty lists, so handles and bind ids of the earlier
    // session are gone. A call refused above leaves the running session untouched.
    crifs_Finish();
    State& s = state();
    s.config = withDefaults(config);
    s.initialised = true;
    return CRIFS_OK;
}

// Frees the objects themselves, so handles must not be used afterwards except to be refused. The
// message callback and the next bind id survive.
void crifs_Finish() {
    State& s = state();
    s.binds.clear();
    s.binders.clear();
    s.loaders.clear();
    s.initialised = false;
}

bool crifs_IsInitialized() {
    return state().initialised;
}

void crifs_SetMessageCallback(void (*callback)(const char*)) {
    state().message = callback;
}

void crifs_ExecServer() {
    State& s = state();
    if (!s.initialised)
        return;
    // Binds go first so that a load can complete in the same run as the bind it waited for.
    for (auto& b : s.binds) {
        if (b->status == CRIFS_BIND_STAT_BINDING)
            stepBind(*b);
    }
    for (auto& l : s.loaders) {
        if (l->used && l->status == CRIFS_LOAD_STAT_LOADING)
            stepLoad(*l);
    }
}

int32_t crifs_BinderCreate(CrifsBinder* out) {
    return create(state().binders, state().config.maxBinders, out);
}

int32_t crifs_BinderDestroy(CrifsBinder binder) {
    State& s = state();
    if (!owned(s.binders, binder))
        return CRIFS_ERR_PARAM;
    // The binds must go together with the binder, because its address may be handed out again and
    // a new owner would inherit them.
    std::erase_if(s.binds, [&](const auto& b) { return b->binder == binder; });
    // Waiting loads are failed here for the same reason: they could otherwise find files of the
    // binder's next owner. Finished loads keep their result.
    for (auto& l : s.loaders) {
        if (l->binder == binder && l->status == CRIFS_LOAD_STAT_LOADING)
            l->status = CRIFS_LOAD_STAT_ERROR;
    }
    binder->used = false;
    return CRIFS_OK;
}

// Reads the header at once with a reader of its own and keeps nothing; the binder is only checked.
int32_t crifs_BindWorkSize(CrifsBinder binder, const char* path, int32_t* size) {
    if (!owned(state().binders, binder) || path == nullptr || size == nullptr)
        return CRIFS_ERR_PARAM;
    host::KitFileReader r;
    kit::CpkArchive::Header h;
    if (!r.open(path) || !readHeader(r, h))
        return CRIFS_ERR_FILE;
    *size = workNeeded(h);
    return CRIFS_OK;
}

int32_t crifs_BindCpk(CrifsBinder binder, const char* path, void* work, int32_t workSize,
                      int32_t* bindId) {
    State& s = state();
    // Cleared before the checks, so a refused call leaves 0 in the caller's id.
    if (bindId != nullptr)
        *bindId = 0;
    // The length excludes the terminating zero: with maxPath 256 the longest path accepted has 255
    // characters. The null test comes before strlen.
    if (!owned(s.binders, binder) || path == nullptr || work == nullptr || workSize <= 0 ||
        bindId == nullptr || int32_t(std::strlen(path)) >= s.config.maxPath)
        return CRIFS_ERR_PARAM;
    // Failed binds count too until they are unbound.
    if (int32_t(s.binds.size()) >= s.config.maxBinds)
        return CRIFS_ERR_NO_RESOURCE;
    auto b = std::make_unique<CrifsBind>();
    b->id = s.nextBindId++;
    if (s.nextBindId <= 0)
        s.nextBindId = 1;
    b->binder = binder;
    b->path = host::kitResolvePath(path);
    b->work = static_cast<uint8_t*>(work);
    b->workSize = workSize;
    b->status = CRIFS_BIND_STAT_BINDING;
    *bindId = b->id;
    // The id is given out before this move, which leaves b empty.
    s.binds.push_back(std::move(b));
    return CRIFS_OK;
}

// An unknown id still writes NONE to the output, along with the error result.
int32_t crifs_BindStatus(int32_t bindId, int32_t* status) {
    if (status == nullptr)
        return CRIFS_ERR_PARAM;
    const CrifsBind* b = bindById(bindId);
    *status = b ? b->status : CRIFS_BIND_STAT_NONE;
    return b ? CRIFS_OK : CRIFS_ERR_PARAM;
}

int32_t crifs_Unbind(int32_t bindId) {
    State& s = state();
    const CrifsBind* b = bindById(bindId);
    if (b == nullptr)
        return CRIFS_ERR_PARAM;
    // Destroys the reader, the parsed table and the cached member as well. A load waiting for a
    // file of this archive is then decided by the binder's other binds.
    std::erase_if(s.binds, [&](const auto& p) { return p.get() == b; });
    return CRIFS_OK;
}

int32_t crifs_BinderFileSize(CrifsBinder binder, const char* path, int64_t* size) {
    if (!owned(state().binders, binder) || path == nullptr || size == nullptr)
        return CRIFS_ERR_PARAM;
    const kit::CpkArchive::Entry* e = nullptr;
    bool waiting = false;
    // NOT_READY means the file may still turn up in a running bind; NOT_FOUND means no bind of
    // this binder is running.
    if (findFile(binder, path, &e, &waiting) == nullptr)
        return waiting ? CRIFS_ERR_NOT_READY : CRIFS_ERR_NOT_FOUND;
    *size = e->unpackedSize;
    return CRIFS_OK;
}

int32_t crifs_LoaderCreate(CrifsLoader* out) {
    return create(state().loaders, state().config.maxLoaders, out);
}

int32_t crifs_LoaderDestroy(CrifsLoader loader) {
    if (!owned(state().loaders, loader))
        return CRIFS_ERR_PARAM;
    // The server skips unused loaders, so a load still waiting is dropped without its buffer being
    // touched.
    loader->used = false;
    return CRIFS_OK;
}

// Only records the request; a missing file shows up later as the ERROR status. The buffer must
// stay valid until the status leaves LOADING.
int32_t crifs_LoaderStart(CrifsLoader loader, CrifsBinder binder, const char* path, int64_t offset,
                          int64_t size, void* buf, int64_t bufSize) {
    if (!owned(state().loaders, loader) || !owned(state().binders, binder) || path == nullptr ||
        buf == nullptr || offset < 0 || size < 0 || bufSize < 0)
        return CRIFS_ERR_PARAM;
    // A loader that completed, failed or was stopped may be started again without being recreated.
    if (loader->status == CRIFS_LOAD_STAT_LOADING)
        return CRIFS_ERR_NOT_READY;
    loader->binder = binder;
    loader->path = path;
    loader->offset = offset;
    loader->size = size;
    loader->buf = static_cast<uint8_t*>(buf);
    loader->bufSize = bufSize;
    loader->loaded = 0;
    loader->status = CRIFS_LOAD_STAT_LOADING;
    return CRIFS_OK;
}

int32_t crifs_LoaderStatus(CrifsLoader loader, int32_t* status) {
    if (!owned(state().loaders, loader) || status == nullptr)
        return CRIFS_ERR_PARAM;
    *status = loader->status;
    return CRIFS_OK;
}

int32_t crifs_LoaderLoadedSize(CrifsLoader loader, int64_t* size) {
    if (!owned(state().loaders, loader) || size == nullptr)
        return CRIFS_ERR_PARAM;
    *size = loader->loaded;
    return CRIFS_OK;
}

int32_t crifs_LoaderStop(CrifsLoader loader) {
    if (!owned(state().loaders, loader))
        return CRIFS_ERR_PARAM;
    // Only a waiting load is cancelled; one that completed or failed keeps its status and size.
    if (loader->status == CRIFS_LOAD_STAT_LOADING)
        loader->status = CRIFS_LOAD_STAT_STOP;
    return CRIFS_OK;
}
