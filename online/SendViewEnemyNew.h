#pragma once
// The live picture of an online race, on the networked live-picture objects ("PreSyncServer" and
// "PreSyncClient", one each player makes). The player's own copy writes: ten times a second, while
// the race runs and the ping allows, it asks the renderer for the picture of the player's run
// (myRender, drawn by the render camera only when asked), encodes it as a small JPEG and puts it
// into the object's stream once. The opponent's copy reads: each frame that arrives is decoded
// into one texture, kept for the whole race, which myImage shows.
//
// Frames come from the other player: one that does not decode, or is smaller than the frame size,
// is dropped and the last good picture stays.

#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"

namespace tb {

class RoomService;

class SendViewEnemyNew final : public Component {
public:
    static constexpr int kQuality = 75;
    static constexpr float kInterval = 0.1f;
    // A 60 x 80 frame at quality 75 is 2 to 3 KB; a frame far over that is not a live view.
    static constexpr size_t kMaxFrameBytes = 32 * 1024;
    static constexpr int kMaxFrameSide = 512;

    TextureRef myRender;
    Handle<Image> myImage;
    int widthImage = 60, heighImage = 80;
    bool isWriting = true;
    int maxPing = 500;
    TextureRef sendImage, receiveImage;
    std::vector<uint8_t> byteImage;
    bool statusSend = false;
    SpriteRect rectImage;

    void CallStart();
    void UpdateSendImage();
    void Update() override;

    // Frames sent and shown, and those dropped as bad, for the dump and the tests.
    int framesSent() const { return framesSent_; }
    int framesShown() const { return framesShown_; }
    int framesDropped() const { return framesDropped_; }

    static void Describe(TypeDescriber<SendViewEnemyNew>& d);

private:
    void Capture();
    void Show(const std::vector<uint8_t>& bytes);
    int StreamId() const;
    RoomService& rooms() const;

    bool started_ = false;
    bool captureAsked_ = false;
    uint64_t lastReadBack_ = 0;
    int framesSent_ = 0, framesShown_ = 0, framesDropped_ = 0;
    std::vector<uint8_t> incoming_;
};

}  // namespace tb
