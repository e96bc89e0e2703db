/*
 * Runs HTTP requests through one libcurl multi handle and hands their results to WebRequest
 * objects. Start puts a Transfer on transfers_, and Poll, which has to be called again and again,
 * moves the data and passes ended transfers to Complete. That finishes the request, or sends a
 * picture to a worker thread and keeps a Decode on decodes_ until a later Poll collects it.
 * Finishing runs callbacks that may start or abort requests, so Poll takes an entry off its list
 * before finishing it.
 */
#include "platform/web/WebSystem.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/web/PictureDecoder.h"

namespace tb {

// libcurl holds plain pointers into this object (write target, private pointer, error buffer), so
// it must stay at one address until Release. The list owns it through a unique_ptr, which can move
// without moving the object.
struct WebSystem::Transfer {
    Kind kind = Kind::text;
    CURL* easy = nullptr;
    WebRequestRef request;
    const char* method = "GET";
    std::string body;
    size_t maxBytes = 0;
    bool overLimit = false;
    bool logFailure = true;
    float timeoutSeconds = 0;
    char errorText[CURL_ERROR_SIZE] = {};
};

struct WebSystem::Decode {
    WebRequestRef request;
    long status = 0;
    std::string method;
    std::future<std::pair<std::optional<WebPicture>, std::string>> result;
};

namespace {

constexpr const char* kUserAgent = "Trundlebolt/0.1";

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// At least 1, because libcurl does not read 0 as an immediate time-out: 2.5 s gives 2500, while
// 0.0004 s would round to 0 and gives 1.
long Milliseconds(float seconds) { return std::max(1L, std::lround(static_cast<double>(seconds) * 1000.0)); }

std::string SecondsText(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

}  // namespace

std::string FormEncode(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned, because a negative char would be out of range for isalnum and for the table index.
    // The byte 0xC3 becomes %C3: 0xC3 >> 4 is 12 and 0xC3 & 15 is 3.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A request that starts on https may be redirected to https alone, so it does not drop to plain
// http. The scheme is compared without regard to case, and the length is checked first because
// std::equal reads as many characters as the prefix has.
const char* RedirectProtocolsFor(std::string_view address) {
    constexpr std::string_view kHttps = "https://";
    const bool https = address.size() >= kHttps.size() &&
                       std::equal(kHttps.begin(), kHttps.end(), address.begin(), [](char a, char b) {
                           return a == std::tolower(static_cast<unsigned char>(b));
                       });
    return https ? "https" : "http,https";
}

// Drops the query and fragment first, then the user part: "u:p@host/a?q=1" becomes "u:p@host/a"
// and then "host/a". The search for '@' runs backwards from the slash that starts the path, so an
// '@' within the path stays.
std::string SafeAddress(const std::string& address) {
    std::string out = address.substr(0, address.find_first_of("?#"));
    const size_t scheme = out.find("://");
    const size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t pathStart = out.find('/', authority);
    const size_t at = out.rfind('@', pathStart == std::string::npos ? out.size() : pathStart);
    if (at != std::string::npos && at >= authority) out.erase(authority, at + 1 - authority);
    return out;
}

WebSystem& WebSystem::Of(Engine& engine) {
    if (auto* web = engine.GetSystem<WebSystem>()) return *web;
    return *engine.AddSystem(std::make_unique<WebSystem>());
}

WebSystem::WebSystem() {
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) Log::Error("web: the transfer engine did not start; every request will fail");
}

WebSystem::~WebSystem() {
    // Finishing a request runs its callback, which may start or abort others: take them all first.
    auto transfers = std::move(transfers_);
    transfers_.clear();
    for (auto& t : transfers) {
        Release(*t);
        t->request->Finish(0, "", "cancelled");
    }
    auto decodes = std::move(decodes_);
    decodes_.clear();
    for (auto& d : decodes) {
        d->result.wait();
        d->request->Finish(0, "", "cancelled");
    }
    if (multi_) curl_multi_cleanup(multi_);
}

WebRequestRef WebSystem::Get(const std::string& address, const WebRequestOptions& options) {
    return Start(Kind::text, address, nullptr, options);
}

WebRequestRef WebSystem::PostForm(const std::string& address, const WebFormFields& fields,
                                  const WebRequestOptions& options) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += FormEncode(name);
        body += '=';
        body += FormEncode(value);
    }
    return Start(Kind::text, address, &body, options);
}

