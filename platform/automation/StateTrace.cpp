/*
 * Writes one text line per frame, within a range of frames, to a trace file it owns. Render is the
 * frame hook: it checks the range, opens the file when first needed and writes what Line builds
 * from the engine's dump sections and the random generator's state. After one failure it writes
 * nothing more.
 */
#include "platform/automation/StateTrace.h"

#include <cerrno>
#include <cstring>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

namespace tb {

StateTrace::StateTrace(Engine& engine, std::string file, int64_t from, int64_t to)
    : engine_(engine), file_(std::move(file)), from_(from), to_(to) {}

StateTrace::~StateTrace() {
    if (out_) std::fclose(out_);
}

std::string StateTrace::Line(Engine& engine) {
    Json sections = Json::object();
    for (const auto& [name, writer] : engine.dumpSections()) {
        // The autopilot's own account is not played back by a replay, and frame costs are the
        // machine's.
        if (name == "autoplay" || name == "render") continue;
        sections[name] = writer();
    }
    const Pcg32::State random = Random::GetState();
    return "frame " + std::to_string(engine.time.frameCount) + " random " + std::to_string(random.state) +
           "/" + std::to_string(random.increment) + " " + sections.dump();
}

void StateTrace::Render() {
    const int64_t frame = engine_.time.frameCount;
    if (failed_ || frame < from_ || frame > to_) return;
    // Opened at the first frame in range, so a run that ends earlier neither creates nor truncates
    // the file.
    if (!out_) {
        out_ = std::fopen(file_.c_str(), "w");
        if (!out_) {
            failed_ = true;
            Log::Error("trace: cannot write " + file_ + ": " + std::strerror(errno));
            return;
        }
    }
    const std::string line = Line(engine_) + "\n";
    // Flushing each frame keeps the lines already written if the program crashes later.
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fflush(out_) != 0) {
        failed_ = true;
        Log::Error("trace: cannot write " + file_ + ": " + std::strerror(errno));
    }
}

}  // namespace tb
