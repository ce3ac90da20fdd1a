#pragma once
// GeViewport: the GE's viewport as its state holds it after the last list ran: scale and
// translate of x, y and depth, and the screen offset. Points projected by the camera set go
// through it.
// Module of the system services; it reads the GE's state.
#include <cstdint>

struct GeViewport {
    float scaleX = 0, scaleY = 0, scaleZ = 0;
    float translateX = 0, translateY = 0, translateZ = 0;
    float offsetX = 0, offsetY = 0;

    // Reads the eight values from the GE's state.
    void Capture();
};
