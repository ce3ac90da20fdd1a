/*
 * Turns the raw bytes of a peer's name into a short string fit for display.
 */
#include "standard/menu/system/NetPeerName.h"

int32_t NetPeerName(const uint8_t* hello, char16_t* out) {
    int32_t n = 0;
    if (hello != nullptr) {
        for (int32_t i = 0; i < kNetHelloUnits && n < kNetPeerNameChars; ++i) {
            // Low byte first: 0x41, 0x00 gives 'A'.
            const char16_t c = static_cast<char16_t>(hello[2 * i] | (hello[2 * i + 1] << 8));
            if (c == 0) {
                break;
            }
            // Skipped units do not use up the kept-character limit.
            if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
                continue;
            }
            out[n++] = c;
        }
    }
    out[n] = 0;
    return n;
}
