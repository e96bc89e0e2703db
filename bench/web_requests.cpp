// The per-frame cost of the web layer, and how long a downloaded picture takes to decode.
// Targets: a frame's poll with 32 requests in flight under 0.1 ms of CPU. Pictures decode on a
// worker thread, so their times are the delay before a picture shows, not frame time: a 256x256
// avatar under 5 ms; a 2048x2048 JPEG (a 2048x2048 PNG this noisy is past the 2 MB limit) is
// measured, not targeted.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <stb/stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/web/PictureDecoder.h"
#include "platform/web/WebSystem.h"

namespace {

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<char*>(data), static_cast<size_t>(size));
}

// A photo-like picture: smooth gradients with some noise, so the encoders work as on real avatars.
std::vector<unsigned char> Pixels(int side, int channels) {
    std::vector<unsigned char> p(static_cast<size_t>(side) * static_cast<size_t>(side) *
                                 static_cast<size_t>(channels));
    unsigned seed = 12345;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < channels; ++c) {
                seed = seed * 1103515245u + 12345u;
                const size_t i =
                    (static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) *
                        static_cast<size_t>(channels) +
                    static_cast<size_t>(c);
                p[i] = static_cast<unsigned char>((x * (c + 1) + y * 2 + static_cast<int>(seed >> 28)) & 255);
            }
    return p;
}

std::string Encode(bool png, int side) {
    std::string out;
    const auto pixels = Pixels(side, png ? 4 : 3);
    if (png)
        stbi_write_png_to_func(Append, &out, side, side, 4, pixels.data(), side * 4);
    else
        stbi_write_jpg_to_func(Append, &out, side, side, 3, pixels.data(), 85);
    return out;
}

void BM_DecodePicture(benchmark::State& state) {
    const bool png = state.range(0) == 1;
    const int side = static_cast<int>(state.range(1));
    const std::string file = Encode(png, side);
    for (auto _ : state) {
        std::string error;
        auto picture =
            tb::PictureDecoder::Decode(reinterpret_cast<const uint8_t*>(file.data()), file.size(), error);
        benchmark::DoNotOptimize(picture);
        if (!picture) state.SkipWithError(error.c_str());
    }
    state.SetLabel(std::string(png ? "png " : "jpeg ") + std::to_string(file.size() / 1024) + " KiB");
}
BENCHMARK(BM_DecodePicture)
    ->ArgNames({"png", "side"})
    ->Args({1, 256})
    ->Args({0, 256})
    ->Args({0, 2048})
    ->Unit(benchmark::kMillisecond);

// Requests to a listening socket that never accepts: connected, sent, waiting for an answer.
void BM_PollWithRequestsInFlight(benchmark::State& state) {
    tb::Log::SetQuiet(true);
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    ::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local);
    ::listen(listener, 128);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
    const std::string address = "http://127.0.0.1:" + std::to_string(ntohs(local.sin_port)) + "/score";

    tb::WebSystem web;
    std::vector<tb::WebRequestRef> requests;
    tb::WebRequestOptions options;
    options.timeoutSeconds = 600;
    for (int i = 0; i < state.range(0); ++i) requests.push_back(web.Get(address, options));
    for (int i = 0; i < 50; ++i) web.Poll(1);  // connected and sent
    for (auto _ : state) web.Poll();
    state.counters["pending"] = static_cast<double>(web.pendingCount());
    requests.clear();
    ::close(listener);
    tb::Log::SetQuiet(false);
}
BENCHMARK(BM_PollWithRequestsInFlight)->Arg(0)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
