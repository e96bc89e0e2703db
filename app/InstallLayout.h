#pragma once
// Where the game's files are. An installed game (or one unpacked into any root) keeps them beside
// its executable, in ../share/games/trundlebolt; a game run from its build folder uses the source
// and build folders it was built from.

#include <string>

namespace tb {

struct GameFolders {
    std::string assets;     // scenes, templates, texts
    std::string generated;  // what the tools made at build time: sounds, textures, meshes
    bool installed = false;
    std::string prefix;  // the installed tree's /usr, when installed
};

GameFolders FindGameFolders();

// An installed game that opens a window starts the local servers the way `make play` does, when
// the server package is there and nothing answers yet (the script asks first). It runs beside the
// game, which retries its servers on its own; the returned call waits for it at exit.
class LocalServers {
public:
    LocalServers(const GameFolders& folders, const std::string& prefsDir);
    ~LocalServers();
    LocalServers(const LocalServers&) = delete;
    LocalServers& operator=(const LocalServers&) = delete;

private:
    int pid_ = -1;
};

}  // namespace tb
