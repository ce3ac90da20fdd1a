/*
 * Counts down vibration presets in frames and reports their end to clients. A client call only
 * records a request; YqVibrateUpdate advances the one shared controller first and then lets each
 * client carry out its request, so a play begun in one update loses its first frame in the next.
 * Every successful play gets a new ticket, and a client compares tickets to learn that another
 * play has replaced its own. The pad server must exist before this server is created.
 */
#include "tarn/yq/YqVibrate.h"

#include <new>

#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqSystem.h"
#include "tarn/yq/YqTag.h"

namespace {
// The server is built in static storage with placement new, so it needs no heap block and its
// destructor is called by hand.
alignas(YqVibrateServer) unsigned char g_vibrateStorage[sizeof(YqVibrateServer)];

bool portValid(const YqVibrateServer* s) {
    return s && s->pad && (s->pad->Port(0).flags & YqPadPort::kValid);
}
}  // namespace

// ---- Controller ----

int32_t YqVibrateController::Play(int32_t id) {
    if (!server || !(server->flags & YqVibrateServer::kReady))
        return -1;
    const YqVibratePreset* preset = server->FindPreset(id);
    if (!preset) {
        YqPrintError("[YqVibrate]  Preset ID %d is not found.", id);
        return -1;
    }
    presetId = id;
    flags &= ~(kPaused | kPauseRequested);
    playState = kPlaying;
    flags |= kActive | kStarted;
    // At least 1, since Update decrements before it tests: 3 frames go 2, 1, 0 and end in the
    // third update, while 0 or a negative length ends in the first.
    framesLeft = preset->frames > 0 ? preset->frames : 1;
    ticket = ticket == -1 ? 1 : ticket + 1;
    return ticket;
}

void YqVibrateController::Stop() {
    // Only leaves a request; kActive stays set until the controller's next Update.
    if (flags & kActive)
        flags |= kStarted | kStopRequested;
}

void YqVibrateController::Update() {
    if (playState != kPlaying)
        return;
    if (!server || !(server->flags & YqVibrateServer::kReady))
        Stop();
    // Done before the countdown, so the update that first sees a pause no longer uses up a frame.
    if (flags & kPauseRequested)
        flags |= kPaused;
    // The order of the tests matters: framesLeft is decremented only when the play is neither
    // paused nor stopping.
    if (!(flags & kPaused) && !(flags & kStopRequested) && --framesLeft <= 0)
        flags |= kStopRequested;
    // A stop also ends a paused play, because the step above has already set kPaused for any
    // pending pause.
    if ((flags & kStopRequested) && (!(flags & kPauseRequested) || (flags & kPaused))) {
        flags &= ~(kActive | kStopRequested | kPaused | kPauseRequested);
        playState = kStopping;
    }
}

// ---- Client ----

YqVibrateClient::YqVibrateClient() : server(g_pYqVibrateServer) {
    // A client made while no server exists is never linked, and its Update returns at once.
    if (server) {
        next = server->clients;
        server->clients = this;
    }
}

YqVibrateClient::~YqVibrateClient() {
    if (server && server == g_pYqVibrateServer) {
        // Walking the links themselves lets the first client and a later one be removed by the
        // same assignment.
        for (YqVibrateClient** p = &server->clients; *p; p = &(*p)->next) {
            if (*p == this) {
                *p = next;
                break;
            }
        }
    }
}

void YqVibrateClient::Play(int32_t presetId, int32_t repeats) {
    // There is a single request slot, so the last call before an update wins: Play followed by
    // Stop leaves only the stop.
    request = PlayRequest;
    requestedId = presetId;
    requestedRepeats = repeats;
}

