#pragma once
// Global pointers to the one instance of each manager that AppSystem::Init and AppSystem::Start
// create; every other part reaches a manager through them (null while it does not exist).
class InputManager;
class ModuleSet;
class GameFlowRequest;
class MissionManager;
class TaskManager;
class GeFrameManager;
class SceneManager;
class CameraSet;
class LightSetTable;
class DecompressWorker;
class TextureManager;
class FileDevice;
class FileManager;
class Draw2DContext;
class ScreenFade;
class TutorialTrigger;
class SystemFont;
class PaletteSlots;
class RenderTextureHumanPhoto;
class EditEmblemManager;
class EditFaceManager;
class ImageSetPalettes;

extern InputManager* gInputManager;
extern ModuleSet* gModuleSet;
extern GameFlowRequest* gGameFlowRequest;
extern MissionManager* gMissionManager;
extern TaskManager* gTaskManager;
extern GeFrameManager* gGeFrameManager;
extern SceneManager* gSceneManager;
extern CameraSet* gCameraSet;
extern LightSetTable* gLightSetTable;
extern DecompressWorker* gDecompressWorker;
extern TextureManager* gTextureManager;
extern FileDevice* gFileDevice;
extern FileManager* gFileManager;
extern Draw2DContext* gDraw2DContext;
extern ScreenFade* gScreenFade;
extern TutorialTrigger* gTutorialTrigger;
extern SystemFont* gSystemFont;
extern PaletteSlots* gPaletteSlots;
extern RenderTextureHumanPhoto* gRenderTextureHumanPhoto;
extern EditEmblemManager* gEditEmblemManager;
extern EditFaceManager* gEditFaceManager;
extern ImageSetPalettes* gImageSetPalettes;
