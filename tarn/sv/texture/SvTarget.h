#pragma once
// Render-target switches for off-screen drawing: with targets on, a flush sends the colour
// target of source slot 0 (a texture or surface whose first image is a colour render target)
// and the depth target of the destination (a depth render target, or none for the screen's
// depth buffer); every draw after it goes there. Turning targets off gives the draws back to
// the screen at once.
class SvObject;

void SvTargetEnable(int on);
int SvTargetIsEnabled();
// Slot 0 only (other slots are refused with (4, 153)); null clears it. 1 when taken.
int SvTargetSetSource(int slot, const SvObject* texture);
int SvTargetSetDestination(const SvObject* depthTexture);
// Sends the targets to the GE when a frame is being recorded; 1 when they were sent.
int SvTargetFlush();
// Off, with no source or destination (the texture system's start and stop: the targets' images
// die with their units).
void SvTargetReset();
