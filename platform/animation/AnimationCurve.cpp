/*
 * Samples keyed values over time and reads key lists from JSON. The constructor sorts the keys,
 * and both forms of Evaluate rely on that order to find the two keys around a time, which Segment
 * then joins. The cursor belongs to the caller, so one const curve can serve several users.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace tb {

namespace {

// Local to this file so that it is inlined into every evaluation.
float Segment(const CurveKey& a, const CurveKey& b, CurveInterpolation interpolation, float time) {
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float s = (time - a.time) / span;
    switch (interpolation) {
        case CurveInterpolation::constant:
            return a.value;
        case CurveInterpolation::linear:
            return a.value + (b.value - a.value) * s;
        // Tangents are slopes per unit of time, so the span scales them to s, which runs from 0 to
        // 1. From 0 to 30 with flat tangents, s = 0.5 gives h01 = 0.5 and the value 15.
        case CurveInterpolation::hermite: {
            float s2 = s * s, s3 = s2 * s;
            float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
            float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
            return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
        }
    }
    return a.value;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys, CurveInterpolation interpolation)
    : keys_(std::move(keys)), interpolation_(interpolation) {
    // Stable, so inner keys sharing a time keep their written order and make a jump: with (1, 5)
    // then (1, 9), time 1 reads 9.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    size_t cursor = 0;
    return Evaluate(time, cursor);
}

float AnimationCurve::Evaluate(float time, size_t& cursor) const {
    if (keys_.empty()) return 0;
    // Past these two checks the time lies between two keys, so the search below yields an index
    // from 1 to size - 1.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The segment's end is the first key later than `time`: the one the cursor names when the key
    // before it is not later, else often the next one (time moves on), else found by search.
    const auto holds = [&](size_t next) {
        return next > 0 && next < keys_.size() && keys_[next - 1].time <= time && time < keys_[next].time;
    };
    // With keys at 0, 1 and 2 and the cursor at 1, time 1.2 moves it to 2; going back to 0.1 needs
    // the search.
    if (!holds(cursor)) {
        if (holds(cursor + 1))
            ++cursor;
        else
            cursor =
                static_cast<size_t>(std::upper_bound(keys_.begin(), keys_.end(), time,
                                                     [](float t, const CurveKey& k) { return t < k.time; }) -
                                    keys_.begin());
    }
    return Segment(keys_[cursor - 1], keys_[cursor], interpolation_, time);
}

bool AnimationCurve::ParseKeys(const Json& keys, std::vector<CurveKey>& out, std::string& error) {
    if (!keys.is_array() || keys.empty()) {
        error = "expected a non-empty list of keys";
        return false;
    }
    out.clear();
    for (const Json& k : keys) {
        bool ok = k.is_array() && (k.size() == 2 || k.size() == 4);
        for (size_t i = 0; ok && i < k.size(); ++i) ok = k[i].is_number();
        if (!ok) {
            error = "a key must be [time, value] or [time, value, inTangent, outTangent], not " + k.dump();
            return false;
        }
        CurveKey key{k[0].get<float>(), k[1].get<float>(), 0, 0};
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        // Tested after narrowing: 1e300 is finite as a double but not as a float.
        if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
            error = "a key holds a number that is not finite";
            return false;
        }
        out.push_back(key);
    }
    return true;
}

}  // namespace tb
