// Under LeakSanitizer, the GL driver, SDL and fontconfig keep caches until the process exits and
// would be reported as leaks in every run that opens a window. Only those libraries are excused.
// The driver's libraries are also kept loaded when SDL lets go of them, since the sanitizer can
// only name (and excuse) allocations of libraries that are still there at exit.

#include "platform/window/LeakSuppressions.h"

#include <dlfcn.h>
#include <link.h>

extern "C" const char* __lsan_default_suppressions();  // the sanitizer's hook

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libglapi\n"
           "leak:libSDL2\n"
           "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libdbus\n"
           "leak:libX11\n"
           "leak:libopenal\n";
}

namespace tb {

void KeepDriverLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace tb
