#pragma once
// The picture a utility shows while it is visible: a box in the middle of the screen with its
// lines of text and a row of buttons, drawn through the GE into the frame buffer the game
// draws into (its GE state is saved and restored around it), text from the system font.
// Part of platform/utility.
#include <cstdint>
#include <string>
#include <vector>

namespace host::utility {

struct OverlayContent {
    std::string title;
    std::vector<std::string> lines;    // UTF-8; long lines wrap
    std::vector<std::string> buttons;  // captions, left to right
    int selected = -1;                 // highlighted button, -1 none
};

// Draws the overlay and waits for the GE to finish it.
void drawOverlay(const OverlayContent& content);
// Frees the overlay's guest memory (after the utility has finished).
void releaseOverlay();
// The 512 x 256 8-bit texture the overlay's texts are drawn into (null while it has no memory).
uint8_t* overlayTexture();

// UTF-8 to code points (bad bytes become U+FFFD).
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace host::utility
