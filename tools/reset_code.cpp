// The service side of the setup password's reset code: an owner who has forgotten the setup
// password reads the machine's serial number and the key number off the password page; this
// prints the six-digit code that opens the setup and puts the default password back. Built with
// the same service key as the machines it serves (KVOD_SERVICE_RESET_KEY).
//   reset-code SN KEY      SN: the nine-digit serial number, KEY: the key number 0..99
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tv_ui/setup/reset_code.h"

namespace {
bool digits(const char* s, size_t min, size_t max) {
    const size_t n = strlen(s);
    if (n < min || n > max) return false;
    for (size_t i = 0; i < n; i++)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !digits(argv[1], 9, 9) || !digits(argv[2], 1, 2)) {
        fprintf(stderr, "usage: reset-code SN KEY   (SN: nine digits, KEY: the key number 0..99)\n");
        return 2;
    }
    char code[RESET_CODE_DIGITS + 1];
    reset_code_compute(reset_code_service_key(), argv[1], atoi(argv[2]), code);
    printf("%s\n", code);
    return 0;
}
