#include "platform/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

namespace tb::Log {
namespace {
std::ofstream g_file;
std::string g_path;
uintmax_t g_size = 0;
uintmax_t g_rotateSize = kDefaultRotateSize;
bool g_quiet = false;
std::string g_last;
int g_errors = 0;
// A line may come from another thread (an engine rule broken off the main thread).
std::mutex g_mutex;

const char* Prefix(Level level) {
    switch (level) {
        case Level::info:
            return "";
        case Level::warning:
            return "warning: ";
        case Level::error:
            return "error: ";
    }
    return "";
}
}  // namespace

namespace {
// The log appends across launches, so without a limit it grows for as long as the game is kept.
// One older file is kept beside it, which is what a bug report needs.
void Rotate() {
    g_file.close();
    std::error_code ec;
    std::filesystem::rename(g_path, g_path + ".1", ec);
    g_file.open(g_path, std::ios::app);
    g_size = 0;
}
}  // namespace

void OpenFile(const std::string& path) {
    g_file.close();
    g_path = path;
    std::error_code ec;
    g_size = std::filesystem::file_size(path, ec);
    if (ec) g_size = 0;
    g_file.open(path, std::ios::app);
    if (!g_file) {
        std::cerr << "error: cannot open log file " << path << "\n";
        return;
    }
    if (g_size >= g_rotateSize) Rotate();
}

void CloseFile() {
    g_file.close();
    g_path.clear();
}

void SetRotateSize(uintmax_t bytes) { g_rotateSize = bytes; }

void SetQuiet(bool quiet) { g_quiet = quiet; }

void Write(Level level, std::string_view text) {
    std::lock_guard lock(g_mutex);
    g_last.assign(text);
    if (level == Level::error) ++g_errors;
    if (!g_quiet) {
        std::cerr << Prefix(level) << text << "\n";
    }
    if (g_file) {
        std::string_view prefix = Prefix(level);
        g_file << prefix << text << "\n";
        g_file.flush();
        g_size += prefix.size() + text.size() + 1;
        if (g_size >= g_rotateSize) Rotate();
    }
}

const std::string& LastLine() { return g_last; }
int ErrorCount() { return g_errors; }

}  // namespace tb::Log
