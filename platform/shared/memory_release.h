// The runner's way of returning freed memory (engine/core/memory_release.h).
#pragma once

namespace platform {

// With glibc, malloc_trim: the heap keeps freed pictures' pixels otherwise.
// Elsewhere the default stays.
void installMemoryRelease();

}  // namespace platform
