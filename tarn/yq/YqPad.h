/*
 * Declares a pad path in two layers: the one YqPadServer owns the hardware side as YqPadPort
 * objects, and any number of YqPadClient objects hang on its list, each with its own repeat
 * timing, axis settings and button history. The server is the one object that holds ports, so a
 * client reaches its port through Port(). Modes are asked for rather than set: a client notes the
 * wish in pendingMode_. The Yq free functions create, update and destroy the server.
 */
#pragma once
// The pad server: reads the controller once per frame into a platform-neutral bit word and two
// analog axes per port. Clients derive pressed, released and auto-repeat bits, fold the stick
// into direction bits with a dead zone and hysteresis, and add combined bits. The keyboard and
// mouse servers are empty shells on this platform.
#include <cstdint>

class YqPadServer;

// Converted button bits.
constexpr uint32_t kYqPadUp = 0x1;
constexpr uint32_t kYqPadDown = 0x2;
constexpr uint32_t kYqPadLeft = 0x4;
constexpr uint32_t kYqPadRight = 0x8;
constexpr uint32_t kYqPadButton10 = 0x10;  // cross, or circle with the swap flag
constexpr uint32_t kYqPadButton20 = 0x20;  // circle, or cross with the swap flag
constexpr uint32_t kYqPadSquare = 0x80;
constexpr uint32_t kYqPadTriangle = 0x100;
constexpr uint32_t kYqPadL = 0x400;
constexpr uint32_t kYqPadR = 0x800;
constexpr uint32_t kYqPadStart = 0x1000;
constexpr uint32_t kYqPadSelect = 0x2000;
// The union of the twelve button bits above, and of nothing else: 0x40 and 0x200 stay out because
// no button uses them. A new button bit must be added here too.
constexpr uint32_t kYqPadDigitalMask = 0x3DBF;
// Bits 14 to 17, which overlap no digital bit, so one 32-bit word can carry both groups.
constexpr uint32_t kYqPadAnalogMask = 0x3C000;

// State of one controller port. The vibration server reads flags for kValid, so that bit has a
// user outside the pad code.
class YqPadPort {
  public:
    static constexpr uint8_t kAnalogWanted = 1u << 0;
    static constexpr uint8_t kReinit = 1u << 2;
    static constexpr uint8_t kJustInit = 1u << 5;
    static constexpr uint8_t kValid = 1u << 6;

    YqPadServer* server = nullptr;
    uint8_t number = 0;
    uint8_t flags = 0;
    uint8_t modeRequest = 0;
    int16_t state = 0;
    uint32_t repeatMode = 1;
    uint32_t buttons = 0;
    int16_t axisY = 0;
    int16_t axisX = 0;
    uint32_t activeMask = 0;
    uint32_t supportedMask = 0;
    uint8_t axisPresent[2] = {};
    uint8_t axisStaging[2] = {};
    int32_t kind = 0;
    int32_t minKind = 1;
    uint32_t rawTime = 0;
    uint32_t rawButtons = 0;
    // 128 is the middle of the 0 to 255 byte range, so a port that was not read yet holds a
    // centred stick.
    uint8_t rawX = 128;
    uint8_t rawY = 128;

    // 1 on success, 0 when the port failed.
    int Update();

  private:
    void reset();
};

// Settings and values of one stick axis. The two bit fields let each direction of the axis stand
// for a button bit, and held is kept beside raw as a separate value.
struct YqPadAxis {
    int16_t centre;
    int16_t deadZone;
    int16_t hysteresis;
    int16_t threshold;
    uint32_t positiveBit;
    uint32_t negativeBit;
    int16_t raw;
    int16_t held;
    float mappedRaw;
    float mappedHeld;
};

// One reading as a client sees it. Index 0 is y and index 1 is x, the same order as axisY and
// axisX in the port; swapping them turns the stick by a quarter.
struct YqPadSample {
    uint32_t buttons;
    int16_t axis0;  // y
    int16_t axis1;  // x
};

struct YqPadCombined {
    uint32_t any;
    uint32_t gives;
};

