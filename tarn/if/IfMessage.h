#pragma once
// The record parts, products and managers exchange: id, arg (a product id, a direction or an
// index), sub, value and value2, a vector and payload words addressed by their byte offsets
// (+48 to +104), and the typed arguments of the messages that carry more. Value words and texts are
// native pointers: messages never leave the process. Words a message does not use are zero.
#include <cstdint>

struct IfWord {
    int32_t i = 0;
    float f = 0.0f;
    const void* p = nullptr;
};

// The arc of message 57, its argument words 17 .. 36 (more than the record's own words hold):
// the apex offset, the base height, the shooter and target points (x, y, z, w), a second
// point's x and z and whether that point extends the arc.
struct IfArcArgs {
    float apexOffset = 0.0f;
    float baseHeight = 0.0f;
    float shooter[4] = {};
    float target[4] = {};
    float secondX = 0.0f;
    float secondZ = 0.0f;
    int32_t extend = 0;
};

struct IfMessage {
    int32_t id = 0;
    int32_t arg = 0;
    int32_t sub = 0;
    IfWord value;
    IfWord value2;
    float vector[4] = {};  // +32
    IfWord words[15];      // +48 .. +104
    // Message 57's arc; null for every other message.
    const IfArcArgs* arc = nullptr;

    IfMessage() = default;
    explicit IfMessage(int32_t messageId) : id(messageId) {}

    // The payload word at byte offset 48..104 (a multiple of 4); offset 48 for others.
    IfWord& At(int offset) { return words[index(offset)]; }
    const IfWord& At(int offset) const { return words[index(offset)]; }
    // The 16-bit halves of the words at +52 and +64 (+54 and +66 are the high halves).
    void SetHalf(int offset, int16_t v) {
        IfWord& w = At(offset & ~3);
        const uint32_t u = uint32_t(w.i);
        w.i = int32_t((offset & 2) ? ((u & 0xFFFFu) | (uint32_t(uint16_t(v)) << 16))
                                   : ((u & 0xFFFF0000u) | uint16_t(v)));
    }
    int16_t GetHalf(int offset) const {
        const uint32_t u = uint32_t(At(offset & ~3).i);
        return int16_t((offset & 2) ? (u >> 16) : (u & 0xFFFFu));
    }

  private:
    static int index(int offset) {
        const int k = (offset - 48) / 4;
        return k >= 0 && k < 15 && (offset & 3) == 0 ? k : 0;
    }
};

// Message ids parts send themselves.
constexpr int32_t kIfMsgUpdate = 1;
constexpr int32_t kIfMsgStateEnd = 2;
constexpr int32_t kIfMsgTimer = 3;
