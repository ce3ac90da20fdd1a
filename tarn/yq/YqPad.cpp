/*
 * Polls the controller and turns its samples into button bits, edges, auto-repeat and centred
 * stick axes. YqPadUpdate drives the server, which first configures sampling and then updates its
 * port before its clients; a client reads the port and derives its own pressed, released and
 * repeat bits. Clients link themselves into the server's list, so the server has to be created
 * before them. Mode changes go the other way, from a client through the port's flags to the port's
 * next update. The keyboard and mouse servers do no polling.
 */
#include "tarn/yq/YqPad.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/ctrl/Ctrl.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqSystem.h"
#include "tarn/yq/YqTag.h"

namespace {

// The servers live in static storage through placement new, so destroying one runs the destructor
// by hand and frees no memory; the global pointers alone tell whether a server exists.
alignas(YqPadServer) unsigned char g_padStorage[sizeof(YqPadServer)];
alignas(YqKeyboardServer) unsigned char g_keyboardStorage[sizeof(YqKeyboardServer)];
alignas(YqMouseServer) unsigned char g_mouseStorage[sizeof(YqMouseServer)];

// A row sets `gives` when at least one bit of `any` is present: for 0xA0, either 0x80 or 0x20
// gives 0x1000000. The last four rows pair a low bit with an axis bit from the client's
// constructor, so a stick push and its paired button raise the same bit.
constexpr YqPadCombined kCombined[] = {
    {0xA0, 0x1000000},    {0x110, 0x2000000},   {0x400, 0x4000000},    {0x800, 0x8000000},
    {0x4001, 0x10000000}, {0x8002, 0x20000000}, {0x10004, 0x40000000}, {0x20008, 0x80000000},
};

constexpr int kStateRunning = 1000;

}  // namespace

// ---- Port ----

void YqPadPort::reset() {
    // kAnalogWanted is left alone, because the restart from state 100 reads it to choose the mode.
    // Clearing modeRequest keeps one request from resetting the port again and again.
    flags &= static_cast<uint8_t>(~kValid);
    buttons = 0;
    activeMask = supportedMask = 0;
    kind = 0;
    axisPresent[0] = axisPresent[1] = 0;
    axisStaging[0] = axisStaging[1] = 0;
    modeRequest = 0;
    state = 100;
}

int YqPadPort::Update() {
    SceCtrlData data{};
    // The peek does not wait for a new sample; when none comes back, the last raw values are used
    // again.
    if (sceCtrlPeekBufferPositive(&data, 1) >= 1) {
        rawTime = data.TimeStamp;
        rawButtons = data.Buttons;
        rawX = data.Lx;
        rawY = data.Ly;
    }
    bool home = (rawButtons & PSP_CTRL_HOME) != 0;
    bool evaluatedRunning = false;
    // Runs through several states in one call: `continue` takes the next state at once, `break`
    // ends the loop. A restart with the analog stick passes 1001, 100, 101, 102, 1000 and 1001,
    // six rounds, within the limit of eight.
    for (int guard = 0; guard < 8; ++guard) {
        switch (state) {
            case 1001:
                if (evaluatedRunning)
                    break;
                evaluatedRunning = true;
                if (home) {
                    flags |= kReinit;
                    reset();
                } else if (modeRequest) {
                    kind = 0;
                    flags |= kReinit;
                    reset();
                }
                if (state == 1001)
                    break;
                continue;
            case 0:
            case 1003:
                reset();
                continue;
            case 100:
                if (home)
                    break;
                state = 101;
                continue;
            case 101:
                supportedMask = kYqPadDigitalMask;
                kind = 1;
                if (!(flags & kAnalogWanted)) {
                    sceCtrlSetSamplingMode(PSP_CTRL_MODE_DIGITAL);
                    state = 1000;
                } else {
                    state = 102;
                }
                continue;
            case 102:
                supportedMask |= kYqPadAnalogMask;
                kind = 2;
                axisStaging[0] = axisStaging[1] = 1;
                sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG);
                state = 1000;
                continue;
            case 1000:
                // Masks and axis presence take effect only now, together with kValid; kJustInit
                // tells the client that it has no earlier state to compare with.
                flags |= kValid | kJustInit;
                activeMask = supportedMask;
                axisPresent[0] = axisStaging[0];
                axisPresent[1] = axisStaging[1];
                state = 1001;
                continue;
            case 1002:
                state = 1003;
                continue;
            default:
                state = -1;
                return 0;
        }
        break;
    }
    if (flags & kValid) {
        uint32_t b = 0;
        bool swap = server && server->swap;
        if (rawButtons & PSP_CTRL_LEFT)
            b |= kYqPadLeft;
        if (rawButtons & PSP_CTRL_DOWN)
            b |= kYqPadDown;
        if (rawButtons & PSP_CTRL_RIGHT)
            b |= kYqPadRight;
        if (rawButtons & PSP_CTRL_UP)
            b |= kYqPadUp;
        if (rawButtons & PSP_CTRL_START)
            b |= kYqPadStart;
        if (rawButtons & PSP_CTRL_SELECT)
            b |= kYqPadSelect;
        if (rawButtons & PSP_CTRL_SQUARE)
            b |= kYqPadSquare;
        if (rawButtons & PSP_CTRL_TRIANGLE)
            b |= kYqPadTriangle;
        if (rawButtons & PSP_CTRL_RTRIGGER)
            b |= kYqPadR;
        if (rawButtons & PSP_CTRL_LTRIGGER)
            b |= kYqPadL;
        if (rawButtons & PSP_CTRL_CROSS)
            b |= swap ? kYqPadButton20 : kYqPadButton10;
        if (rawButtons & PSP_CTRL_CIRCLE)
            b |= swap ? kYqPadButton10 : kYqPadButton20;
        buttons = b & activeMask;
        if (rawButtons & PSP_CTRL_HOLD) {
            axisX = axisY = 0;
        } else {
            // Raw bytes 0..255 become x -128..127 and y 128..-127; y is turned over so that up is
            // positive, and 128 needs more than eight signed bits.
            axisX = static_cast<int16_t>(int(rawX) - 128);
            axisY = static_cast<int16_t>(128 - int(rawY));
        }
    }
    return 1;
}

