// For each count of small allocations from 0 up, a child process makes that many, loads the
// thread-locals library and touches its block, then exits, so that the leak check at exit scans a
// dynamic TLS block at every position within a page, 16 bytes in among them. Prints one line per
// child ("OFFSET STATUS") and exits 1 if any child did not exit cleanly.

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kCounts = 300;  // 32-byte chunks: more than a page's worth of positions
void* kept[kCounts];          // held, so the leak check has nothing of ours to report

int Child(const char* library, int count) {
    for (int i = 0; i < count; ++i) kept[i] = std::malloc(16);
    void* handle = dlopen(library, RTLD_NOW);
    if (!handle) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto block = reinterpret_cast<long* (*)()>(dlsym(handle, "ThreadLocalBlock"));
    long* tls = block();
    tls[0] = count;
    std::printf("%u ", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(tls) % 4096));
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    bool clean = true;
    for (int count = 0; count < kCounts; ++count) {
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) std::exit(Child(argv[1], count));
        int status = 0;
        waitpid(pid, &status, 0);
        bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::printf("%s\n", ok ? "ok" : "failed");
        clean = clean && ok;
    }
    return clean ? 0 : 1;
}
