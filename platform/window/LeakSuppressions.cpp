// Under LeakSanitizer, the GL driver, SDL and fontconfig keep caches until the process exits and
// would be reported as leaks in every test that opens a window. Only those libraries are excused.

extern "C" const char* __lsan_default_suppressions();  // NOLINT: the sanitizer's hook name

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:kms_swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libglapi\n"
           "leak:libSDL2\n"
           "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libX11\n"
           "leak:libopenal\n";
}