// ---- Client ----

YqPadClient::YqPadClient(int port) : tag_(YqMakeTag("PADC")), port_(port), combined_(kCombined) {
    resetAxis(axes_[0]);
    resetAxis(axes_[1]);
    axes_[0] = {0, 16, 2, 64, 0x4000, 0x8000, 0, 0, 0.0f, 0.0f};
    axes_[1] = {0, 16, 2, 64, 0x20000, 0x10000, 0, 0, 0.0f, 0.0f};
    if (port != 0) {
        YqPrintError("Illegal port number.");
        failed_ = true;
        return;
    }
    if (!g_pYqPadServer) {
        YqPrintError("Pad server does not exist.");
        failed_ = true;
        return;
    }
    server_ = g_pYqPadServer;
    next_ = server_->clients_;
    if (next_)
        next_->prev_ = this;
    server_->clients_ = this;
    YqPadPort& p = server_->ports_[port_];
    minKind_ = p.minKind;
    repeatMode_ = p.repeatMode;
    Update();
}

YqPadClient::~YqPadClient() {
    // The server's destructor clears server_ in its linked clients, so a client that outlives it
    // does not touch its list.
    if (server_ && server_ == g_pYqPadServer) {
        (prev_ ? prev_->next_ : server_->clients_) = next_;
        if (next_)
            next_->prev_ = prev_;
    }
    server_ = nullptr;
    YqWriteTag(&tag_, kYqTagDead);
}

YqPadPort* YqPadClient::Port() const {
    return server_ ? &server_->ports_[port_] : nullptr;
}

uint32_t YqPadClient::GetButtons() {
    YqPadPort* p = Port();
    return p ? p->buttons : 0;
}

int16_t YqPadClient::GetRawAxis(int axis) {
    YqPadPort* p = Port();
    if (!p)
        return 0;
    // Axis 0 is y and axis 1 is x.
    return axis == 0 ? p->axisY : p->axisX;
}

void YqPadClient::resetAxis(YqPadAxis& a) {
    a.raw = a.held = a.centre;
    a.mappedRaw = a.mappedHeld = 0.0f;
}

void YqPadClient::mapAxis(YqPadAxis& a, int axis) {
    // y spans -127..128, x -128..127; 0 stays 0.
    float lo = axis == 0 ? -127.0f : -128.0f;
    auto map = [lo](int16_t v) {
        // At rest y would otherwise map to 127 / 255 * 2 - 1, about -0.004. The ends map exactly:
        // y 128 gives 255 / 255 * 2 - 1 = 1.
        return v == 0 ? 0.0f : (static_cast<float>(v) - lo) / 255.0f * 2.0f - 1.0f;
    };
    a.mappedRaw = map(a.raw);
    a.mappedHeld = map(a.held);
}

