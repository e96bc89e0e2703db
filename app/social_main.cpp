// trundlebolt-social: the game's social service.

#include <iostream>

#include "server/DataDir.h"
#include "server/ServeMain.h"
#include "server/social/SocialServer.h"

using namespace tb::social;

namespace {

// The "sqlite:" prefix is part of the result, so the default passes the same check in main as a
// --db given by hand.
std::string DefaultDatabase() { return "sqlite:" + tb::server::DefaultDataDir() + "/social.db"; }

}  // namespace

int main(int argc, char** argv) {
    SocialOptions o;
    std::string error;
    if (!ParseSocialOptions(argc, argv, o, error)) {
        std::cerr << "trundlebolt-social: " << error << '\n';
        return 2;
    }
    if (o.help) {
        std::cout << SocialUsage();
        return 0;
    }
    if (o.db.empty()) o.db = DefaultDatabase();
    // Searching from position 0 can match only at the start, which makes this a prefix test.
    if (o.db.rfind("sqlite:", 0) != 0) {
        std::cerr << "trundlebolt-social: --db must be sqlite:PATH, not '" << o.db << "'\n";
        return 2;
    }
    if (!tb::server::MakeSqliteFolder(o.db, "trundlebolt-social")) return 1;
    tb::server::StopSignals stopSignals;

    // Declared outside the try block because the server below is built on a reference to the
    // store; destruction runs in reverse order, so the server goes first.
    std::unique_ptr<SocialStore> store;
    try {
        store = std::make_unique<SocialStore>(o.db);
    } catch (const SocialStoreError& e) {
        std::cerr << "trundlebolt-social: " << e.what() << '\n';
        return 1;
    }
    SocialServer server(o, *store);
    if (!server.Bind()) return 1;
    stopSignals.Serve(server, [](const char*) {});
    return 0;
}
