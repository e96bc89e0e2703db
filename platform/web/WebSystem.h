#pragma once
// Web requests on libcurl's multi interface. Transfers advance without blocking when the engine
// polls the system once a frame (its input phase), so every answer is delivered on the main
// thread before the frame's updates and routines run. Downloaded pictures are decoded on a worker
// thread (a large one takes tens of milliseconds) and delivered by a later poll.
//
// Every request has a time limit and follows at most a few redirects; only http and https are
// accepted, for the first address and for every redirect. Picture downloads are limited to 2 MB
// and 2048x2048 pixels. A failure of any kind ends the request with an error text, never a crash.
// Addresses are logged without their query, which may carry access keys.

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/web/WebRequest.h"

typedef void CURLM;

namespace tb {

class Engine;

struct WebRequestOptions {
    float timeoutSeconds = 15;
    float connectTimeoutSeconds = 10;
    size_t maxBytes = 0;  // largest accepted answer body; 0: pictures 2 MB, text without limit
    int maxRedirects = 5;
    // false: the caller reports a failure itself, at the level it deserves (a fetch that is
    // expected to fail while the game is offline is no error).
    bool logFailure = true;
};

using WebFormFields = std::vector<std::pair<std::string, std::string>>;

class WebSystem : public EngineSystem {
public:
    static constexpr size_t kMaxPictureBytes = 2 * 1024 * 1024;

    // The engine's web system, added on first use.
    static WebSystem& Of(Engine& engine);

    WebSystem();
    ~WebSystem() override;  // unfinished requests end with the error "cancelled"
    WebSystem(const WebSystem&) = delete;
    WebSystem& operator=(const WebSystem&) = delete;

    WebRequestRef Get(const std::string& address, const WebRequestOptions& options = {});
    // An application/x-www-form-urlencoded POST of the fields, in order.
    WebRequestRef PostForm(const std::string& address, const WebFormFields& fields,
                           const WebRequestOptions& options = {});
    // A GET whose answer is decoded as a PNG or JPEG picture.
    WebRequestRef GetPicture(const std::string& address, const WebRequestOptions& options = {});
    // Ends the request at once with the error "aborted"; nothing happens when it is already done.
    void Abort(const WebRequestRef& request);

    // Advances every transfer and completes the finished ones. waitMilliseconds > 0 first waits up
    // to that long for network activity (tools and tests that have no frame loop).
    void Poll(int waitMilliseconds = 0);
    // Requests not yet done: transfers, and pictures being decoded.
    size_t pendingCount() const { return transfers_.size() + decodes_.size(); }

    void PollInput() override { Poll(); }

private:
    struct Transfer;
    enum class Kind { text, picture };
    WebRequestRef Start(Kind kind, const std::string& address, const std::string* postBody,
                        const WebRequestOptions& options);
    struct Decode;
    void Complete(Transfer& transfer, int curlResult);
    void FinishDecodes();
    void Release(Transfer& transfer);
    static size_t WriteBody(char* data, size_t size, size_t count, void* transfer);

    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<std::unique_ptr<Decode>> decodes_;
};

// A form field or query value: RFC 3986's unreserved characters stay, every other byte is
// percent-encoded.
std::string FormEncode(const std::string& value);

// The address without user information, query or fragment: "https://host/path".
std::string SafeAddress(const std::string& address);

// The schemes a request may be redirected to: an https request stays on https, so that a redirect
// can never send its form fields or read its answer in the clear.
const char* RedirectProtocolsFor(std::string_view address);

}  // namespace tb