WebRequestRef WebSystem::GetPicture(const std::string& address, const WebRequestOptions& options) {
    return Start(Kind::picture, address, nullptr, options);
}

// The returned request is non-null even on failure; it is then already finished, before the caller
// could set onDone, so callers have to look at isDone() too.
WebRequestRef WebSystem::Start(Kind kind, const std::string& address, const std::string* postBody,
                               const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>();
    request->safeAddress_ = SafeAddress(address);
    auto t = std::make_unique<Transfer>();
    t->kind = kind;
    t->request = request;
    t->method = postBody ? "POST" : "GET";
    t->timeoutSeconds = options.timeoutSeconds;
    t->logFailure = options.logFailure;
    // 0 in the options means the default: kMaxPictureBytes for a picture, no limit for text.
    t->maxBytes = options.maxBytes ? options.maxBytes : (kind == Kind::picture ? kMaxPictureBytes : 0);
    t->easy = multi_ ? curl_easy_init() : nullptr;
    if (!t->easy) {
        Log::Error(std::string("web: ") + t->method + " " + request->safeAddress_ + " could not start");
        request->Finish(0, "", "the request could not start");
        return request;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, address.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocolsFor(address));
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // Clamped because libcurl reads -1 as unlimited redirects.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(options.maxRedirects, 0)));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(options.timeoutSeconds));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, kUserAgent);
    // Compressed answers are welcome; the size limit counts what they unpack to.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebSystem::WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // Refuses early an answer that announces too large a size; WriteBody catches those that
    // announce none or unpack to more.
    if (t->maxBytes) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBytes));
    if (postBody) {
        // The size goes first, because libcurl uses it when it copies the body. A copy is needed
        // since the caller's string is gone once PostForm returns.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, postBody->c_str());
    }
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        Log::Error(std::string("web: ") + t->method + " " + request->safeAddress_ + " could not start");
        request->Finish(0, "", "the request could not start");
        return request;
    }
    transfers_.push_back(std::move(t));
    return request;
}

size_t WebSystem::WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // With a limit of 100 and 90 bytes held, a piece of 20 is refused whole and the body stays at
    // 90.
    if (t->maxBytes && t->body.size() + n > t->maxBytes) {
        t->overLimit = true;
        return 0;  // a short write makes libcurl stop the transfer
    }
    t->body.append(data, n);
    return n;
}

void WebSystem::Abort(const WebRequestRef& request) {
    if (!request || request->isDone()) return;
    auto it = std::find_if(transfers_.begin(), transfers_.end(),
                           [&](const auto& t) { return t->request == request; });
    if (it == transfers_.end()) {
        // Being decoded: the request ends now and the worker's picture is dropped when it arrives.
        request->Finish(0, "", "aborted");
        return;
    }
    std::unique_ptr<Transfer> t = std::move(*it);
    transfers_.erase(it);
    Release(*t);
    t->request->Finish(0, "", "aborted");
}

// With 0 it does not block; a positive value lets it wait for the network, or for the oldest
// decode when no transfer is left. Finished decodes are collected before the network is served, so
// a picture whose download ends in this call is finished by a later one.
void WebSystem::Poll(int waitMilliseconds) {
    if (!decodes_.empty()) FinishDecodes();
    if (!multi_ || transfers_.empty()) {
        // Tools without a frame loop wait for the decoder instead of the network.
        if (waitMilliseconds > 0 && !decodes_.empty()) {
            decodes_.front()->result.wait_for(std::chrono::milliseconds(waitMilliseconds));
            FinishDecodes();
        }
        return;
    }
    if (waitMilliseconds > 0) curl_multi_poll(multi_, nullptr, 0, waitMilliseconds, nullptr);
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        // Copied now, because the message is no longer valid once Release has removed the handle.
        const int result = message->data.result;
        auto it =
            std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t.get() == raw; });
        if (it == transfers_.end()) continue;
        std::unique_ptr<Transfer> t = std::move(*it);
        transfers_.erase(it);
        Complete(*t, result);
    }
}

