#pragma once
// Draws one picture of the contact sheet: a model, a template (optionally posed by a clip) or a
// texture, alone in front of a plain background, framed to fill the cell, lit the way
// docs/art.md lights the game (a warm sun from the upper left, a sky-blue ambient).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"

namespace tb {

struct SheetPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top down
};

class SheetRenderer {
public:
    // Opens an offscreen window of cell × cell pixels; false with `error` when there is no GL.
    bool Open(int cell, const std::string& assetsDir, const std::string& generatedDir, std::string& error);
    ~SheetRenderer();

    SheetPicture Mesh(const std::string& mesh);
    // The template, turned to face the camera; with a clip, posed at `clipTime` of its length.
    SheetPicture Template(const std::string& name, const std::string& clip = {}, float clipTime = 0);
    SheetPicture Texture(const std::string& name);
    // How far figures are turned about y (180: facing the camera; 90: running to the right).
    void SetFigureYaw(float degrees) { yaw_ = degrees; }

private:
    SheetPicture Draw(const Json& subject, const std::string& clip, float clipTime, bool flat);

    int cell_ = 0;
    float yaw_ = 180;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Engine> engine_;
    RenderSystem* renderer_ = nullptr;
};

}  // namespace tb
