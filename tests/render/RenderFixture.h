#pragma once
// Renders scenes built from JSON into an offscreen window (software GL) and reads pixels back.
// Set TB_TEST_SHOTS=DIR to keep a PNG of every picture a test looks at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"

namespace tb::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    RenderTest();
    ~RenderTest() override;

    void LoadScene(const std::string& json);
    // Draws one frame and keeps the picture; `shot` names the PNG kept under TB_TEST_SHOTS.
    void Draw(const std::string& shot = "");
    // A pixel of the last picture, origin bottom left.
    Rgb At(int x, int y) const;
    // The average over a square of side 2r+1, to step over edges and dithering.
    Rgb Around(int x, int y, int r = 2) const;
    GameObject* Find(const std::string& path) const { return engine->Find(path, true); }

    static std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    RenderSystem* renderer = nullptr;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// The distance between two colours, as the largest channel difference.
int Distance(Rgb a, Rgb b);

}  // namespace tb::testing
