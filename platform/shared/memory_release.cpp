#include "platform/shared/memory_release.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/memory_release.h"

namespace platform {

void installMemoryRelease() {
#if defined(__GLIBC__)
  engine::setFreeMemoryRelease([] { malloc_trim(0); });
#endif
}

}  // namespace platform
