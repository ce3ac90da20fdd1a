#pragma once
// Direct drawing of model objects: every draw walks the object's subobjects and meshes (or its
// node tree), sets each material's GE state, loads the matrices and emits the strips of each
// vertex list. The full variants honour every render flag; the plain ones are for flags 0.
#include <cstdint>

#include "standard/wq/wqDrawObject.h"

void wqDrawObject(const WqObject* object, const WqMatrix* matrices, const uint32_t* hidden,
                  uint32_t mask, uint32_t flags);
void wqDrawObjectSingle(const WqObject* object, const WqMatrix* matrix, const uint32_t* hidden,
                        uint32_t mask, uint32_t flags);
// `matrices`: an array of WqMatrix (contiguous) or of pointers to them (null entries skipped).
void wqDrawObjectInstances(const WqObject* object, const void* matrices,
                           const uint32_t* const* hiddenLists, uint32_t mask, uint32_t flags,
                           int32_t count, int contiguous);
void wqDrawTreeObject(const WqObject* object, const WqMatrix* matrices, const uint32_t* hidden,
                      uint32_t mask, uint32_t flags);
void wqDrawTree(const WqObject* object, const WqTreeNode* node, const WqMatrix* matrices,
                const uint32_t* hidden, uint32_t mask, uint32_t flags);

void wqDrawObjectPlain(const WqObject* object, const WqMatrix* matrices, const uint32_t* hidden,
                       uint32_t mask, uint32_t flags);
void wqDrawObjectSinglePlain(const WqObject* object, const WqMatrix* matrix, const uint32_t* hidden,
                             uint32_t mask, uint32_t flags);
void wqDrawObjectInstancesPlain(const WqObject* object, const void* matrices,
                                const uint32_t* const* hiddenLists, uint32_t mask, uint32_t flags,
                                int32_t count, int contiguous);
void wqDrawTreeObjectPlain(const WqObject* object, const WqMatrix* matrices, const uint32_t* hidden,
                           uint32_t mask, uint32_t flags);
void wqDrawTreePlain(const WqObject* object, const WqTreeNode* node, const WqMatrix* matrices,
                     const uint32_t* hidden, uint32_t mask, uint32_t flags);

// Palette mode: on while the matrix palette buffer holds this draw's scaled node matrices.
int wqPaletteModeGet();
