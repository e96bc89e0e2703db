#pragma once
// The engine log: fixed diagnostic lines for developers, never shown to the player.
// Every line goes to stderr and, once a file is opened, to the log file as well.

#include <string>
#include <string_view>

namespace tb::Log {

enum class Level { info, warning, error };

void OpenFile(const std::string& path);
void CloseFile();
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
