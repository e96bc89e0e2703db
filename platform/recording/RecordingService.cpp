#include "platform/recording/RecordingService.h"

#include <charconv>
#include <utility>

#include "platform/recording/RecordingServiceDouble.h"

namespace tb {

void RecordingService::SetMetadata(const std::string& key, double value) {
    SetMetadata(key, MetadataNumber(value));
}

void RecordingService::SetOnReadyForRecording(std::function<void(bool)> handler) {
    onReady_ = std::move(handler);
    if (onReady_ && ready_) onReady_(*ready_);
}

void RecordingService::SetOnUploadCompleted(std::function<void(const std::string&)> handler) {
    onUploadCompleted_ = std::move(handler);
}

void RecordingService::ReportReady(bool enabled) {
    ready_ = enabled;
    if (onReady_) onReady_(enabled);
}

void RecordingService::ReportUploadCompleted(const std::string& videoId) {
    if (onUploadCompleted_) onUploadCompleted_(videoId);
}

std::string MetadataNumber(double value) {
    char buffer[32];
    // The shortest text may use an exponent: 1500 gives "1500" but 100000 gives "1e+05". No double
    // needs more than 24 characters this way, so the buffer is large enough.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

namespace Recording {
namespace {

std::unique_ptr<RecordingService>& Slot() {
    static std::unique_ptr<RecordingService> service;
    return service;
}

}  // namespace

RecordingService& Service() {
    if (!Slot()) Slot() = std::make_unique<RecordingServiceDouble>();
    return *Slot();
}

// The previous service is destroyed here, so a reference kept from an earlier Service() call must
// not be used afterwards.
void Install(std::unique_ptr<RecordingService> service) { Slot() = std::move(service); }

}  // namespace Recording

}  // namespace tb
