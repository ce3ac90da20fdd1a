#include "tarn/TarnModules.h"

#include "tarn/framework/BmLoadingSprite.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/if/If.h"
#include "tarn/script/talk/TalkProducts.h"
#include "tarn/script/text/BmCanvas.h"
#include "tarn/script/text/BmTxtServer.h"
#include "tarn/script/text/MtpaServer.h"
#include "tarn/script/text/TextSystemWindow.h"
#include "tarn/slg/core/Slg.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/unit/SlgUnits.h"
#include "tarn/vok/Vok.h"
#include "tarn/yq/sound/server/KdSoundServer.h"

void TarnInstallModules() {
    MtpaServerLink();
    BmTxtServerLink();
    BmCanvasLink();
    TextWindowsLink();
    TalkProductsLink();
    BmGameInfoInstall();
    DebugSystemLink();
    BmGameInfoManLink();
    IfServerLink();
    BmLoadingInstallSprite();
    KdSoundServerLink();
    SlgCoreLink();
    SlgUnitLink();
    NetworkLink();
}
