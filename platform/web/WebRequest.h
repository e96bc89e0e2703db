#pragma once
// One web request and its answer. The WebSystem fills it in on the main thread, in the frame's
// input phase, so game code reads it without locks: poll isDone(), set onDone, or await it in a
// routine:
//
//     auto request = WebSystem::Of(engine()).Get(address);
//     co_await WaitForRequest(request);
//     if (request->error().empty()) Use(request->text());

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/time/Routine.h"

namespace tb {

// A decoded picture: RGBA, 8 bits a channel, rows from the top down.
struct WebPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The same pixels with the bottom row first, the order textures keep (Texture::SetPixels).
    std::vector<uint8_t> BottomUpRows() const;
};

class WebRequest {
public:
    bool isDone() const { return done_; }
    // The HTTP status of the last answer, 0 when none arrived (no connection, time-out, refused
    // address).
    long responseCode() const { return responseCode_; }
    // The answer's body; HTTP errors keep theirs. Empty for pictures.
    const std::string& text() const { return text_; }
    // "" on success; otherwise what went wrong, for the log ("HTTP 404", "timed out after 10 s").
    const std::string& error() const { return error_; }
    bool succeeded() const { return done_ && error_.empty(); }
    // Picture requests: the decoded picture once succeeded().
    const WebPicture& picture() const { return picture_; }
    // The address without its query, for messages that may be logged.
    const std::string& safeAddress() const { return safeAddress_; }

    // Called once, on the main thread, when the request completes or fails.
    std::function<void(const WebRequest&)> onDone;

private:
    friend class WebSystem;
    void Finish(long responseCode, std::string text, std::string error);

    bool done_ = false;
    long responseCode_ = 0;
    std::string text_;
    std::string error_;
    WebPicture picture_;
    std::string safeAddress_;
};

using WebRequestRef = std::shared_ptr<WebRequest>;

// A routine wait that ends when the request is done (answered, failed, timed out or aborted).
WaitCondition WaitForRequest(WebRequestRef request);

}  // namespace tb
