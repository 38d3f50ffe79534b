// The reset code of the setup password: six decimal digits that prove the service knows the
// machine's serial number and the key number on the screen. HMAC-SHA256 under the service key
// of "SN " with the first nine characters of the serial number, followed by the key number's
// two digits; the six digits are taken from the digest as HOTP takes them (RFC 4226). The
// service's tool (tools/reset_code.cpp) links this same file.
#pragma once

constexpr int RESET_CODE_DIGITS = 6;

// The code for the serial number sn and the key number (0..99) under service_key, as six ASCII
// digits and a NUL in out.
void reset_code_compute(const char* service_key, const char* sn, int key_number, char out[RESET_CODE_DIGITS + 1]);
// The service key this program was built with (the build setting KVOD_SERVICE_RESET_KEY).
const char* reset_code_service_key(void);
