// The version of this program: shown on the setup pages and sent to the cloud with every
// request that names it. Defined in core/boot/program_version.cpp alone, so that a build of another
// release differs in that one file.
#pragma once

extern const char kvod_program_version[];
