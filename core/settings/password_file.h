// The setup password file beyond loading and storing it (core/setup.h): its path, and the
// password in force read without touching the file. Main thread only.
#pragma once
#include <cstddef>

// The password file's machine path ("/mnt/vod_tolm/password<SN>.dat").
void setup_password_path(char* out, size_t size);
// The password in force into out (7 bytes): the default with the file's first bytes (up to
// six) over it, the file opened for reading only. 1 when the file was read, 0 when it could
// not be opened (out then holds the default).
int setup_password_read(char* out);
