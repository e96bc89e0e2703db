#pragma once
// The engine log: fixed diagnostic lines for developers, never shown to the player.
// Every line goes to stderr and, once a file is opened, to the log file as well.

#include <cstdint>
#include <string>
#include <string_view>

namespace tb::Log {

enum class Level { info, warning, error };

// The file is appended to; once it reaches the rotation size (at opening or while writing) it is
// renamed to "<path>.1", replacing the one before, and a new file is started.
inline constexpr uintmax_t kDefaultRotateSize = 1024 * 1024;
void OpenFile(const std::string& path);
void CloseFile();
void SetRotateSize(uintmax_t bytes);
// Tests silence stderr; the file, if any, still receives every line.
void SetQuiet(bool quiet);

void Write(Level level, std::string_view text);
inline void Info(std::string_view text) { Write(Level::info, text); }
inline void Warning(std::string_view text) { Write(Level::warning, text); }
inline void Error(std::string_view text) { Write(Level::error, text); }

// Tests read back what was logged without scraping stderr.
const std::string& LastLine();
int ErrorCount();

}  // namespace tb::Log
