// The built-in version. A build of another release compiles this file with its own
// KVOD_PROGRAM_VERSION; nothing else may be defined here, or such a build would take both copies.
#include "core/boot/program_version.h"

#ifndef KVOD_PROGRAM_VERSION
#define KVOD_PROGRAM_VERSION "ZQ-F47.122"
#endif

extern const char kvod_program_version[] = KVOD_PROGRAM_VERSION;
