#include "tools/sfx/Echo.h"

#include <algorithm>
#include <cmath>

#include "tools/sfx/Filter.h"

namespace tb::sfx {

namespace {

bool Active(const EchoParams& e) { return e.delay > 0.0 && e.mix > 0.0 && e.feedback >= 0.0; }

// Number of repeats until the feedback has fallen below -60 dB.
int Repeats(const EchoParams& e) {
    if (e.feedback <= 0.0) return 1;
    return static_cast<int>(std::ceil(std::log(0.001) / std::log(std::min(e.feedback, 0.95))));
}

}  // namespace

double EchoTail(const EchoParams& echo) {
    if (!Active(echo)) return 0.0;
    return std::min(4.0, echo.delay * Repeats(echo));
}

void ApplyEcho(std::vector<float>& channel, const EchoParams& echo, bool looped, bool keepDry) {
    const auto delay = static_cast<size_t>(std::round(echo.delay * kSampleRate));
    const size_t n = channel.size();
    if (!Active(echo) || delay == 0 || n == 0) {
        if (!keepDry) std::fill(channel.begin(), channel.end(), 0.0f);
        return;
    }
    const double feedback = std::min(echo.feedback, 0.95);

    // For a loop, run the periodic input through the echo until every repeat of the first pass
    // has faded, then keep the last pass: that is the steady state of an endless loop.
    size_t passes = 1;
    if (looped) passes = 1 + (static_cast<size_t>(Repeats(echo)) * delay + n - 1) / n;

    std::vector<double> line(delay, 0.0);
    OnePole damping(echo.damping);
    size_t head = 0;
    const std::vector<float> dry = channel;
    for (size_t pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            const double wet = damping.Process(line[head]);
            line[head] = dry[i] + feedback * wet;
            head = head + 1 == delay ? 0 : head + 1;
            if (pass + 1 == passes)
                channel[i] = static_cast<float>((keepDry ? dry[i] : 0.0) + echo.mix * wet);
        }
    }
}

}  // namespace tb::sfx
