#include <gtest/gtest.h>

#include "standard/ui/DataWidgets.h"

TEST(DataWidgets, HexChartPutsEachValueOnItsAxis) {
    AbilityHexChart chart;
    const uint8_t values[6] = {10, 20, 30, 40, 50, 60};
    chart.SetValues(1, values);
    // Top, upper right, lower right, bottom, lower left, upper left.
    const float expected[6] = {10, 20, 40, 30, 60, 50};
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(chart.Radius(k), expected[k] * 0.2525f) << k;
    }
    const float white[4] = {255, 255, 255, 255};
    chart.SetScale(1.0f);
    chart.SetValues(0, values);
    chart.Layout(white, 100, 50);
    const WidgetVertex* v = chart.Vertices();
    EXPECT_FLOAT_EQ(v[0].x, 100);
    EXPECT_FLOAT_EQ(v[1].y, 40);          // top: 10 up
    EXPECT_FLOAT_EQ(v[10].y, 50 + 30);    // triangle 3 starts at the bottom
    EXPECT_FLOAT_EQ(v[17].y, 40);         // the last triangle closes on the top
    EXPECT_EQ(v[0].colour, 0xFFC718B2u);  // scheme 0 (1, 0.7843, 0.098, 0.7) in white
    const float half[4] = {128, 128, 128, 128};
    chart.Layout(half, 0, 0);
    EXPECT_EQ(chart.Vertices()[0].colour, 0x80640C59u);
}

TEST(DataWidgets, GridMarkerAndDot) {
    const struct {
        int32_t cell, level, x, y, size;
    } cells[] = {{12, 0, 22, 22, 7}, {0, 1, 5, 5, 7}, {24, 2, 40, 40, 14}, {7, -3, 22, 13, 7}};
    for (const auto& c : cells) {
        GridMarker m;
        m.Place(c.cell, c.level);
        EXPECT_EQ(m.x, c.x) << c.cell;
        EXPECT_EQ(m.y, c.y) << c.cell;
        EXPECT_EQ(m.size, c.size) << c.cell;
    }
    PositionDot dot;
    dot.SetPosition(65535, 0);
    dot.SetColorIndex(2);
    const float white[4] = {255, 255, 255, 255};
    dot.Layout(white, 100.4f, 10.0f);
    EXPECT_FLOAT_EQ(dot.ScreenX(), 140.0f);
    EXPECT_FLOAT_EQ(dot.ScreenY(), 14.0f);
    EXPECT_EQ(dot.Colour(), 0xFF0000B2u);
    WidgetVertex fan[300];
    const int32_t n = dot.BuildFan(fan, 300);
    EXPECT_EQ(n % 3, 0);
    EXPECT_GT(n, 30);
    EXPECT_FLOAT_EQ(fan[1].x, 140.0f);
    EXPECT_FLOAT_EQ(fan[1].y, 17.0f);  // radius 3 pixels along angle 0
    // A hidden dot keeps its layout.
    dot.SetHidden(true);
    dot.Layout(white, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(dot.ScreenX(), 40.0f);
}

TEST(DataWidgets, GradientDiscStripRunsRoundItsCentre) {
    GradientDisc disc;
    disc.offsetX = 10;
    disc.offsetY = 5;
    disc.radius = 20;
    const float white[4] = {255, 255, 255, 255};
    disc.Layout(100, 50, 40, 40, white);
    EXPECT_EQ(disc.InnerColour(), 0xFFB200B2u);
    EXPECT_EQ(disc.RimColour(), 0xFFB24CB2u);
    WidgetVertex strip[50];
    disc.BuildStrip(strip);
    EXPECT_FLOAT_EQ(strip[0].x, 110.0f);
    EXPECT_FLOAT_EQ(strip[0].y, 55.0f);
    EXPECT_NEAR(strip[1].x, 130.0f, 1e-3f);   // angle 0
    EXPECT_NEAR(strip[13].y, 75.0f, 1e-2f);   // pair 6: 90 degrees
    EXPECT_NEAR(strip[49].x, 130.0f, 1e-2f);  // pair 24 closes the turn
    EXPECT_EQ(strip[49].colour, disc.RimColour());
}
