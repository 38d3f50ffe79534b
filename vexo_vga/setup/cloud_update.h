// The cloud program package applied at start-up (cloud_update_program, declared in
// vexo_vga/vexo_vga.h). Main thread, before the main loop.
#pragma once
#include <string>

// One line of "tar -tv": true when the member may be unpacked (a plain file, directory, or link,
// its name and link target relative without ".."); name gets the file's name ("./" dropped;
// empty for a directory).
bool cloud_update_member_ok(const char* line, std::string* name);
