/*
 * Connects the game modules to each other through hooks, so that the talk scenes, the map and the
 * battle part reach the text, canvas and script servers without calling them directly. The small
 * adapters translate arguments, and those that need a server instance look it up when called,
 * answering with a neutral value if there is none. TarnInstallModules hands the adapters over and
 * runs the link functions of the modules. The hook tables are passed by address and therefore have
 * static storage.
 */
#include "tarn/TarnModules.h"

#include "tarn/framework/BmLoadingSprite.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/if/If.h"
#include "tarn/if/menu/IfMenu.h"
#include "tarn/if/slg/IfSlg.h"
#include "tarn/script/adv/AdvParts.h"
#include "tarn/script/server/BmScriptServer.h"
#include "tarn/script/talk/BmTalkResource.h"
#include "tarn/script/talk/BmTalkSystem.h"
#include "tarn/script/talk/TalkProducts.h"
#include "tarn/script/text/BmCanvas.h"
#include "tarn/script/text/BmTxtServer.h"
#include "tarn/script/text/MtpaServer.h"
#include "tarn/script/text/TalkPartsLink.h"
#include "tarn/script/text/TextSystemWindow.h"
#include "tarn/script/vm/ScriptInstructionSet.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/core/Slg.h"
#include "tarn/slg/core/SlgEventQueue.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgAim.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/map/SlgMapSceneServers.h"
#include "tarn/slg/unit/SlgUnits.h"
#include "tarn/vok/Vok.h"
#include "tarn/yq/sound/server/KdSoundServer.h"

namespace {

// The talk scenes' side of the text task and the text packs.
void drawTalkText(VokTextBox* text, int batch, const SvMatrix* transform) {
    BmTxtServer::DrawText(text, 0, batch, transform);
}
// Without a text server the answer is -1, a value the caller can tell from an interval of 0.
float talkRevealInterval() {
    return BmTxtServer::GetInstance() ? BmTxtServer::GetTypingValue() : -1.0f;
}
// Nothing has to be released when the text pack server does not exist, so the call is then
// ignored.
void releaseTalkTexts(int32_t type) {
    if (MtpaServer* server = MtpaServer::GetInstance())
        server->DisableType(type);
}
const BmTalkTextHooks kTalkTextHooks = {drawTalkText, talkRevealInterval};

// The map lightmap's canvas: the light record of each of its eight indices and the light the
// canvas draws with.
int canvasLightParam(int32_t i, SlgMapCanvasLight* out) {
    const LightRecord* r = BmCanvas::GetInstance() ? BmCanvas::GetLightRecord(i) : nullptr;
    if (!r)
        return 0;
    out->direction = {r->direction[0], r->direction[1], r->direction[2], r->direction[3]};
    // The order of the colours is fixed by position: 0 ambient, 1 key, 2 back.
    out->colours[0] = r->ambient;
    out->colours[1] = r->key;
    out->colours[2] = r->back;
    return 1;
}
void canvasSelectLight(int32_t i) {
    BmCanvas::SetArea(i);
}
SlgMapCanvasLights canvasLights() {
    SlgMapCanvasLights c;
    c.getLightParam = &canvasLightParam;
    c.selectLight = &canvasSelectLight;
    return c;
}
const SlgMapCanvasLights kCanvasLights = canvasLights();

// A battle script event goes to the script server's queue as its timing with the two
// arguments; without a booter nothing is queued.
int raiseBattleScriptEvent(int32_t event, int32_t a, int32_t b) {
    BmScriptServer* server = BmScriptServer::GetInstance();
    if (!server)
        return 0;
    BootParam entry;
    // The event number becomes the timing of the entry, and the arguments take parameter positions
    // 0 and 1.
    entry.timing = event;
    entry.SetParamInt(0, a);
    entry.SetParamInt(1, b);
    return server->PushEvent(entry);
}

// The mission's event script: the script server's booter, with the battle's native commands.
int setBattleBooter(const char* name) {
    BmScriptServer* server = BmScriptServer::GetInstance();
    return server ? server->SetBooter(name) : 0;
}
// Takes over the module in both outcomes. If the server accepts it the module stays alive; if
// there is no server or the slot is refused it is deleted here, so the caller must not use or
// delete it after a result of 0.
int setBattleModule(int32_t slot, ScriptInstructionSet* module) {
    BmScriptServer* server = BmScriptServer::GetInstance();
    if (server && server->SetNativeSet(slot, module))
        return 1;
    delete module;
    return 0;
}
void releaseBattleBooter() {
    if (BmScriptServer* server = BmScriptServer::GetInstance())
        server->ReleaseBooter();
}
// A result of 0 can mean either that no bits are set or that no script server exists.
int32_t battleBooterState() {
    BmScriptServer* server = BmScriptServer::GetInstance();
    return server ? static_cast<int32_t>(server->GetBits()) : 0;
}
const SlgScriptServerHooks kScriptServerHooks = {setBattleBooter, setBattleModule,
                                                 releaseBattleBooter, battleBooterState};

}  // namespace

// Setup step for the whole program. Adapters stay valid before their servers exist where they test
// for the instance, so installing a hook does not require the server to be running.
void TarnInstallModules() {
    MtpaServerLink();
    BmTxtServerLink();
    BmCanvasLink();
    SlgMapSetCanvasLights(&kCanvasLights);
    TextWindowsLink();
    TalkPartsLink();
    TalkProductsLink();
    BmTalkSetTextHooks(&kTalkTextHooks);
    // The first text pack hook is left empty; the second gives the talk system a way to disable
    // the texts of one type.
    BmTalkSystem::SetTextPackHooks(nullptr, releaseTalkTexts);
    BmGameInfoInstall();
    DebugSystemLink();
    BmGameInfoManLink();
    IfServerLink();
    BmIfMenuLink();
    BmLoadingInstallSprite();
    KdSoundServerLink();
    SlgCoreLink();
    SlgUnitLink();
    SlgEffectLink();
    SlgAimLink();
    SlgAttackLink();
    SlgIfLink();
    NetworkLink();
    BmScriptServerLink();
    // While an event script holds the player's control no damage is applied.
    SlgDamageHooks damage = {};
    damage.eventActive = &BmScriptServerIsOnEvent;
    SlgSetDamageHooks(damage);
    AdvPartsLink();
    // The same query that stops damage is also given to the battle core, so both judge a running
    // event by one source.
    SlgSetEventScriptQuery(BmScriptServerIsOnEvent);
    SlgSetBattleScriptEventHook(raiseBattleScriptEvent);
    SlgSetScriptServerHooks(&kScriptServerHooks);
}