void YqVibrateClient::Update() {
    if (!server)
        return;
    YqVibrateController& c = server->controller;
    if (!portValid(server) && (flags & kActive)) {
        c.Stop();
        flags &= ~(kActive | kRunning);
        flags |= kFinished;
    }
    switch (request) {
        case PlayRequest: {
            int32_t t = c.Play(requestedId);
            if (t < 0) {
                repeatsWanted = repeatsDone = 0;
                flags &= ~(kActive | kRunning);
            } else {
                playingId = requestedId;
                ticket = t;
                repeatsWanted = requestedRepeats;
                // The first play counts as a repeat. With 3 wanted, two more follow below, at 1 <
                // 3 and 2 < 3, and then the client finishes.
                repeatsDone = 1;
                flags &= ~(kFinished | kTakenOver);
                flags |= kActive | kRunning;
            }
            break;
        }
        case StopRequest:
            if (flags & kActive)
                c.Stop();
            flags &= ~(kActive | kRunning);
            flags |= kFinished;
            break;
        case PauseRequest:
            flags &= ~kRunning;
            c.Pause();
            break;
        case ResumeRequest:
            flags |= kRunning;
            if (c.flags & YqVibrateController::kPaused)
                c.Resume();
            break;
        default:
            break;
    }
    request = None;
    if (!(flags & kActive))
        return;
    // Someone else started a play since; this client gives up without stopping it, and gets
    // kTakenOver instead of kFinished.
    if (ticket != c.ticket) {
        flags &= ~(kActive | kRunning);
        flags |= kTakenOver;
        return;
    }
    if (!(c.flags & YqVibrateController::kActive)) {
        if (repeatsDone < repeatsWanted) {
            int32_t t = c.Play(playingId);
            if (t >= 0) {
                // Without the new ticket the client would take its own repeat for a takeover in
                // the next update.
                ticket = t;
                ++repeatsDone;
                return;
            }
        }
        flags &= ~(kActive | kRunning);
        flags |= kFinished;
    }
}

// ---- Server ----

YqVibrateServer::YqVibrateServer() {
    controller.server = this;
}

YqVibrateServer::~YqVibrateServer() {
    for (YqVibratePreset*& head : chains) {
        while (head) {
            YqVibratePreset* next = head->next;
            YqFree(head, YQ_CALLER());
            head = next;
        }
    }
    // Clients may outlive the server; a null pointer keeps their Update and destructor away from
    // it.
    for (YqVibrateClient* c = clients; c; c = c->next)
        c->server = nullptr;
}

int YqVibrateServer::AddPreset(int32_t id, int32_t frames) {
    if (FindPreset(id))
        return 0;
    auto* p = static_cast<YqVibratePreset*>(YqAlloc(sizeof(YqVibratePreset), YQ_CALLER()));
    if (!p)
        return 0;
    // C++ remainders can be negative, so 7 is added: -3 gives -3, then 4, and chain 4. FindPreset
    // must use the same formula.
    int chain = ((id % 7) + 7) % 7;
    *p = {id, frames, chains[chain]};
    chains[chain] = p;
    return 1;
}

const YqVibratePreset* YqVibrateServer::FindPreset(int32_t id) const {
    for (const YqVibratePreset* p = chains[((id % 7) + 7) % 7]; p; p = p->next)
        if (p->id == id)
            return p;
    return nullptr;
}

void YqVibrateServer::Update() {
    controller.Update();
    for (YqVibrateClient* c = clients; c; c = c->next)
        c->Update();
}

int YqVibrateCreateServer() {
    if (g_pYqVibrateServer) {
        YqPrintError("[YqVibrate] Vibrate server already exists.");
        return 0;
    }
    auto* s = new (g_vibrateStorage) YqVibrateServer();
    if (!g_pYqPadServer) {
        YqPrintError("[YqVibrate] Pad server is not found. cannot init vibrate server.");
        // The global pointer has not been set yet, so undoing the construction is enough.
        s->~YqVibrateServer();
        return 0;
    }
    s->pad = g_pYqPadServer;
    s->controller.pad = g_pYqPadServer;
    s->flags |= YqVibrateServer::kReady;
    g_pYqVibrateServer = s;
    return 1;
}

int YqVibrateDestroyServer() {
    if (!g_pYqVibrateServer) {
        YqPrintError("[YqVibrate] Vibrate server does not exist.");
        return 0;
    }
    g_pYqVibrateServer->~YqVibrateServer();
    g_pYqVibrateServer = nullptr;
    return 1;
}

int YqVibrateUpdate() {
    if (!g_pYqVibrateServer) {
        YqPrintError("[YqVibrate] Vibrate server does not exist.");
        return 0;
    }
    g_pYqVibrateServer->Update();
    return 1;
}

// Only index 0 exists. Null means either a bad index, which is logged, or no server, which is not.
YqVibrateController* _VibrateControlerGet(int index) {
    if (index != 0) {
        YqPrintError("[YqVibrate] _VibrateControlerGet() arg range error.");
        return nullptr;
    }
    return g_pYqVibrateServer ? &g_pYqVibrateServer->controller : nullptr;
}