int YqPadClient::Update() {
    if (failed_ || !server_)
        return 0;
    YqPadPort& port = server_->ports_[port_];
    // A request waits until the port is valid, then makes it restart at its next update; bit 0
    // selects analog. The choice goes into kAnalogWanted because reset() clears modeRequest.
    if (pendingMode_ && (port.flags & YqPadPort::kValid)) {
        port.modeRequest = static_cast<uint8_t>(pendingMode_);
        if (pendingMode_ & 1)
            port.flags |= YqPadPort::kAnalogWanted;
        else
            port.flags &= static_cast<uint8_t>(~YqPadPort::kAnalogWanted);
        pendingMode_ = 0;
    }
    bool live = (port.kind >= minKind_ && enabled_) || forced_;
    YqPadSample sample{GetButtons(), GetRawAxis(0), GetRawAxis(1)};
    AdjustSample(&sample);
    previous_ = current_;
    // A client that is not live reads as no buttons, so those held before show up as released.
    current_ = live ? sample.buttons : 0;
    uint32_t axisBits = 0;
    for (int i = 0; i < 2; ++i) {
        YqPadAxis& a = axes_[i];
        if (port.axisPresent[i] && live) {
            int value = i == 0 ? sample.axis0 : sample.axis1;
            // Inside the dead zone both values snap to the centre. Outside, held follows raw only
            // after a move larger than the hysteresis: with 2, a held 64 stays for raw 62 and
            // changes at raw 61, so a threshold of 64 does not flicker.
            if (std::abs(value - a.centre) <= a.deadZone) {
                a.raw = a.held = a.centre;
            } else {
                a.raw = static_cast<int16_t>(value);
                if (std::abs(a.raw - a.held) > a.hysteresis)
                    a.held = a.raw;
            }
            if (a.held - a.centre >= a.threshold)
                axisBits |= a.positiveBit;
            else if (a.centre - a.held >= a.threshold)
                axisBits |= a.negativeBit;
        } else {
            resetAxis(a);
        }
        mapAxis(a, i);
    }
    // Combined bits are added before the edges are taken, so they get pressed and released bits
    // too.
    uint32_t combined = 0;
    uint32_t source = axisBits | current_;
    for (const YqPadCombined& c : kCombined)
        if (source & c.any)
            combined |= c.gives;
    current_ |= axisBits | combined;
    // After a port start the current bits also count as the previous ones, so a button already
    // down makes no press.
    if (port.flags & YqPadPort::kJustInit) {
        port.flags &= static_cast<uint8_t>(~YqPadPort::kJustInit);
        pressed_ = released_ = 0;
        previous_ = current_;
    } else {
        pressed_ = current_ & ~previous_;
        released_ = previous_ & ~current_;
    }
    repeat_ = 0;
    // A press repeats at once, then after the delay and at each new whole interval. With step 1,
    // delay 10 and interval 4, held bits repeat when the timer reads 11 (index 0.25 against the
    // stored -1), 14 and 18. In a repeat mode other than 0 a further press leaves the timer as it
    // is.
    if (pressed_) {
        repeat_ = pressed_;
        if (repeatMode_ == 0) {
            repeatTimer_ = 0.0f;
            repeatIndex_ = -1.0f;
        }
    } else if (current_) {
        repeatTimer_ += repeatStep_;
        if (repeatTimer_ > repeatDelay_) {
            float index = (repeatTimer_ - repeatDelay_) / repeatInterval_;
            if (std::floor(index) != std::floor(repeatIndex_))
                repeat_ = current_;
            repeatIndex_ = index;
        }
    } else {
        repeatTimer_ = 0.0f;
        repeatIndex_ = -1.0f;
    }
    return 1;
}

// ---- Server ----

YqPadServer::YqPadServer() : tag_(YqMakeTag("PADS")) {
    ports_[0].server = this;
    ports_[0].number = 0;
}

YqPadServer::~YqPadServer() {
    for (YqPadClient* c = clients_; c; c = c->next_)
        c->server_ = nullptr;
    clients_ = nullptr;
    YqWriteTag(&tag_, kYqTagDead);
}

