// trundlebolt-social: the game's social service.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/DataDir.h"
#include "server/social/SocialServer.h"

using namespace tb::social;

namespace {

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
    if (o.db.rfind("sqlite:", 0) != 0) {
        std::cerr << "trundlebolt-social: --db must be sqlite:PATH, not '" << o.db << "'\n";
        return 2;
    }
    std::filesystem::path parent = std::filesystem::path(o.db.substr(7)).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) {
        std::cerr << "trundlebolt-social: cannot create the folder " << parent << ": " << ec.message()
                  << '\n';
        return 1;
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::unique_ptr<SocialStore> store;
    try {
        store = std::make_unique<SocialStore>(o.db);
    } catch (const SocialStoreError& e) {
        std::cerr << "trundlebolt-social: " << e.what() << '\n';
        return 1;
    }
    SocialServer server(o, *store);
    if (!server.Bind()) return 1;
    std::atomic<bool> finished{false};
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        while (!finished) {
            server.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    server.Run();
    finished = true;
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}
