/*
 * Gives the shared manager pointers their one definition. The null values are constant
 * initialisers, in place before constructors of static objects run. No manager is created or owned
 * here, so code that deletes one must also set its pointer back to null, as nothing here does it.
 */
#include "standard/core/AppGlobals.h"

InputManager* gInputManager = nullptr;
ModuleSet* gModuleSet = nullptr;
GameFlowRequest* gGameFlowRequest = nullptr;
MissionManager* gMissionManager = nullptr;
TaskManager* gTaskManager = nullptr;
GeFrameManager* gGeFrameManager = nullptr;
SceneManager* gSceneManager = nullptr;
CameraSet* gCameraSet = nullptr;
LightSetTable* gLightSetTable = nullptr;
DecompressWorker* gDecompressWorker = nullptr;
TextureManager* gTextureManager = nullptr;
FileDevice* gFileDevice = nullptr;
FileManager* gFileManager = nullptr;
Draw2DContext* gDraw2DContext = nullptr;
ScreenFade* gScreenFade = nullptr;
TutorialTrigger* gTutorialTrigger = nullptr;
SystemFont* gSystemFont = nullptr;
PaletteSlots* gPaletteSlots = nullptr;
RenderTextureHumanPhoto* gRenderTextureHumanPhoto = nullptr;
EditEmblemManager* gEditEmblemManager = nullptr;
EditFaceManager* gEditFaceManager = nullptr;
ImageSetPalettes* gImageSetPalettes = nullptr;
