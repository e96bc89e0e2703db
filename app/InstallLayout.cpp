/*
 * Finds the game's data folders from the place of the running executable, and starts the local
 * servers' script for an installed game. LocalServers relies on the installed flag and prefix that
 * FindGameFolders sets, and waits for its child process in the destructor.
 */
#include "app/InstallLayout.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <vector>

#include "platform/core/Log.h"

extern char** environ;

namespace tb {
namespace {

namespace fs = std::filesystem;

// An unreadable link gives an empty path, which FindGameFolders treats as not installed.
fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

}  // namespace

GameFolders FindGameFolders() {
    GameFolders folders;
    const fs::path bin = ExecutableFolder();
    std::error_code ec;
    if (!bin.empty()) {
        const fs::path prefix = bin.parent_path();
        const fs::path share = prefix / "share" / "games" / "trundlebolt";
        // The scenes folder decides: for /usr/bin/trundlebolt the prefix is /usr and the folder
        // looked for is /usr/share/games/trundlebolt/assets/scenes.
        if (fs::is_directory(share / "assets" / "scenes", ec)) {
            folders.assets = (share / "assets").string();
            folders.generated = (share / "generated").string();
            folders.prefix = prefix.string();
            folders.installed = true;
            return folders;
        }
    }
    folders.assets = TB_ASSETS_DIR;
    folders.generated = TB_GENERATED_ASSETS_DIR;
    return folders;
}

LocalServers::LocalServers(const GameFolders& folders, const std::string& prefsDir) {
    if (!folders.installed) return;
    const fs::path prefix(folders.prefix);
    const fs::path script = prefix / "lib" / "games" / "trundlebolt" / "play-servers";
    const fs::path bin = prefix / "bin";
    std::error_code ec;
    if (!fs::exists(script, ec) || !fs::exists(bin / "trundlebolt-scores", ec)) {
        Log::Info(
            "LocalServers: the server package is not installed; the game uses the servers it is set to");
        return;
    }
    // No shell: the folder names go to the script as they are.
    std::vector<std::string> args = {script.string(), "--prefs", prefsDir};
    // These pointers refer into the strings of args, so args must not change until the spawn is
    // done. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"BIN_DIR=" + bin.string()};
    for (char** e = environ; e && *e; ++e) {
        // An inherited BIN_DIR is dropped so that the script sees just the one set above.
        if (std::string_view(*e).starts_with("BIN_DIR=")) continue;
        env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        Log::Error("LocalServers: cannot start " + args[0]);
        return;
    }
    pid_ = pid;
}

LocalServers::~LocalServers() {
    // Blocks until the script has ended; pid_ is still -1 when nothing was started.
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

}  // namespace tb
