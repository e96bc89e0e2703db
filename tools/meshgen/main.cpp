// tb_meshgen: writes every model of the catalogue as meshes/<name>.glb into a folder.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/meshgen/GlbWriter.h"
#include "tools/meshgen/ModelCatalog.h"

namespace {

const char* const kUsage =
    "usage: tb_meshgen --out DIR [--stamp FILE] [--only NAME]\n"
    "       tb_meshgen --list\n"
    "Writes the game's low-poly models as binary glTF, DIR/<name>.glb, rewriting only the files\n"
    "whose bytes change.\n"
    "  --out DIR     the folder for the .glb files (created when missing)\n"
    "  --stamp FILE  touched after a successful run, for the build's dependency tracking\n"
    "  --only NAME   write just this model\n"
    "  --list        print the model names, one a line\n"
    "  --help        this text\n";

}  // namespace

// Returns 2 for a bad command line, including a model name that matches nothing, 1 when the
// folder, a model or the stamp fails, and 0 otherwise. Help acts as soon as it is met, while the
// list waits until the whole line has parsed.
int main(int argc, char** argv) {
    std::string out, stamp, only;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and advances the loop's own `i`, so the value is not parsed
        // again as an option. It accepts whatever follows: `--out --list` names a folder "--list".
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tb_meshgen: %s needs a value\n", a.c_str());
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--list") {
            list = true;
        } else if (a == "--out") {
            if (!value(out)) return 2;
        } else if (a == "--stamp") {
            if (!value(stamp)) return 2;
        } else if (a == "--only") {
            if (!value(only)) return 2;
        } else {
            std::fprintf(stderr, "tb_meshgen: unknown argument '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    const auto& catalog = tb::meshgen::Catalog();
    if (list) {
        for (const auto& e : catalog) std::printf("%s\n", e.name.c_str());
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "tb_meshgen: --out is required\n%s", kUsage);
        return 2;
    }
    // With an error_code the call reports failure here instead of throwing, and a folder that
    // already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "tb_meshgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // Starts true without a filter, so that an empty catalogue is not reported as an unknown name.
    bool found = only.empty();
    for (const auto& e : catalog) {
        if (!only.empty() && e.name != only) continue;
        found = true;
        std::string error;
        auto bytes = tb::meshgen::GlbBytes(e.build(), error);
        // Empty bytes mean the build failed, and the short circuit then skips the write, so
        // `error` still holds the first reason. Stopping here leaves the files already written in
        // place and the stamp untouched.
        if (bytes.empty() || !tb::meshgen::WriteIfChanged(out + "/" + e.name + ".glb", bytes, error)) {
            std::fprintf(stderr, "tb_meshgen: %s: %s\n", e.name.c_str(), error.c_str());
            return 1;
        }
    }
    if (!found) {
        std::fprintf(stderr, "tb_meshgen: no model named '%s' (--list shows them)\n", only.c_str());
        return 2;
    }
    // Comes last, so a failed run cannot look up to date to the build. The stamp is rewritten even
    // when no model changed, and it counts the whole catalogue even under `--only`.
    if (!stamp.empty()) {
        std::ofstream touch(stamp, std::ios::trunc);
        touch << catalog.size() << " models\n";
        if (!touch) {
            std::fprintf(stderr, "tb_meshgen: cannot write %s\n", stamp.c_str());
            return 1;
        }
    }
    return 0;
}
