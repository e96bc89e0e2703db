// tb_sfx: renders one sound parameter file (assets/sound/*.json) into a WAV clip. The build runs
// it for every parameter file; the same file always gives the same bytes.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "tools/sfx/EffectRenderer.h"
#include "tools/sfx/MusicRenderer.h"
#include "tools/sfx/SoundParser.h"
#include "tools/sfx/WavFile.h"

namespace {

// The exit statuses listed here are the ones main returns and have to change together with it.
constexpr const char* kUsage =
    "usage: tb_sfx PARAMETERS.json OUTPUT.wav\n"
    "\n"
    "Renders a sound effect (\"kind\": \"effect\", mono) or a music loop (\"kind\": \"music\", stereo,\n"
    "seamless when repeated) as 16-bit PCM at 44.1 kHz. The parameter format is described in\n"
    "docs/art.md. Exit status: 0 written, 1 the clip could not be written, 2 bad arguments or a\n"
    "bad parameter file (the message names the key).\n"
    "\n"
    "  --help   show this text\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Prints the same text as --help, but to stderr and with status 2, so a build step with wrong
    // arguments fails.
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];

    std::ifstream file(input, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "tb_sfx: cannot read %s\n", input.c_str());
        return 2;
    }
    std::stringstream text;
    // Reads the whole file at once, as ParseSound works on complete text. An empty file is then
    // reported as a JSON syntax error.
    text << file.rdbuf();

    std::string error;
    const auto params = tb::sfx::ParseSound(text.str(), error);
    if (!params) {
        // Puts the file name before the parser's message, which knows only the place inside the
        // file.
        std::fprintf(stderr, "tb_sfx: %s: %s\n", input.c_str(), error.c_str());
        return 2;
    }
    std::vector<std::vector<float>> channels;
    if (const auto* effect = std::get_if<tb::sfx::EffectParams>(&*params)) {
        // An effect becomes a single plane. WriteWav takes the channel count from the number of
        // planes, so this is what makes the clip mono.
        channels.push_back(tb::sfx::RenderEffect(*effect));
    } else {
        channels = tb::sfx::RenderMusic(std::get<tb::sfx::MusicParams>(*params));
    }
    if (!tb::sfx::WriteWav(output, channels, error)) {
        std::fprintf(stderr, "tb_sfx: %s\n", error.c_str());
        // Status 1 separates an output problem from a bad parameter file, which gives 2.
        return 1;
    }
    return 0;
}
