/*
 * Checks how the settings in a LightSet reach the 3D library's lights, record i driving light i.
 * The tests fill records, call Apply and read the outcome back through wqGetLight. LightSetTable
 * keeps sets by slot and applies one slot to those same lights. The lights are global, so the
 * fixture sets them up afresh before each test.
 */
#include "standard/human3d/LightSet.h"

#include <gtest/gtest.h>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/wq/wqLight.h"

namespace {

class LightSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        wqInitLights();
        LightSet::SetWorldStack(nullptr);
    }
};

TEST_F(LightSetTest, OnlyEnabledOneLightsAreOn) {
    LightSet set;
    set.records[0].enabled = 1;
    set.records[0].diffuse[0] = 0.5f;
    set.records[0].direction[0] = 1.0f;
    set.records[0].intensity = 0.5f;
    set.records[1].enabled = 2;
    set.records[2].enabled = 1;
    set.records[2].type = 1;  // keeps the library light's description
    set.records[2].alpha = 0.25f;
    wqSetLightDiffuse(2, 0.1f, 0.2f, 0.3f);
    // Light 1 is on beforehand, so finding it off shows that Apply switches lights off as well as
    // on, and that an enabled value of 2 does not count as 1.
    wqSetLightEnable(1, 1);
    set.Apply();
    EXPECT_EQ(wqGetLight(0)->enable, 1);
    EXPECT_EQ(wqGetLight(0)->diffuse[0], 0.5f);
    EXPECT_EQ(wqGetLight(0)->direction[0], 1.0f);
    EXPECT_EQ(wqGetLight(0)->intensity, 0.5f);
    EXPECT_EQ(wqGetLight(0)->type, 0x10000);
    EXPECT_EQ(wqGetLight(1)->enable, 0);
    EXPECT_EQ(wqGetLight(2)->enable, 1);
    EXPECT_EQ(wqGetLight(2)->diffuse[1], 0.2f);
    EXPECT_EQ(wqGetLight(2)->alpha, 0.25f);
    EXPECT_EQ(wqGetLight(3)->enable, 0);

    set.Reset();
    set.Apply();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(wqGetLight(i)->enable, 0) << i;
    }
}

TEST_F(LightSetTest, TableCopiesFieldsIntoItsSlot) {
    GetMemoryManager().Init();
    {
        // The inner block makes the scope end, after the table is deleted, before Term shuts the
        // memory manager down.
        HeapScope scope(MemRootHeap(kHeapInstance));
        LightSetTable* table = new LightSetTable;
        LightSet set;
        set.records[3].enabled = 1;
        set.records[3].specular[2] = 0.75f;
        table->SetLights(5, &set);
        EXPECT_EQ(table->Slot(5).records[3].enabled, 1);
        EXPECT_EQ(table->Slot(5).records[3].specular[2], 0.75f);
        EXPECT_EQ(table->Slot(4).records[3].enabled, 0);
        table->Apply(5);
        EXPECT_EQ(wqGetLight(3)->enable, 1);
        EXPECT_EQ(wqGetLight(3)->specular[2], 0.75f);
        delete table;
    }
    GetMemoryManager().Term();
}

}  // namespace
