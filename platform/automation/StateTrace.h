#pragma once
// The whole state a replay's checkpoints hash, written frame by frame: when a replay differs from
// its recording, the traces of both sides over the second before (`--trace-state`,
// `--trace-frames`) show the first frame and the field that differ, which the checkpoint, once a
// second and by part, cannot.

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/engine/EngineSystem.h"

namespace tb {

class Engine;

class StateTrace : public EngineSystem {
public:
    // Frames `from` to `to`, both included, each as one line of `file` at the end of the frame.
    StateTrace(Engine& engine, std::string file, int64_t from, int64_t to);
    ~StateTrace() override;
    StateTrace(const StateTrace&) = delete;
    StateTrace& operator=(const StateTrace&) = delete;

    void Render() override;

    // One frame's line: "frame N random STATE/INCREMENT" and the state dump's sections.
    static std::string Line(Engine& engine);

private:
    Engine& engine_;
    std::string file_;
    int64_t from_, to_;
    std::FILE* out_ = nullptr;
    bool failed_ = false;
};

}  // namespace tb
