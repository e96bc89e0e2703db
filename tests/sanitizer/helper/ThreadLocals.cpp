// A library with thread-locals of its own, loaded with dlopen, as the GL driver is: its block of
// thread-local storage comes from malloc the first time a thread touches it.

extern "C" long* ThreadLocalBlock();

namespace {
thread_local long block[2];
}

extern "C" long* ThreadLocalBlock() { return block; }
