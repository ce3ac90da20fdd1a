#pragma once
// A text manager for the fuzz targets and benchmarks (no test framework needed): a quiet log,
// an 8 MiB default heap of its own in guest memory, the object manager, the texture system (the
// font's glyph textures are texture surfaces), a task tree, and the manager over a font binary
// with its standard effects (no font for an empty binary).
#include <cstdint>
#include <memory>
#include <new>

#include "tarn/framework/TaskSystem.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/vok/VokText.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

struct VokTextWorld {
    tarnfix::GuestBuffer area{size_t(8u << 20)};
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    YqHeap* heap = nullptr;
    std::unique_ptr<TaskSystem> system;
    std::unique_ptr<Task> root;
    std::unique_ptr<tarnfix::GuestBuffer> font;
    std::unique_ptr<VokText> text;

    explicit VokTextWorld(const tarnfix::Bytes& fontBinary) {
        YqLogInit();
        YqLogSetOutputLevel(0);
        heap = new (storage) YqHeap(area.data(), uint32_t(area.size()), 16);
        YqSetDefaultHeap(heap);
        SvObjectManager::ClearInstance();
        SvObjectManager::Create(nullptr);
        if (!SvTextureSystemIsLive()) {
            SvTextureSystemPreStart();
            SvTextureSystemCreate(nullptr);
        }
        system = std::make_unique<TaskSystem>();
        root = std::make_unique<Task>(system.get());
        if (fontBinary.empty()) {
            text.reset(new VokText(root.get(), nullptr, 0));
            return;
        }
        font = std::make_unique<tarnfix::GuestBuffer>(fontBinary);
        text.reset(new VokText(root.get(), font->data(), uint32_t(font->size())));
        text->RegisterStandardEffects();
    }
};
