/*
 * Drives the file layer end to end on the host platform: tests put files in a temporary disc or
 * memory stick folder, register file objects with gFileManager and step its queue by calling Frame
 * inside RunGuest. They cover path building, request results, retries, the fall back from
 * installed copies to the disc, queue order, archives, and sets that hand entries to their
 * members. Installed-data mode has to be on before InitById, which is where a file gets marked as
 * installed. The tests do not delete file objects themselves; the fixture releases what is left.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/TextureManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/sys/tests/FileTestSupport.h"
#include "standard/ui/QlvManager.h"

namespace {

using stdfix::Bytes;

// The heap scope covers just the construction and ends on return. Callers pass the object to
// gFileManager, whose ReleaseAll runs in TearDown, so a file that is never added would be left
// behind.
template <class Kind = FileBase>
Kind* NewFile() {
    HeapScope scope(MemRootHeap(kHeapMode));
    return new Kind;
}

std::string FullPath(const char* relative) {
    char full[kFileFullPathSize];
    FileDevice::BuildPath(full, relative);
    return full;
}

TEST_F(FileLayerTest, RootsBuildFullPaths) {
    char rel[kFileIdPathSize];
    FilePathById(rel, 298);
    EXPECT_EQ(FullPath(rel), "disc0:/PSP_GAME/USRDIR/append/korvath/data/sim/SIM_ROM_DATA_ARCH.gz");
    EXPECT_EQ(FullPath("data/2D/x.arc"), "disc0:/PSP_GAME/USRDIR/append/korvath/data/2D/x.arc");
    gFileDevice->SetRoot(1);
    EXPECT_EQ(FullPath("data/2D/x.arc"), "ms0:/PSP/SAVEDATA/XKTS40217DAT/data/2D/x.arc");
    gFileDevice->SetRoot(2);
    EXPECT_EQ(FullPath("a"), "ms0:/PSP/GAME/XKTS40217/a");
    // A root number with no folder of its own gives the same folder as root 1.
    gFileDevice->SetRoot(7);
    EXPECT_EQ(FullPath("a"), "ms0:/PSP/SAVEDATA/XKTS40217DAT/a");
    gFileDevice->ResetRoot();
    char eboot[128];
    // The root has just been reset to the disc, yet this path is on the stick: it does not follow
    // the current root.
    FileGameFolderEbootPath(eboot);
    EXPECT_STREQ(eboot, "ms0:/PSP/GAME/XKTS40217/EBOOT.PBP");
}

TEST_F(FileLayerTest, DeviceResultCodes) {
    stdfix::writeFile(stdfix::discDataRoot(disc_) + "/f.bin", Bytes(10, 7));
    RunGuest([] {
        FileDevice* dev = gFileDevice;
        // Eight handles are tracked; a ninth open is refused instead of left untracked.
        SceUID h[8];
        for (SceUID& x : h) {
            x = dev->OpenAsync("f.bin", 0);
            ASSERT_GE(x, 0);
            EXPECT_EQ(dev->WaitAsync(x), kFilePollDone);
        }
        EXPECT_EQ(FileDevice::TrackedHandles(), 8);
        EXPECT_EQ(dev->OpenAsync("f.bin", 0), -1);
        // A read shorter than asked polls as failed.
        uint8_t buf[32];
        // The request itself is accepted with 1 although the file holds 10 bytes and 32 are asked
        // for; the shortfall shows up only when the result is polled.
        ASSERT_EQ(dev->ReadAsync(h[0], buf, 32), 1);
        int32_t r;
        while ((r = dev->PollRead(h[0])) == kFilePollPending) {
            // The delay hands the processor to the scheduler, so that the request can make
            // progress between polls.
            sceKernelDelayThread(1000);
        }
        EXPECT_EQ(r, kFilePollFailed);
        ASSERT_EQ(dev->SeekAsync(h[1], 4, 0), 1);
        // Waiting here collects the seek's result, which is what leaves the poll on the next line
        // with nothing pending.
        dev->WaitAsync(h[1]);
        EXPECT_EQ(dev->PollSeek(h[1]), kFilePollDone);  // nothing left to collect: done
        for (SceUID x : h) {
            EXPECT_EQ(dev->CloseAsync(x), 1);
            while ((r = dev->PollClose(x)) == kFilePollPending) {
                sceKernelDelayThread(1000);
            }
            EXPECT_EQ(r, kFilePollDone);
        }
        EXPECT_EQ(FileDevice::TrackedHandles(), 0);
        // Closing a handle the system no longer knows counts as success.
        EXPECT_EQ(dev->CloseAsync(h[0]), 1);
        // The close request reported success, but polling the dead handle is told apart from a
        // finished close. A caller that loops while the result is pending still ends.
        EXPECT_EQ(dev->PollClose(h[0]), kFilePollInvalid);
        // Root 1 without a memory stick: refused before the system is asked.
        host::removeMemoryStick();
        // The stick has to be gone before the open is tried, and the root has to go back
        // afterwards, because the size queries below look for f.bin on the disc.
        dev->SetRoot(1);
        EXPECT_EQ(dev->OpenAsync("00000000.DAT", 0), -1);
        dev->ResetRoot();
        EXPECT_EQ(dev->GetFileSize("f.bin"), 10);
        EXPECT_EQ(dev->GetFileSize("missing"), -1);
    });
}

TEST_F(FileLayerTest, LoadStateMachineWalksOpenReadClose) {
    Bytes content = stdfix::bytesOf("twenty-one bytes here");
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 219, content));
    FileBase* f = NewFile();
    f->InitById(219, Heap(), 0);
    EXPECT_STREQ(f->GetPath(), "data/menu/month_top_test.arch");
    EXPECT_STREQ(f->GetName(), "month_top_test.arch");
    gFileManager->AddFile(nullptr, f);
    EXPECT_EQ(FileGetById(219), f);
    // Both outputs start with values that are not empty, so the checks after the failed call prove
    // that it clears them rather than leaving them alone.
    const void* data = &content;
    uint32_t size = 7;
    EXPECT_FALSE(FileLoadedData(219, &data, &size));  // registered, not loaded yet
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(FileLoadedData(220, &data, &size));  // not registered
    std::vector<int32_t> states;
    RunGuest([&] {
        // The frame limit keeps a load that never finishes from hanging the test; the assertion
        // after the loop then reports it.
        for (int n = 0; n < 100 && f->GetState() != FileBase::kLoaded; ++n) {
            Frame();
            // Records the state left at the end of a frame and drops repeats, so a state entered
            // and left within a single Update does not appear in the list.
            if (states.empty() || states.back() != f->GetState()) {
                states.push_back(f->GetState());
            }
        }
    });
    ASSERT_EQ(f->GetState(), FileBase::kLoaded);
    EXPECT_EQ(Text(f), "twenty-one bytes here");
    ASSERT_TRUE(FileLoadedData(219, &data, &size));
    EXPECT_EQ(data, f->GetData());
    EXPECT_EQ(size, content.size());
    // Each wait state is left pending at least once: the requests complete on later frames.
    EXPECT_EQ(states, (std::vector<int32_t>{3, 7, 11, 12}));
    EXPECT_EQ(gFileManager->QueueCount(), 0u);
    EXPECT_EQ(FileDevice::TrackedHandles(), 0);
}

TEST_F(FileLayerTest, ErrorsRetryFromTheOpen) {
    const std::string path = stdfix::discDataRoot(disc_) + "/data/x.bin";
    ASSERT_TRUE(stdfix::writeFile(path, Bytes(4, 1)));
    FileBase* f = NewFile();
    f->InitByPath("data/x.bin", Heap(), 0);
    // The file on the disc has 4 bytes and the object now expects 8, so each attempt fails until
    // the file is rewritten below.
    f->expectedSize = 8;  // the read comes back short until the file is whole
    gFileManager->AddFile(nullptr, f);
    std::vector<int32_t> states;
    RunGuest([&] {
        // Twelve frames are enough to see the failure and the new open; the loop does not stop
        // early, because the file must not load in this phase.
        for (int n = 0; n < 12; ++n) {
            Frame();
            states.push_back(f->GetState());
        }
        EXPECT_NE(f->GetState(), FileBase::kLoaded);
        // Nothing is reset on the object: making the file whole is all that the running retry
        // needs to succeed.
        stdfix::writeFile(path, Bytes(8, 2));
        EXPECT_GE(PumpUntilLoaded(f), 0);
    });
    EXPECT_EQ(Text(f), std::string(8, '\2'));
    // The failed read went to the error states and back to the open.
    auto at = std::find(states.begin(), states.end(), FileBase::kError);
    ASSERT_NE(at, states.end());
    EXPECT_NE(std::find(at, states.end(), FileBase::kWaitOpen), states.end());
}

TEST_F(FileLayerTest, InstalledCopyThatFailsItsDigestFallsBackToTheDisc) {
    Bytes disc = stdfix::bytesOf("disc copy of file 5"), copy = disc;
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 5, disc));
    // No separate source is passed, so the table records the size and digest of these unchanged
    // bytes. The changed file is written over the copy afterwards and the table keeps the old
    // digest.
    ASSERT_TRUE(WriteInstalledCopy(ms_, 5, copy));
    // Same size, one byte changed after the table was made: the digest no longer matches.
    copy[0] = 'X';
    ASSERT_TRUE(stdfix::writeFile(stdfix::installedRoot(ms_) + "/00000004.DAT", copy));
    // The mode must be on before InitById, which sets the installed flag and the stick file name
    // checked just below; id 5 is stored there as 00000004.DAT.
    FileSetInstalledDataMode(1);
    FileBase* f = NewFile();
    f->InitById(5, Heap(), 0);
    EXPECT_NE(f->GetFlags() & FileBase::kFlagInstalled, 0u);
    EXPECT_STREQ(f->installedName, "00000004.DAT");
    gFileManager->AddFile(nullptr, f);
    RunGuest([&] { EXPECT_GE(PumpUntilLoaded(f), 0); });
    EXPECT_EQ(Text(f), "disc copy of file 5");
    EXPECT_NE(f->GetFlags() & FileBase::kFlagInstallFailed, 0u);
    // The installed flag is cleared and the failure flag takes its place, so the object itself
    // remembers that it now reads from the disc.
    EXPECT_EQ(f->GetFlags() & FileBase::kFlagInstalled, 0u);
    EXPECT_EQ(FileIsInstalledDataMode(), 0);  // told once, then the disc only
}

TEST_F(FileLayerTest, GoodInstalledCopyIsReadFromTheStick) {
    // The two texts have the same length but differ, so the loaded text alone tells which source
    // was read.
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 5, stdfix::bytesOf("disc")));
    ASSERT_TRUE(WriteInstalledCopy(ms_, 5, stdfix::bytesOf("copy")));
    FileSetInstalledDataMode(1);
    FileBase* f = NewFile();
    f->InitById(5, Heap(), 0);
    gFileManager->AddFile(nullptr, f);
    RunGuest([&] { EXPECT_GE(PumpUntilLoaded(f), 0); });
    EXPECT_EQ(Text(f), "copy");
    EXPECT_EQ(FileIsInstalledDataMode(), 1);
}

TEST_F(FileLayerTest, InstalledPackWithOffsetsOutsideTheFileFallsBackToTheDisc) {
    // A pack whose layout lies beyond the first 16 KiB, which the digest covers.
    auto build = [](const std::string& itemName, bool damage) {
        stdfix::QlvItemDesc item;
        item.name = itemName;
        item.parts = {{1, 0, 0}, {0, 2, 0xFFFF}, {0, 0, 0}};
        item.pictures = 1;
        item.anims = {{{2, 1}}};
        Bytes layout = stdfix::qlvLayout({item}, {"tex0"});
        // The pointer to the item table is replaced in place, which leaves the pack's size
        // unchanged.
        if (damage) {
            stdfix::putU32(layout, stdfix::kQlvItemTableField, 0x7FFFF0);
        }
        stdfix::LayoutPackDesc desc;
        // The 20000-byte palette is larger than the 16384 bytes under the digest, which pushes the
        // layout, and the damage in it, out of the digest's reach.
        desc.palettes = {{"pal", Bytes(20000, 9)}};
        desc.layouts = {{"top", layout}};
        desc.textures = {{"tex0", stdfix::textureImage(8, 8, 3, 0x8000)}};
        return stdfix::layoutPack(desc);
    };
    Bytes good = build("disc", false), bad = build("disc", true);
    // The sizes have to agree, or the size check would reject the copy before its offsets are ever
    // looked at.
    ASSERT_EQ(good.size(), bad.size());
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 140, good));
    // The copy passes the size and digest checks; only its item table points outside it.
    ASSERT_TRUE(WriteInstalledCopy(ms_, 140, bad, &good));
    FileSetInstalledDataMode(1);
    QlvPack* pack = NewFile<QlvPack>();
    pack->InitById(140, Heap(), 0);
    gFileManager->AddFile(nullptr, pack);
    RunGuest([&] { EXPECT_GE(PumpUntilLoaded(pack), 0); });
    EXPECT_NE(pack->GetFlags() & FileBase::kFlagInstallFailed, 0u);
    // The layout and the palette are the two resources counted; the texture is reached through the
    // layout's own texture array.
    ASSERT_EQ(pack->ResourceCount(), 2u);
    auto* res = dynamic_cast<QlvResource*>(pack->FindResource("QLV", "top"));
    ASSERT_NE(res, nullptr);
    ASSERT_NE(res->layout, nullptr);
    // Relocated: the item's name word is now the guest address of "disc".
    uint32_t items;
    std::memcpy(&items, res->layout, 4);
    uint32_t name;
    std::memcpy(&name, guest::toHost(items), 4);
    EXPECT_STREQ(static_cast<const char*>(guest::toHost(name)), "disc");
    ASSERT_EQ(res->textureCount, 1u);
    EXPECT_TRUE(res->textures[0]->IsLoaded());
    EXPECT_NE(FileFindResource(pack, "PAL", "pal"), nullptr);
    // The type has to match in full: a longer word that merely begins with PAL finds nothing.
    EXPECT_EQ(FileFindResource(pack, "PALETTE!", "pal"), nullptr);
}

TEST_F(FileLayerTest, InstalledMemberChecksumAndMissingList) {
    Bytes a = stdfix::bytesOf("member-a"), b = stdfix::bytesOf("member-b");
    Bytes discArchive = stdfix::buildPack({{"a", a}, {"b", b}}, false, 0);
    Bytes copyArchive = discArchive;
    copyArchive[copyArchive.size() - 1] = 'B';  // one byte of member b differs
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 300, discArchive));
    // The table is made from the altered archive itself, so its digest agrees with the copy and
    // the member checksum is what can tell the difference.
    ASSERT_TRUE(WriteInstalledCopy(ms_, 300, copyArchive));
    FileSetInstalledDataMode(1);
    // The directory in memory describes the members' place in the archive file.
    const uint32_t adler[2] = {stdfix::adler32(a), stdfix::adler32(b)};
    void* dir = MemRootHeap(kHeapMode)->Alloc(static_cast<uint32_t>(discArchive.size()), 16);
    std::memcpy(dir, discArchive.data(), discArchive.size());
    uint32_t start = DataPack::GetDataStartOffset(dir);
    // Offsets in the archive file count from its start.
    for (int i = 0; i < 2; ++i) {
        uint32_t off;
        std::memcpy(&off, static_cast<uint8_t*>(dir) + 16 + 4 * i, 4);
        // Turns an offset within the data into one within the file: member b lies 8 bytes into the
        // data, so its entry becomes start + 8.
        off += start;
        std::memcpy(static_cast<uint8_t*>(dir) + 16 + 4 * i, &off, 4);
    }
    uint32_t dataSize = static_cast<uint32_t>(discArchive.size());
    // The last entry's size is the data size minus its offset. With offsets now counted from the
    // file's start, the size field must cover the whole archive: (start + 16) - (start + 8) still
    // gives 8.
    std::memcpy(static_cast<uint8_t*>(dir) + 4, &dataSize, 4);
    FileFromArchive* checked =
        FileLoadArchiveMember(nullptr, 300, dir, 1, adler, nullptr, Heap(), 0);
    FileFromArchive* unchecked =
        FileLoadArchiveMember(nullptr, 300, dir, 1, nullptr, nullptr, Heap(), 0);
    FileFromArchive* beyond =
        FileLoadArchiveMember(nullptr, 300, dir, 9, adler, nullptr, Heap(), 0);
    RunGuest([&] {
        EXPECT_GE(PumpUntilLoaded(checked), 0);
        // A failed copy can switch the mode off, as the digest test above expects, so it is
        // switched on again before the member without a checksum list is pumped.
        FileSetInstalledDataMode(1);
        EXPECT_GE(PumpUntilLoaded(unchecked), 0);
        EXPECT_GE(PumpUntilLoaded(beyond), 0);
    });
    EXPECT_EQ(Text(checked), "member-b");  // checksum failed: read from the disc
    EXPECT_NE(checked->GetFlags() & FileBase::kFlagInstallFailed, 0u);
    EXPECT_EQ(Text(unchecked), "member-B");  // no list: nothing to compare, the copy is used
    EXPECT_EQ(Text(beyond), "member-a");     // index beyond the count reads entry 0
    // The directory was allocated by the test, not by the file layer, and is freed here once the
    // three loads are over.
    MemRootHeap(kHeapMode)->Free(dir);
}

TEST_F(FileLayerTest, DiscTakenOutMidLoadStopsUntilReady) {
    Bytes content(200000, 0);
    for (size_t i = 0; i < content.size(); ++i) {
        // Neighbouring bytes differ and the value wraps at 256 (index 37 gives 259, stored as 3),
        // so data that lands at a shifted position would usually fail the comparison.
        content[i] = static_cast<uint8_t>(i * 7);
    }
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 1, content));
    FileBase* f = NewFile();
    f->InitById(1, Heap(), 0);
    gFileManager->AddFile(nullptr, f);
    RunGuest([&] {
        // The disc is taken out while a read is outstanding, not between two requests, which is
        // the case the pump has to hold and later resume.
        while (f->GetState() != FileBase::kWaitRead) {
            Frame();
        }
        host::ejectDisc();
        for (int n = 0; n < 10; ++n) {
            int32_t before = f->GetState();
            Frame();
            EXPECT_EQ(f->GetState(), before);  // the pump does not step while the disc is out
        }
        host::insertDisc();
        EXPECT_GE(PumpUntilLoaded(f), 0);
    });
    ASSERT_EQ(f->GetSize(), 200000);
    EXPECT_EQ(std::memcmp(f->GetData(), content.data(), content.size()), 0);
}

TEST_F(FileLayerTest, QueueStepsOneUnfinishedFilePerFrame) {
    for (int id : {1, 2, 3}) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, id, Bytes(16, static_cast<uint8_t>(id))));
    }
    FileBase* files[3];
    for (int i = 0; i < 3; ++i) {
        files[i] = NewFile();
        files[i]->InitById(i + 1, Heap(), 0);
        gFileManager->AddFile(nullptr, files[i]);
    }
    // Static storage keeps these bytes alive until TearDown releases the file, which happens after
    // the test body has returned.
    static uint8_t memory[4] = {1, 2, 3, 4};
    FileBase* handed = NewFile();
    handed->InitFromMemory("mem", memory, Heap(), 0, 4);
    gFileManager->AddFile(nullptr, handed);
    EXPECT_EQ(gFileManager->QueueCount(), 3u);  // handed-in data is never queued
    RunGuest([&] {
        Frame();
        EXPECT_NE(files[0]->GetState(), FileBase::kNew);
        EXPECT_EQ(files[1]->GetState(), FileBase::kNew);
        // The second file must stay untouched for as long as the first is unfinished, so it is
        // checked before each further frame.
        while (!files[0]->IsLoaded()) {
            EXPECT_EQ(files[1]->GetState(), FileBase::kNew);
            Frame();
        }
        // This file is the last in the queue, so once it has loaded the ones before it are
        // finished too and the queue is empty.
        EXPECT_GE(PumpUntilLoaded(files[2]), 0);
    });
    EXPECT_EQ(gFileManager->QueueCount(), 0u);
}

// No frame is pumped here, so the named files need not exist; the test looks only at where AddFile
// places each object in the queue.
TEST_F(FileLayerTest, PriorityFilesGoBeforeUnstartedNormalOnes) {
    FileBase* normal[2];
    FileBase* prio[2];
    for (int i = 0; i < 2; ++i) {
        normal[i] = NewFile();
        const char* const normalNames[] = {"n0", "n1"};
        normal[i]->InitByPath(normalNames[i], Heap(), 0);
        gFileManager->AddFile(nullptr, normal[i]);
    }
    // The state is set before the priority files are added, because their place depends on it:
    // they go behind a started file but ahead of one still new, and keep their own order.
    normal[0]->state = FileBase::kWaitRead;  // started: stays ahead
    for (int i = 0; i < 2; ++i) {
        prio[i] = NewFile();
        const char* const prioNames[] = {"p0", "p1"};
        prio[i]->InitByPath(prioNames[i], Heap(), FileBase::kFlagPriority);
        gFileManager->AddFile(nullptr, prio[i]);
    }
    std::vector<FileBase*> order;
    for (ListLink* l = gFileManager->QueueHead()->queueLink.list->first; l; l = l->next) {
        order.push_back(l->Get<FileBase>());
    }
    EXPECT_EQ(order, (std::vector<FileBase*>{normal[0], prio[0], prio[1], normal[1]}));
    // No request was ever made for this file, so the pretended state is taken back before TearDown
    // releases it.
    normal[0]->state = FileBase::kNew;
}

TEST_F(FileLayerTest, ReleaseDeletesChildrenAndArchiveSharesItsHandle) {
    Bytes a = stdfix::bytesOf("AAAA"), b = stdfix::bytesOf("BBBBBB");
    Bytes archive = stdfix::buildPack({{"a", a}, {"b", b}}, false, 0);
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 28, archive));
    FileArchive* arc = NewFile<FileArchive>();
    arc->InitById(28, Heap(), 0);
    gFileManager->AddFile(nullptr, arc);
    void* dir = MemRootHeap(kHeapMode)->Alloc(static_cast<uint32_t>(archive.size()), 16);
    std::memcpy(dir, archive.data(), archive.size());
    uint32_t start = DataPack::GetDataStartOffset(dir);
    for (int i = 0; i < 2; ++i) {
        uint32_t off;
        std::memcpy(&off, static_cast<uint8_t*>(dir) + 16 + 4 * i, 4);
        // As in the member checksum test, the offsets are moved to count from the start of the
        // file, and the size field below is widened to match.
        off += start;
        std::memcpy(static_cast<uint8_t*>(dir) + 16 + 4 * i, &off, 4);
    }
    uint32_t dataSize = static_cast<uint32_t>(archive.size());
    std::memcpy(static_cast<uint8_t*>(dir) + 4, &dataSize, 4);
    FileArchiveMember* m = NewFile<FileArchiveMember>();
    m->InitByIdFromPack(28, dir, 1, nullptr, Heap(), 0);
    gFileManager->AddFile(arc, m);
    RunGuest([&] {
        // Waiting for the archive also waits for its member: IsLoaded takes the children into
        // account, while GetState tells about the object alone. That is why the member's text can
        // be read straight afterwards.
        EXPECT_GE(PumpUntilLoaded(arc), 0);
        EXPECT_EQ(arc->GetState(), FileBase::kLoaded);
        EXPECT_NE(arc->handle, -1);  // kept open for the members
        EXPECT_EQ(Text(m), "BBBBBB");
        // Two files are loaded but one handle is open, so the member read through the archive's
        // handle.
        EXPECT_EQ(FileDevice::TrackedHandles(), 1);
        FileRelease(arc);  // closes the shared handle, deletes the member
        EXPECT_EQ(FileDevice::TrackedHandles(), 0);
    });
    // The count includes the member, so zero shows that it went with its parent and must not be
    // used or released again.
    EXPECT_EQ(gFileManager->FileCount(), 0u);
    MemRootHeap(kHeapMode)->Free(dir);
}

}  // namespace

namespace {

TEST_F(FileLayerTest, SampleDiscPackLoadsByIdWithItsTextures) {
    ASSERT_GT(stdfix::writeSampleDiscFiles(disc_), 0);
    {
        HeapScope scope(MemRootHeap(kHeapInstance));
        // The fixture does not create a texture manager, so this test makes one before the pack
        // loads and registers its texture.
        gTextureManager = new TextureManager;
    }
    // Pack 259 ("world_map") is one of the generic sample packs.
    FileBase* pack = QlvManager::LoadPack(nullptr, 259, Heap(), 0);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(FileGetById(259), pack);
    RunGuest([&] { EXPECT_GE(PumpUntilLoaded(pack), 0); });
    auto* layout = dynamic_cast<QlvResource*>(FileFindResource(pack, "QLV", "world_map"));
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->textureCount, 1u);
    auto* texture = dynamic_cast<FileTexture*>(layout->textures[0]);
    ASSERT_NE(texture, nullptr);
    EXPECT_GE(texture->textureId, 0);
    // The manager points at the texture inside the resource object and holds no copy, so the entry
    // has to go when that object is released.
    EXPECT_EQ(gTextureManager->Find(texture->textureId), &texture->texture);
    EXPECT_EQ(texture->texture.width, 16);
    FileBase* palette = FileFindResource(pack, "PAL", "pal");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetSize(), 64);
    int32_t id = texture->textureId;
    // The pack is released while the texture manager still exists, and the id is kept beforehand
    // because the texture object is gone after this call.
    FileRelease(pack);
    EXPECT_EQ(gTextureManager->Find(id), nullptr);  // released with its layout
    {
        HeapScope scope(MemRootHeap(kHeapInstance));
        delete gTextureManager;
        gTextureManager = nullptr;
    }
}

TEST_F(FileLayerTest, ResourceSetHandsItsMembersTheirEntries) {
    // A resource-set pack whose entries are named after its members' files.
    Bytes member = stdfix::sampleLayoutPack(141);
    Bytes set = stdfix::buildPack({{"club_house_top.arch", member}, {"other", Bytes(4)}}, true, 16);
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 140, set));
    FileBase* setFile = QlvManager::LoadSetPack(nullptr, 140, Heap(), 0);
    FileBase* child = QlvManager::LoadPack(setFile, 141, Heap(), 0);
    EXPECT_EQ(gFileManager->QueueCount(), 1u);  // the member is never read on its own
    RunGuest([&] { EXPECT_GE(PumpUntilLoaded(setFile), 0); });
    ASSERT_TRUE(child->IsLoaded());
    EXPECT_EQ(child->GetSize(), static_cast<int32_t>(member.size()));
    EXPECT_NE(FileFindResource(child, "QLV", "club_house_top"), nullptr);
    // A member added once the set has loaded gets its entry at once.
    FileBase* late = QlvManager::LoadPack(setFile, 141, Heap(), 0);
    // No frame has run since the member was added, so the entry was handed over during the call
    // itself.
    EXPECT_TRUE(late->IsLoaded());
}

TEST_F(FileLayerTest, ResourceSetRefusesAMemberItHasNoEntryFor) {
    // Entry 0 is some other file's: the member must not be handed it.
    Bytes set =
        stdfix::buildPack({{"other.arch", Bytes(8, 3)}, {"club_house.arch", Bytes(4)}}, true, 16);
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 140, set));
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 142, Bytes(6, 9)));
    FileBase* setFile = QlvManager::LoadSetPack(nullptr, 140, Heap(), 0);
    FileBase* child = QlvManager::LoadPack(setFile, 141, Heap(), 0);  // club_house_top.arch
    // A child that reads its own file keeps doing so.
    FileBase* own = QlvManager::LoadFile(setFile, 142, Heap(), 0);
    // The set's own data does load, but the pump gives up after 20 frames with -1, because a
    // refused child keeps IsLoaded false for the parent.
    RunGuest([&] { EXPECT_EQ(PumpUntilLoaded(setFile, 20), -1); });
    EXPECT_EQ(setFile->GetState(), FileBase::kLoaded);
    EXPECT_EQ(child->GetState(), FileBase::kError);
    EXPECT_EQ(child->GetData(), nullptr);
    EXPECT_TRUE(own->IsLoaded());
    EXPECT_EQ(own->GetSize(), 6);
    // The refused member does not stay queued for another try, unlike a failed read of a file's
    // own, which goes back to its open.
    EXPECT_EQ(gFileManager->QueueCount(), 0u);
    // A member added once the set has loaded is refused at once too.
    FileBase* late = QlvManager::LoadPack(setFile, 141, Heap(), 0);
    EXPECT_EQ(late->GetState(), FileBase::kError);
    EXPECT_EQ(late->GetData(), nullptr);
}

TEST_F(FileLayerTest, SampleDiscSetsHandEachMemberItsOwnFile) {
    // The sets the menus load and the members they ask of them.
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> sets = {
        {274, {241, 428, 332, 334}},
        {286, {393}},
        {290, {200, 204, 260, 398}},
        {292, {200, 239, 260, 398}},
    };
    const std::vector<std::pair<int32_t, Bytes>> files = stdfix::sampleDiscFiles();
    auto bytesOf = [&](int32_t id) {
        auto it =
            std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == id; });
        // An id that is not among the sample files gives an empty buffer, which the assertion in
        // the loop turns into a failure.
        return it != files.end() ? it->second : Bytes();
    };
    for (const auto& [setId, members] : sets) {
        SCOPED_TRACE(setId);
        Bytes set = bytesOf(setId);
        ASSERT_FALSE(set.empty());
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, setId, set));
        FileBase* setFile = QlvManager::LoadSetPack(nullptr, setId, Heap(), 0);
        std::vector<FileBase*> loaded;
        for (int32_t id : members) {
            // The flag keeps the member from reading its own file. In the test above the same call
            // without it loads the file from the disc even though it has a parent.
            loaded.push_back(QlvManager::LoadFile(setFile, id, Heap(), FileBase::kFlagNoQueue));
        }
        RunGuest([&] { EXPECT_GE(PumpUntilLoaded(setFile), 0); });
        for (size_t i = 0; i < members.size(); ++i) {
            SCOPED_TRACE(members[i]);
            ASSERT_TRUE(loaded[i]->IsLoaded());
            // Handed the entry that bears its own file name, not the first one.
            const int32_t entry =
                DataPack::FindExactIndex(setFile->GetData(), loaded[i]->GetName());
            ASSERT_GE(entry, 0) << loaded[i]->GetName();
            // The addresses are compared, not the bytes: a member's data lies inside the set's
            // block, so it is valid only as long as the set is.
            EXPECT_EQ(loaded[i]->GetData(),
                      DataPack::GetEntry(setFile->GetData(), static_cast<uint32_t>(entry)));
        }
        // Some members, such as 200 and 260, occur in more than one set, so each set and its
        // children are released before the next is loaded.
        FileRelease(setFile);
    }
}

}  // namespace

namespace {

TEST_F(FileLayerTest, PreloadsAndTheStickWatch) {
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 2, Bytes(12, 1)));
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 3, Bytes(20, 2)));
    ASSERT_TRUE(WriteInstalledCopy(ms_, 3, Bytes(20, 2)));
    FileBase* a = NewFile();
    a->InitById(2, Heap(), 0);
    gFileManager->AddFile(nullptr, a);
    gFileManager->AddPreload(a);
    // The first file was initialised with the mode off and comes from the disc; the second is
    // initialised after this line and uses its installed copy.
    FileSetInstalledDataMode(1);
    FileBase* b = NewFile();
    b->InitById(3, Heap(), 0);
    gFileManager->AddFile(nullptr, b);
    gFileManager->AddPreload(b);
    EXPECT_FALSE(gFileManager->ArePreloadsLoaded());
    FileSetStickWatch(1);
    EXPECT_TRUE(FileIsStickWatched());
    RunGuest([&] {
        EXPECT_EQ(FileSizeById(3), 20);
        // The removal has to hit the installed file while its read is outstanding, so that there
        // is a load to cancel.
        while (b->GetState() != FileBase::kWaitRead) {
            Frame();
        }
        // The stick goes: the pump cancels the installed load, which starts over.
        FileStickRemoved();
        EXPECT_EQ(FileGetStickWatch(), 2);
        // Removing the stick just changes the watch state; the cancelling happens in the next
        // Update, which also leaves the reload request at 0.
        Frame();
        EXPECT_EQ(FileGetReloadRequest(), 0);
        EXPECT_GE(b->GetState(), FileBase::kCancel);
        FileStickInserted();
        EXPECT_GE(PumpUntilLoaded(b), 0);
    });
    EXPECT_TRUE(gFileManager->ArePreloadsLoaded());
    // Releasing the preloads deletes both files from the manager, so neither pointer may be used
    // after this.
    gFileManager->ReleasePreloads();
    EXPECT_EQ(gFileManager->FileCount(), 0u);
    // The fixture's set-up and tear-down do not call this, so the test switches the watch off
    // itself.
    FileSetStickWatch(0);
}

}  // namespace
