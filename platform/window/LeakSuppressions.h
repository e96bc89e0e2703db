#pragma once
// Sanitizer builds only: pins every library loaded so far (the GL driver), so leak reports at exit
// can name them. Does nothing in other builds.

namespace tb {
void KeepDriverLibrariesLoaded();
}