void WebSystem::Complete(Transfer& t, int curlResult) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    // The status had to be read before this, since the handle is gone afterwards. The body and the
    // error text live in the Transfer and remain.
    Release(t);

    const auto result = static_cast<CURLcode>(curlResult);
    std::string error;
    // Tested before the general case, where a stop by WriteBody would show up as a mere write
    // error. An HTTP error is still a completed transfer for libcurl, hence the separate test of
    // the status.
    if (t.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        error = "answer larger than " + std::to_string(t.maxBytes) + " bytes";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        error = "timed out after " + SecondsText(t.timeoutSeconds) + " s";
    } else if (result != CURLE_OK) {
        error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
    } else if (status >= 400) {
        error = "HTTP " + std::to_string(status);
    }

    if (error.empty() && t.kind == Kind::picture) {
        auto decode = std::make_unique<Decode>();
        decode->request = t.request;
        decode->status = status;
        decode->method = t.method;
        // The worker gets the body by move and touches neither the request nor this system;
        // FinishDecodes fills in the request on the thread that calls Poll.
        auto work = [body = std::move(t.body)] {
            std::string decodeError;
            auto picture = PictureDecoder::Decode(reinterpret_cast<const uint8_t*>(body.data()), body.size(),
                                                  decodeError);
            return std::make_pair(std::move(picture), std::move(decodeError));
        };
        // std::async throws when no thread can be started. A future that is already filled carries
        // the error, so FinishDecodes handles it like a failed decode.
        try {
            decode->result = std::async(std::launch::async, std::move(work));
        } catch (const std::system_error&) {
            std::promise<std::pair<std::optional<WebPicture>, std::string>> failed;
            failed.set_value({std::nullopt, "no worker thread to decode the picture"});
            decode->result = failed.get_future();
        }
        decodes_.push_back(std::move(decode));
        return;
    }
    if (!error.empty() && t.logFailure) {
        Log::Error(std::string("web: ") + t.method + " " + t.request->safeAddress() + " failed: " + error);
    }
    std::string text = t.kind == Kind::text ? std::move(t.body) : std::string();
    // The transfer owns the only guaranteed reference; keep the request alive through its callback.
    WebRequestRef keep = t.request;
    keep->Finish(status, std::move(text), std::move(error));
}

// A wait of zero just asks whether the worker is done. After an erase `i` stays put, because the
// next entry has moved into its place.
void WebSystem::FinishDecodes() {
    for (size_t i = 0; i < decodes_.size();) {
        Decode& d = *decodes_[i];
        if (d.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++i;
            continue;
        }
        std::unique_ptr<Decode> done = std::move(decodes_[i]);
        decodes_.erase(decodes_.begin() + static_cast<std::ptrdiff_t>(i));
        auto [picture, error] = done->result.get();
        if (done->request->isDone()) continue;  // aborted meanwhile
        if (picture) {
            // Stored before Finish, so onDone already finds it.
            done->request->picture_ = std::move(*picture);
        } else {
            Log::Error("web: " + done->method + " " + done->request->safeAddress() + " failed: " + error);
        }
        done->request->Finish(done->status, "", std::move(error));
    }
}

// libcurl wants a handle taken out of the multi handle before it is cleaned up. Setting it to null
// makes a second call do nothing.
void WebSystem::Release(Transfer& t) {
    if (!t.easy) return;
    if (multi_) curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
}

}  // namespace tb