// A consumer of pad data, open to subclasses through its virtual methods. Copying is deleted
// because prev_ and next_ are raw list links, and a copy would point at neighbours that do not
// point back.
class YqPadClient {
  public:
    explicit YqPadClient(int port = 0);
    virtual ~YqPadClient();
    YqPadClient(const YqPadClient&) = delete;
    YqPadClient& operator=(const YqPadClient&) = delete;

    // 1 on success, 0 for a failed client.
    virtual int Update();
    virtual uint32_t GetButtons();
    virtual int16_t GetRawAxis(int axis);
    // Hook for subclasses to change a sample in place; the base version leaves it as it is.
    virtual void AdjustSample(YqPadSample* sample) { (void)sample; }

    // Bit 0x80 marks a request as pending. Without it a digital request would be 0, the same as
    // the initial value that means nothing was asked.
    void RequestAnalog() { pendingMode_ = 1 | 0x80; }
    void RequestDigital() { pendingMode_ = 0 | 0x80; }
    bool IsFailed() const { return failed_; }
    uint32_t GetCurrent() const { return current_; }
    uint32_t GetPressed() const { return pressed_; }
    uint32_t GetReleased() const { return released_; }
    uint32_t GetRepeat() const { return repeat_; }
    // The index is not checked; 0 and 1 are the valid values.
    YqPadAxis& Axis(int i) { return axes_[i]; }
    const YqPadAxis& Axis(int i) const { return axes_[i]; }
    void SetRepeatStep(float step) { repeatStep_ = step; }
    void SetRepeatMode(uint32_t mode) { repeatMode_ = mode; }
    void SetEnabled(int on) { enabled_ = on; }
    void SetForced(int on) { forced_ = on; }
    const uint32_t* TagWord() const { return &tag_; }
    YqPadClient* NextClient() const { return next_; }
    YqPadPort* Port() const;

  private:
    friend class YqPadServer;
    void resetAxis(YqPadAxis& a);
    static void mapAxis(YqPadAxis& a, int axis);

    uint32_t tag_;
    YqPadServer* server_ = nullptr;
    YqPadClient* prev_ = nullptr;
    YqPadClient* next_ = nullptr;
    int port_ = 0;
    bool failed_ = false;
    float repeatTimer_ = 0.0f;
    float repeatIndex_ = -1.0f;
    float repeatStep_ = 1.0f;
    float repeatDelay_ = 26.0f;
    float repeatInterval_ = 4.0f;
    uint32_t repeatMode_ = 1;
    uint32_t pendingMode_ = 0;
    int enabled_ = 1;
    int forced_ = 0;
    uint32_t current_ = 0;
    uint32_t pressed_ = 0;
    uint32_t released_ = 0;
    uint32_t repeat_ = 0;
    uint32_t previous_ = 0;
    YqPadAxis axes_[2];
    // Has no initialiser, unlike most fields here, so a constructor has to set it before use. It
    // carries no length either.
    const YqPadCombined* combined_;
    int32_t minKind_ = 1;
};

class YqPadServer {
  public:
    YqPadServer();
    ~YqPadServer();
    YqPadServer(const YqPadServer&) = delete;
    YqPadServer& operator=(const YqPadServer&) = delete;

    int Update();
    // There is one port, so 0 is the valid index; nothing checks it.
    YqPadPort& Port(int i) { return ports_[i]; }
    int32_t GetState() const { return state_; }
    int swap = 0;

  private:
    friend class YqPadClient;
    friend int YqPadSetRepeatStep(float step);
    uint32_t tag_;
    YqPadPort ports_[1];
    int32_t state_ = 0;
    int32_t retry_ = 16;
    YqPadClient* clients_ = nullptr;
};

int YqPadCreateServer();
int YqPadDestroyServer();
int YqPadUpdate();
int YqPadSetSwap(int flag);
int YqPadGetSwap();
int YqPadSetRepeatStep(float step);

class YqKeyboardServer {
  public:
    YqKeyboardServer();
    ~YqKeyboardServer();
    uint32_t tag;
};

class YqMouseServer {
  public:
    YqMouseServer();
    ~YqMouseServer();
    uint32_t tag;
};

int YqKeyboardCreateServer();
int YqKeyboardDestroyServer();
int YqKeyboardUpdate();
int YqMouseCreateServer();
int YqMouseDestroyServer();
