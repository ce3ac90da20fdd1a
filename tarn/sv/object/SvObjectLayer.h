#pragma once
// Links the object layer into the graphics system's start-up, frame step, frame end and
// shut-down (called once before SvSystemInit).
void SvLinkObjectLayer();
