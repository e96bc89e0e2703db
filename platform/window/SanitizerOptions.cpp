// Sanitizer builds only, compiled into each executable: the runtime reads its default options from
// the program itself before any library of ours is loaded, so this cannot live in the game library.
//
// This toolchain's runtime guesses the bounds of a dynamic TLS block (the thread-locals of a library
// loaded later, such as the GL driver's) from the 16 bytes before it. For a block glibc allocated
// with malloc, those bytes are the allocator's chunk header; when such a block happens to start 16
// bytes into a page, the leak scan at exit reads from that garbage address and its tracer dies with
// SIGSEGV after every test passed. Where the blocks fall depends only on the allocations before
// them, so on a machine where it happens it happens every time. Not intercepting __tls_get_addr
// leaves those blocks unscanned: only the driver's own allocations, which are excused from the
// leak report anyway, can hang from them. The game's thread-locals are in static TLS and are still
// scanned.

extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
