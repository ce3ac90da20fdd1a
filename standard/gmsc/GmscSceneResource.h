#pragma once
// GmscSceneResource: the scene resources of a match scene over the scene and macro heaps: the
// scene data file (file 448) and the goal net, built once from the stadium's goal model, reset
// when a scene starts and stepped every frame.
// Module of the match scene scripts; it uses the 3D presentation's goal net.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/GoalNet.h"

class CHeap;
class FileBase;

class GmscSceneResource {
  public:
    DECLARE_HEAP_ALLOCATED

    GmscSceneResource(CHeap* sceneHeap, CHeap* macroHeap);
    // Clears the net (the file stays its owner's).
    virtual ~GmscSceneResource();
    GmscSceneResource(const GmscSceneResource&) = delete;
    GmscSceneResource& operator=(const GmscSceneResource&) = delete;

    void SetFile(FileBase* file) { file_ = file; }
    // The goal model image of the stadium (relocated in place); the net is built from it once.
    void SetGoalModel(void* image, uint32_t size);
    // One step: builds the net once its model is given; 1 once the scene file is in.
    int32_t Step();
    int32_t IsLoaded() const { return loaded_; }
    // A scene starts: the net goes back to rest.
    void StartScene();
    // One frame of the net.
    void StepNet();

    GoalNet& Net() { return net_; }
    CHeap* SceneHeap() const { return sceneHeap_; }
    CHeap* MacroHeap() const { return macroHeap_; }

  private:
    CHeap* sceneHeap_;
    CHeap* macroHeap_;
    FileBase* file_ = nullptr;
    void* goalImage_ = nullptr;
    uint32_t goalSize_ = 0;
    int32_t loaded_ = 0;
    GoalNet net_;
};
