#pragma once
// A screen's records sent to the GE state: the 3D projection matrix, the 2D screen mapping and
// the viewport rectangle. Each setter marks the viewport-dependent state; the commit builds the
// projection matrices and, while a frame's list is open, sends them and the scissor rectangle.
#include "tarn/sv/SvProjection.h"

void SvGeSetProjection(const SvProjection* projection);
void SvGeSetScreen2D(const SvScreen2D* screen);
void SvGeSetViewport(const SvViewport* viewport);
void SvGeCommitScreen();

// The records last sent (defaults before any).
const SvProjection& SvGeGetProjection();
const SvScreen2D& SvGeGetScreen2D();
const SvViewport& SvGeGetViewport();
// Marks of the setters not yet committed (bit 0 projection, 1 2D screen, 2 viewport).
unsigned SvGeGetScreenPending();

// The 2D matrix of a screen: the orthographic matrix of the projection's clip planes with the 2D
// aspect, after a shift by (2D centre - half the display). A point p goes to the display pixel
// half display + (p + centre - half display) * aspect; its z keeps the orthographic depth, scaled
// so that the whole depth buffer lies inside the clip volume.
void SvBuildScreen2DMatrix(SvMatrix* out, const SvProjection* projection, const SvScreen2D* screen);
