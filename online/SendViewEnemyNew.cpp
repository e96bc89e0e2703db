/*
 * Carries the live picture in both directions, with isWriting choosing the half an object plays.
 * On the writing side a repeating timer asks for a read-back, Update notices when it has arrived,
 * Capture encodes it, and the same Update puts the bytes into the stream. On the reading side
 * Update polls the stream and hands each new frame to Show. CallStart has to run first, because it
 * creates the textures and Update does nothing before it; Modules::startViewOnline then gates both
 * halves.
 */
#include "online/SendViewEnemyNew.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/JpegCodec.h"
#include "platform/rooms/RoomSystem.h"
#include "state/Modules.h"

namespace tb {

RoomService& SendViewEnemyNew::rooms() const { return RoomSystem::Of(engine()).service(); }

// An id of 0 counts as no stream: Update neither writes nor reads with it.
int SendViewEnemyNew::StreamId() const { return RoomSystem::Of(engine()).IdOf(gameObject()); }

void SendViewEnemyNew::CallStart() {
    statusSend = false;
    // Both sides are held to 1..512 before they size the textures, the sprite's rectangle and the
    // pixel buffer in Capture.
    widthImage = std::clamp(widthImage, 1, kMaxFrameSide);
    heighImage = std::clamp(heighImage, 1, kMaxFrameSide);
    rectImage = {0, 0, static_cast<float>(widthImage), static_cast<float>(heighImage)};
    // A repeated start drops the earlier timer first, so that two never run side by side.
    CancelInvoke("UpdateSendImage");
    captureAsked_ = false;
    if (isWriting) {
        sendImage = std::make_shared<Texture>(widthImage, heighImage);
        // Takes the present count as the baseline, so that a read-back finished before the start
        // is not mistaken for a new picture.
        if (myRender) lastReadBack_ = myRender->readBackCount();
        InvokeRepeating("UpdateSendImage", kInterval, kInterval);
    } else {
        receiveImage = std::make_shared<Texture>(widthImage, heighImage);
    }
    started_ = true;
}

void SendViewEnemyNew::UpdateSendImage() {
    if (!isWriting || !Modules::startViewOnline || !myRender) return;
    // A slow connection skips only this tick; the timer tries again a tenth of a second later.
    if (rooms().PingMilliseconds() > maxPing) return;
    // The picture is drawn and read back at the end of this frame; the next frame encodes it.
    myRender->RequestReadBack();
    captureAsked_ = true;
}

void SendViewEnemyNew::Update() {
    if (!started_ || !Modules::startViewOnline) return;
    if (isWriting) {
        // The count moves when a read-back completes. Until then captureAsked_ stays set and later
        // frames check again.
        if (captureAsked_ && myRender && myRender->readBackCount() != lastReadBack_) {
            lastReadBack_ = myRender->readBackCount();
            captureAsked_ = false;
            Capture();
        }
        if (statusSend) {
            if (const int id = StreamId()) {
                rooms().WriteStream(id, byteImage);
                ++framesSent_;
            }
            // Cleared even when there was no stream id, so that frame is discarded, not sent late.
            statusSend = false;
        }
        return;
    }
    if (!myImage) return;
    const int id = StreamId();
    if (id && rooms().ReadStream(id, incoming_)) Show(incoming_);
}

// Copies the part the render and the frame share. For a 60 x 80 frame and a 50 x 100 render, w is
// 50 and h is 80: 200 bytes go into each 240-byte row, and the last 10 pixels stay zero.
void SendViewEnemyNew::Capture() {
    const Texture& render = *myRender;
    const int w = std::min(widthImage, render.width()), h = std::min(heighImage, render.height());
    if (w <= 0 || h <= 0 || render.pixels().empty()) return;
    // The bottom-left frame-sized part of the picture, as the texture holds it (rows bottom up).
    std::vector<uint8_t> rgba(static_cast<size_t>(widthImage) * static_cast<size_t>(heighImage) * 4, 0);
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // Source and target rows differ in length, so each offset uses its own texture's width.
        std::memcpy(&rgba[static_cast<size_t>(y) * static_cast<size_t>(widthImage) * 4],
                    &render.pixels()[static_cast<size_t>(y) * static_cast<size_t>(render.width()) * 4], row);
    }
    sendImage->SetPixels(widthImage, heighImage, std::move(rgba));
    std::string error;
    std::vector<uint8_t> jpeg = Jpeg::EncodeTexture(*sendImage, widthImage, heighImage, kQuality, error);
    if (jpeg.empty()) {
        Log::Warning("SendViewEnemyNew: a frame of the live view is not sent: " + error);
        return;
    }
    byteImage = std::move(jpeg);
    statusSend = true;  // a frame not sent yet is replaced
}

void SendViewEnemyNew::Show(const std::vector<uint8_t>& bytes) {
    Jpeg::Limits limits;
    limits.maxBytes = kMaxFrameBytes;
    limits.maxSide = kMaxFrameSide;
    std::string error;
    std::optional<Jpeg::Picture> picture = Jpeg::Decode(bytes.data(), bytes.size(), limits, error);
    // rectImage always covers the full frame size, so a smaller picture would not fill it. With a
    // 60 x 80 frame, 60 x 79 is refused and 64 x 80 is accepted.
    if (picture && (picture->width < widthImage || picture->height < heighImage)) {
        error = "a frame of " + std::to_string(picture->width) + " x " + std::to_string(picture->height) +
                " is smaller than " + std::to_string(widthImage) + " x " + std::to_string(heighImage);
        picture.reset();
    }
    if (!picture) {
        // Once per race: a peer that keeps sending bad frames must not flood the log.
        if (framesDropped_++ == 0)
            Log::Warning("SendViewEnemyNew: a frame of the opponent's live view is dropped: " + error);
        return;
    }
    byteImage = bytes;
    const size_t stride = static_cast<size_t>(picture->width) * 4;
    std::vector<uint8_t> flipped(picture->rgba.size());
    // Decoded rows run from the top down and the texture's from the bottom up, so with 80 rows,
    // row 0 takes row 79.
    for (int y = 0; y < picture->height; ++y) {
        std::memcpy(&flipped[static_cast<size_t>(y) * stride],
                    &picture->rgba[static_cast<size_t>(picture->height - 1 - y) * stride], stride);
    }
    // The same texture every frame: the renderer refreshes its copy in place.
    receiveImage->SetPixels(picture->width, picture->height, std::move(flipped));
    Sprite sprite;
    sprite.runtimeTexture = receiveImage;
    sprite.rect = rectImage;
    sprite.pivot = {0.5f, 0.5f};
    if (!(myImage->sprite == sprite)) myImage->sprite = sprite;
    ++framesShown_;
}

void SendViewEnemyNew::Describe(TypeDescriber<SendViewEnemyNew>& d) {
    using S = SendViewEnemyNew;
    d.Field("myRender", &S::myRender)
        .Field("myImage", &S::myImage)
        .Field("widthImage", &S::widthImage)
        .Field("heighImage", &S::heighImage)
        .Field("isWriting", &S::isWriting)
        .Field("maxPing", &S::maxPing)
        .Field("statusSend", &S::statusSend);
    // UpdateSendImage is registered under the same name that CallStart passes to InvokeRepeating
    // and CancelInvoke.
    d.Operation("CallStart", &S::CallStart).Operation("UpdateSendImage", &S::UpdateSendImage);
}

TB_COMPONENT(SendViewEnemyNew)

}  // namespace tb
