#pragma once
// One animated value over time: keys with a value, joined by straight lines, held steps or Hermite
// segments. Before the first key and after the last the curve holds the end values.
//
// Scene and clip data write a curve's keys as [time, value] or [time, value, inTangent, outTangent].

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace tb {

enum class CurveInterpolation { linear, constant, hermite };

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key (hermite only)
    float outTangent = 0;  // slope leaving the key (hermite only)
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::vector<CurveKey> keys, CurveInterpolation interpolation);

    float Evaluate(float time) const;
    // The same value; `cursor` remembers the key segment between calls (start it at 0), so that
    // a curve sampled at growing times each frame finds its segment without a search.
    float Evaluate(float time, size_t& cursor) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    CurveInterpolation interpolation() const { return interpolation_; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // Reads one key list; returns false (and says why) on anything malformed.
    static bool ParseKeys(const Json& keys, std::vector<CurveKey>& out, std::string& error);

private:
    std::vector<CurveKey> keys_;  // sorted by time
    CurveInterpolation interpolation_ = CurveInterpolation::linear;
};

}  // namespace tb
