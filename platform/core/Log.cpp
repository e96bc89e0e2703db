#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace tb::Log {
namespace {
std::ofstream g_file;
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

void OpenFile(const std::string& path) {
    g_file.close();
    g_file.open(path, std::ios::app);
    if (!g_file) {
        std::cerr << "error: cannot open log file " << path << "\n";
    }
}

void CloseFile() { g_file.close(); }

void SetQuiet(bool quiet) { g_quiet = quiet; }

void Write(Level level, std::string_view text) {
    std::lock_guard lock(g_mutex);
    g_last.assign(text);
    if (level == Level::error) ++g_errors;
    if (!g_quiet) {
        std::cerr << Prefix(level) << text << "\n";
    }
    if (g_file) {
        g_file << Prefix(level) << text << "\n";
        g_file.flush();
    }
}

const std::string& LastLine() { return g_last; }
int ErrorCount() { return g_errors; }

}  // namespace tb::Log
