// Forced into the generated envelope source: the C library's `errno` macro would swallow the envelope's
// `errno()` accessor. Every header that source reads is read first, with the macro in place.
#pragma once
#include "EnvelopeDeps.h"  // beside this file: the generated sources have no src/ include path
#undef errno