int YqPadServer::Update() {
    // Four rounds are enough to go from state 0 through 101 and 102 to running, so the first call
    // can already deliver input.
    for (int guard = 0; guard < 4; ++guard) {
        switch (state_) {
            case 0:
            case 100:
                retry_ = 16;
                state_ = 101;
                continue;
            case 101:
            case 102: {
                int r = state_ == 101 ? sceCtrlSetSamplingMode(PSP_CTRL_MODE_DIGITAL)
                                      : sceCtrlSetSamplingCycle(0);
                if (r < 0) {
                    // Both setup calls share one budget: 16 failures are passed over, one per
                    // update with a result of 1, and the 17th stops the server for good in state
                    // -1.
                    if (--retry_ < 0) {
                        YqPrintError("PSP pad library init error.");
                        state_ = -1;
                        return 0;
                    }
                    return 1;
                }
                state_ = state_ == 101 ? 102 : kStateRunning;
                continue;
            }
            case kStateRunning: {
                int ok = 1;
                // Ports go first so that clients see this call's sample; an error is noted but the
                // rest still run.
                for (YqPadPort& p : ports_) {
                    if (!p.Update()) {
                        YqPrintError("pad port processing error.");
                        ok = 0;
                    }
                }
                for (YqPadClient* c = clients_; c; c = c->next_) {
                    if (!c->Update() && !c->failed_) {
                        YqPrintError("pad client processing error.");
                        ok = 0;
                    }
                }
                return ok;
            }
            default:
                return 0;
        }
    }
    return 1;
}

int YqPadCreateServer() {
    if (g_pYqPadServer) {
        YqPrintError("pad server already exists.");
        return 0;
    }
    g_pYqPadServer = new (g_padStorage) YqPadServer();
    return 1;
}

int YqPadDestroyServer() {
    if (!g_pYqPadServer) {
        YqPrintError("pad server does not exist.");
        return 0;
    }
    g_pYqPadServer->~YqPadServer();
    g_pYqPadServer = nullptr;
    return 1;
}

int YqPadUpdate() {
    if (!g_pYqPadServer) {
        YqPrintError("pad server does not exist.");
        return 0;
    }
    return g_pYqPadServer->Update();
}

int YqPadSetSwap(int flag) {
    if (!g_pYqPadServer) {
        YqPrintError("pad server does not exist.");
        return 0;
    }
    // Takes effect at the next port update, which stores the buttons already swapped.
    g_pYqPadServer->swap = flag ? 1 : 0;
    return 1;
}

int YqPadGetSwap() {
    if (!g_pYqPadServer) {
        YqPrintError("pad server does not exist.");
        return 0;
    }
    return g_pYqPadServer->swap;
}

int YqPadSetRepeatStep(float step) {
    if (!g_pYqPadServer) {
        YqPrintError("pad server does not exist.");
        return 0;
    }
    // Reaches only the clients linked now; the step is in the units of the repeat delay and
    // interval.
    for (YqPadClient* c = g_pYqPadServer->clients_; c; c = c->NextClient())
        c->SetRepeatStep(step);
    return 1;
}

// ---- Keyboard and mouse ----

YqKeyboardServer::YqKeyboardServer() : tag(YqMakeTag("KBDS")) {}
YqKeyboardServer::~YqKeyboardServer() {
    YqWriteTag(&tag, kYqTagDead);
}
YqMouseServer::YqMouseServer() : tag(YqMakeTag("MUSS")) {}
YqMouseServer::~YqMouseServer() {
    YqWriteTag(&tag, kYqTagDead);
}

int YqKeyboardCreateServer() {
    if (g_pYqKeyboardServer) {
        YqPrintError("Keybord Server already exist.");
        return 0;
    }
    g_pYqKeyboardServer = new (g_keyboardStorage) YqKeyboardServer();
    return 1;
}

int YqKeyboardDestroyServer() {
    if (!g_pYqKeyboardServer) {
        YqPrintError("keyboard server does not exist.");
        return 0;
    }
    g_pYqKeyboardServer->~YqKeyboardServer();
    g_pYqKeyboardServer = nullptr;
    return 1;
}

int YqKeyboardUpdate() {
    if (!g_pYqKeyboardServer) {
        YqPrintError("keyboard server does not exist.");
        return 0;
    }
    // There is nothing to poll; the result only tells that the server exists.
    return 1;
}

int YqMouseCreateServer() {
    if (g_pYqMouseServer) {
        YqPrintError("mouse server already exists.");
        return 0;
    }
    g_pYqMouseServer = new (g_mouseStorage) YqMouseServer();
    return 1;
}

int YqMouseDestroyServer() {
    if (!g_pYqMouseServer) {
        YqPrintError("mouse server does not exist.");
        return 0;
    }
    g_pYqMouseServer->~YqMouseServer();
    g_pYqMouseServer = nullptr;
    return 1;
}
