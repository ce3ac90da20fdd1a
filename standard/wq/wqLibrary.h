#pragma once
// The 3D library of the program: maths and matrix stacks, frame-wide state and GE output,
// lights and fog, texture objects and the CLUT pool, materials, prepared and direct draws of
// model objects, streamed vertex lists, motions, node hierarchies and joint
// chains, visibility tests.
// Module of the 3D library; it may use platform/base and platform/mem only; GE output goes
// through the sink the GE frame manager installs.
#include "standard/wq/wqDirectDraw.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqMaterial.h"
#include "standard/wq/wqMaterialMotion.h"
#include "standard/wq/wqMath.h"
#include "standard/wq/wqMotion.h"
#include "standard/wq/wqNode.h"
#include "standard/wq/wqPrim.h"
#include "standard/wq/wqStream.h"
#include "standard/wq/wqTexture.h"
#include "standard/wq/wqVisibility.h"
