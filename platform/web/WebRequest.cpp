/*
 * Holds what happens to a request at its end: storing the answer once, telling whoever waits, and
 * reordering picture rows for textures.
 */
#include "platform/web/WebRequest.h"

#include <algorithm>
#include <utility>

namespace tb {

std::vector<uint8_t> WebPicture::BottomUpRows() const {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> out(rgba.size());
    // If rgba is too short for width x height the loop copies nothing and the result stays
    // zero-filled. With height 3, row 0 goes to row 2.
    for (int y = 0; y < height && row * static_cast<size_t>(height) <= rgba.size(); ++y) {
        const auto from = rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y));
        std::copy(from, from + static_cast<std::ptrdiff_t>(row),
                  out.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)));
    }
    return out;
}

void WebRequest::Finish(long responseCode, std::string text, std::string error) {
    // The first outcome stands; later calls change nothing and call nobody.
    if (done_) return;
    done_ = true;
    responseCode_ = responseCode;
    text_ = std::move(text);
    error_ = std::move(error);
    if (onDone) {
        // The callback may drop the last other reference to this request.
        auto callback = std::move(onDone);
        onDone = nullptr;
        callback(*this);
    }
}

WaitCondition WaitForRequest(WebRequestRef request) {
    // A null request counts as done, so a routine does not wait on it forever.
    return WaitUntil([request = std::move(request)] { return !request || request->isDone(); });
}

}  // namespace tb
