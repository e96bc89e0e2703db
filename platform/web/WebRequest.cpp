#include "platform/web/WebRequest.h"

#include <utility>

namespace tb {

void WebRequest::Finish(long responseCode, std::string text, std::string error) {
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
    return WaitUntil([request = std::move(request)] { return !request || request->isDone(); });
}

}  // namespace tb
