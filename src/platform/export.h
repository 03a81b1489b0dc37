#pragma once

// Marks the library's exported functions. The Windows DLL names its exports
// and their ordinals in its module-definition file; elsewhere the library is
// built with hidden visibility and these two are made visible.
#ifdef _WIN32
#define LIBRARY_EXPORT
#else
#define LIBRARY_EXPORT __attribute__((visibility("default")))
#endif
