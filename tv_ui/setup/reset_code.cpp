/*
 * Turns a serial number and a key number into a fixed-length decimal code by hashing both under
 * the build's service key.
 */
#include "tv_ui/setup/reset_code.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#ifndef KVOD_SERVICE_RESET_KEY
#error "KVOD_SERVICE_RESET_KEY comes from the build settings"
#endif

const char* reset_code_service_key(void) { return KVOD_SERVICE_RESET_KEY; }

void reset_code_compute(const char* service_key, const char* sn, int key_number, char out[RESET_CODE_DIGITS + 1]) {
    char text[16];
    // At most 12 characters are written, so the two digits end at index 13 at the latest, inside
    // text.
    snprintf(text, 13, "SN %.9s", sn);
    const size_t n = strlen(text);
    text[n] = (char)('0' + key_number / 10 % 10);
    text[n + 1] = (char)('0' + key_number % 10);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned mac_len = 0;
    HMAC(EVP_sha256(), service_key, (int)strlen(service_key), (const unsigned char*)text, n + 2, mac, &mac_len);
    // At most 15, so at + 3 stays inside the 32-byte digest.
    const unsigned at = mac[mac_len - 1] & 0x0F;
    const uint32_t bits = (uint32_t)(mac[at] & 0x7F) << 24 | (uint32_t)mac[at + 1] << 16 |
                          (uint32_t)mac[at + 2] << 8 | mac[at + 3];
    snprintf(out, RESET_CODE_DIGITS + 1, "%06u", bits % 1000000u);
}
