#pragma once
// The sound server over the real sound layer (its synthesiser renders into silence), the kit's
// players, a file server whose "root+" and "bgm+" are folders of sample sound data, the
// resource server, the game heaps, a graphics object heap and a current draw environment whose
// camera stands at the origin looking along +z (the listener follows it). Shared by the tests and
// the benchmarks; start and stop run on a guest thread.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/BmPowerManage.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqAdx.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/BmSoundTables.h"
#include "tarn/yq/sound/Ux.h"
#include "tarn/yq/sound/server/KdSoundServer.h"
#include "tools/kitbuilders/KitBuilders.h"
#include "tools/tarnfixtures/SoundBuilder.h"

namespace soundrig {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

inline void writeFile(const fs::path& p, const Bytes& data) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// An ADX square-wave tone of `seconds`.
inline Bytes tone(int channels, uint32_t rate, float seconds) {
    std::vector<int16_t> pcm(size_t(float(rate) * seconds) * size_t(channels));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(((i / size_t(channels)) / 50) & 1 ? 8000 : -8000);
    return kitbuild::encodeAdx(pcm, channels, rate).file;
}

// Writes the sample data below `root`: "disc" holds the stream archive (files 0, 1 and 7
// tones, the others empty) and the voice archive (four tones); "host" holds the effect sheets
// 0, 100, 200, 300 and 301, the voice pack 1001 and the music pieces 15 (one part) and 2
// (three parts).
inline void writeSoundFiles(const fs::path& root) {
    fs::remove_all(root);
    fs::create_directories(root / "host");
    fs::create_directories(root / "disc");
    std::vector<kitbuild::AfsFile> streams;
    for (int i = 0; i < 8; ++i)
        streams.push_back(
            {"s" + std::to_string(i), i == 7 || i < 2 ? tone(2, 44100, 2.0f) : Bytes{}});
    writeFile(root / "disc/TN_STREAM.AFS", kitbuild::buildAfs(streams));
    std::vector<kitbuild::AfsFile> voices;
    for (int i = 0; i < 4; ++i)
        voices.push_back({"v" + std::to_string(i), tone(1, 22050, 2.0f)});
    writeFile(root / "disc/TN_VOICE.AFS", kitbuild::buildAfs(voices));
    const fs::path se = root / "host/data/resource/sound/se";
    writeFile(se / "tn_se_sheet_0000.psb", tarnfix::seSheet(15));
    for (int sheet : {100, 200, 300, 301})
        writeFile(se / ("tn_se_sheet_0" + std::to_string(sheet) + ".psb"),
                  tarnfix::seSheet(sheet == 300 ? 75 : 33));
    writeFile(root / "host/data/resource/sound/voice/tn_voice_1001.mvp",
              tarnfix::voicePack({{7, 100020010, tone(1, 22050, 0.5f)}}));
    const fs::path bgm = root / "host/data/resource/sound/bgm";
    writeFile(bgm / "M_STR_15_01.atx", tarnfix::musicPart(1, Bytes(64, 1)));
    for (int part = 1; part <= 3; ++part)
        writeFile(bgm / ("M_STR_02_0" + std::to_string(part) + ".atx"),
                  tarnfix::musicPart(3, Bytes(48, uint8_t(part))));
}

struct Rig {
    static constexpr uint32_t kSoundArea = 0x68000;
    static constexpr uint32_t kObjectHeap = 0x600000;

    SceUID area = -1;
    SceUID objects = -1;
    std::optional<YqHeap> objectHeap;
    TaskSystem* system = nullptr;
    Task* top = nullptr;
    KdSoundServer* server = nullptr;
    SvEnv* env = nullptr;
    SvCamera* camera = nullptr;
    // With a volatile-memory manager (made before the server, so that the server's block
    // registers with it; its phase 1 runs each frame).
    bool withVm = false;
    BmVMManage* vmManage = nullptr;

    // False when a step failed.
    bool start(const fs::path& root, int logLevel) {
        YqLogInit();
        YqLogSetOutputLevel(logLevel);
        YqLogSetPrintLevel(3);
        bool ok = kdtest::startSystemHeap() == 1;
        BmGameHeapsCreate();
        ErrorDialogClear();
        SvObjectManager::ClearInstance();
        // Large enough for the sound test's 4 MB area.
        objects = sceKernelAllocPartitionMemory(kPartitionUser, "obj", PSP_SMEM_Low, kObjectHeap,
                                                nullptr);
        objectHeap.emplace(sceKernelGetBlockHeadAddr(objects), kObjectHeap, 16);
        ok = SvObjectManager::Create(&*objectHeap) == 1 && ok;
        env = new SvEnv(16);
        camera = new SvCamera;
        camera->SetPosition(0.0f, 0.0f, 0.0f);
        camera->SetTarget(0.0f, 0.0f, 1.0f);
        env->camera = camera;
        SvSetCurrentEnv(env);
        ok = host::mapDevice("host0:", (root / "host").string()) && ok;
        ok = host::mapDevice("disc0:", (root / "disc").string()) && ok;
        host::setDeviceReady("disc0:", true);
        ok = YqFsCreateServer() == 1 && ok;
        ok = YqFsAssign("root+", 9, "host0:/", 1) == 1 && ok;
        ok = YqFsAssign("bgm+", 2, "", 2) == 1 && ok;
        YqAdxConfig c{};
        c.maxHandles = 4;
        ok = YqAdxInit(&c) == 1 && ok;
        area =
            sceKernelAllocPartitionMemory(kPartitionUser, "snd", PSP_SMEM_Low, kSoundArea, nullptr);
        const uint32_t areas[4] = {0, 0, guest::toGuest(sceKernelGetBlockHeadAddr(area)),
                                   kSoundArea};
        ok = UxInit(areas) == 0 && ok;
        const int32_t ports[2] = {4, 2};
        ok = UxCreatePorts(ports) == 0 && ok;
        UxSetTimeStep(1.0f);
        BmResetSheetTable();
        system = new TaskSystem(0);
        top = new Task(system);
        RcsvProcessCreate(top, "ResourceServer", 0, 0);
        if (withVm)
            vmManage = new BmVMManage(top, 0, 0);
        server = new KdSoundServer(top, 0, 0);
        return ok;
    }
    // One frame: a vertical-blank pair of virtual time (the player thread and the kit run in
    // it), then the updates in the framework's order.
    void frame() {
        sceKernelDelayThread(33367);
        YqFsUpdate();
        YqAdxUpdate();
        UxUpdate();
        if (vmManage)
            system->RunPhase1();
        system->RunPhase2();
        system->Cleanup();
    }
    // True when the server is gone with the task tree.
    bool stop() {
        delete system;
        system = nullptr;
        vmManage = nullptr;
        ResourceServer::Destroy();
        const bool gone = g_pKdSoundServer == nullptr;
        UxDestroyPorts();
        UxExit();
        YqAdxTerm();
        YqFsDestroyServer();
        SvSetCurrentEnv(nullptr);
        env->camera = nullptr;
        camera->Release();
        env->Release();
        env = nullptr;
        camera = nullptr;
        SvObjectManager::Update();
        SvObjectManager::Destroy();
        objectHeap.reset();
        sceKernelFreePartitionMemory(objects);
        sceKernelFreePartitionMemory(area);
        BmGameHeapsDestroy();
        YqSetDefaultHeap(nullptr);
        KdSystemTermSettings();
        KdSystemDestroyHeap();
        return gone;
    }
};

}  // namespace soundrig
