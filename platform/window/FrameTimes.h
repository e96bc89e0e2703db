#pragma once
// What frames cost: the seconds from a frame's start to its picture being swapped (the wait for
// the next frame's turn left out) of the last frames, as a median and a 95th percentile. The game
// loop notes every frame; the state dump and the --stats overlay read it.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tb {

class FrameTimes {
public:
    static constexpr size_t kKept = 600;  // ten seconds at 60 frames a second

    void Note(double seconds) {
        if (kept_.size() < kKept) {
            kept_.push_back(seconds);
        } else {
            kept_[next_] = seconds;
            next_ = (next_ + 1) % kKept;
        }
        ++count_;
    }
    // The share q (0..1) of the kept frames took at most this long: the nearest-rank percentile.
    // 0 before any frame.
    double Percentile(double q) const {
        if (kept_.empty()) return 0;
        scratch_ = kept_;
        size_t rank = static_cast<size_t>(q * static_cast<double>(scratch_.size()) + 0.999999);
        rank = std::clamp<size_t>(rank, 1, scratch_.size()) - 1;
        std::nth_element(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(rank),
                         scratch_.end());
        return scratch_[rank];
    }
    double Median() const { return Percentile(0.5); }
    double P95() const { return Percentile(0.95); }
    size_t kept() const { return kept_.size(); }
    long long count() const { return count_; }

private:
    std::vector<double> kept_;
    size_t next_ = 0;
    long long count_ = 0;
    mutable std::vector<double> scratch_;
};

}  // namespace tb
