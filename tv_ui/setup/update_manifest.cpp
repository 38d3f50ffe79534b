// Signed update packages: the manifest's Ed25519 signature and the SHA-256 of every file.
#include "tv_ui/setup/update_manifest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <openssl/evp.h>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/setup/update_inst.h"

#ifndef KVOD_UPDATE_PUBKEY
#define KVOD_UPDATE_PUBKEY ""
#endif

namespace {
std::string g_key_hex = KVOD_UPDATE_PUBKEY;  // main thread only

// Reads in 4096-byte chunks and stops once out is past limit, so an oversized file costs at most
// one chunk beyond it. On false, out may still hold part of the file.
bool read_whole(const std::string& path, std::string& out, size_t limit) {
    FILE* fp = plat_fopen(path.c_str(), "rb");
    if (fp == nullptr) return false;
    out.clear();
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, fp)) > 0 && out.size() <= limit) out.append(buf, got);
    fclose(fp);
    return out.size() <= limit;
}

// Takes exactly 2 * n digits: a 32-byte key needs 64, and any other length fails before out is
// written. Each pair gives one byte, so "1f" becomes 31.
bool unhex(const std::string& hex, unsigned char* out, size_t n) {
    if (hex.size() != 2 * n) return false;
    for (size_t i = 0; i < n; i++) {
        unsigned v;
        if (sscanf(hex.c_str() + 2 * i, "%2x", &v) != 1) return false;
        out[i] = (unsigned char)v;
    }
    return true;
}

// A key that is set but malformed ends here as false, so every package is refused rather than left
// unchecked.
bool signature_ok(const std::string& message, const std::string& sig) {
    unsigned char key[32];
    if (!unhex(g_key_hex, key, sizeof key) || sig.size() != 64) return false;
    EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, sizeof key);
    if (pkey == nullptr) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 hashes internally, so the digest type stays null and the whole message goes through
    // one EVP_DigestVerify call; OpenSSL offers no update and final steps for it.
    bool ok = ctx != nullptr && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1 &&
              EVP_DigestVerify(ctx, (const unsigned char*)sig.data(), sig.size(),
                               (const unsigned char*)message.data(), message.size()) == 1;
    // Both free calls accept null, so a failed context allocation needs no branch of its own.
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    return ok;
}

// Hashes in chunks, so the file's size does not matter for memory. The result is 64 lower-case
// digits, or an empty hex on failure.
bool file_sha256(const std::string& path, std::string& hex) {
    FILE* fp = plat_fopen(path.c_str(), "rb");
    if (fp == nullptr) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx != nullptr && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1;
    char buf[16384];
    size_t got;
    while (ok && (got = fread(buf, 1, sizeof buf, fp)) > 0) ok = EVP_DigestUpdate(ctx, buf, got) == 1;
    unsigned char md[32];
    unsigned len = 0;
    // fread returns 0 at a read error as well as at the end; without ferror the digest of a partly
    // read file would pass for the whole one.
    ok = ok && !ferror(fp) && EVP_DigestFinal_ex(ctx, md, &len) == 1 && len == 32;
    EVP_MD_CTX_free(ctx);
    fclose(fp);
    hex.clear();
    char two[3];
    for (unsigned i = 0; ok && i < len; i++) {
        snprintf(two, sizeof two, "%02x", md[i]);
        hex += two;
    }
    return ok;
}

// Listed names must stay in the package's directory.
bool plain_name(const std::string& name) {
    // The added slashes let one search catch ".." as a component at the start, middle or end:
    // "x/.." becomes "/x/../" and is refused, while "a..b" passes. Subfolders are allowed.
    return !name.empty() && name[0] != '/' && ("/" + name + "/").find("/../") == std::string::npos;
}
}  // namespace

bool update_manifest_key_set(void) { return !g_key_hex.empty(); }

// The text is copied, so the caller's buffer may go away. Its form is not checked here; a bad key
// shows up when a signature is verified.
void update_manifest_use_key(const char* hex) { g_key_hex = hex != nullptr ? hex : KVOD_UPDATE_PUBKEY; }

bool update_manifest_check(const char* dir, const std::vector<std::string>& names) {
    if (!update_manifest_key_set()) return true;
    const std::string base = dir;
    std::string manifest, sig;
    // The manifest may be up to 1 MiB. A signature over 64 bytes fails here, a shorter one in
    // signature_ok.
    if (!read_whole(base + UPDATE_MANIFEST_FILE, manifest, 1 << 20) || !read_whole(base + UPDATE_MANIFEST_SIG, sig, 64)) {
        DPRINTF(1, "update: %s has no signed manifest", dir);
        return false;
    }
    // This comes before any parsing, so no listed name is opened until the signature holds.
    if (!signature_ok(manifest, sig)) {
        DPRINTF(1, "update: manifest signature of %s does not hold", dir);
        return false;
    }
    std::vector<std::string> listed;
    size_t at = 0;
    while (at < manifest.size()) {
        size_t end = manifest.find('\n', at);
        // A last line without a line feed still counts; at then lands past the size and ends the
        // loop.
        if (end == std::string::npos) end = manifest.size();
        std::string line = manifest.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // The first double space splits the line, so a name may contain spaces. Without one the
        // name is empty and plain_name refuses the line.
        const size_t gap = line.find("  ");
        const std::string digest = line.substr(0, gap), name = gap == std::string::npos ? "" : line.substr(gap + 2);
        std::string actual;
        // The comparison is exact, so upper-case digits in the manifest do not match.
        if (digest.size() != 64 || !plain_name(name) || !file_sha256(base + name, actual) || actual != digest) {
            DPRINTF(1, "update: %s%s does not match its manifest", dir, name.c_str());
            return false;
        }
        listed.push_back(name);
    }
    // Names are compared as text: "./a" is not found when the manifest lists "a".
    for (const std::string& name : names)
        if (std::find(listed.begin(), listed.end(), name) == listed.end()) {
            DPRINTF(1, "update: %s%s is not in the manifest", dir, name.c_str());
            return false;
        }
    return true;
}

bool update_manifest_drive_ok(const char* dir, const char* inst_path) {
    if (!update_manifest_key_set()) return true;
    // The instruction file itself heads the list, so unsigned instructions cannot pass even if
    // they name no source file.
    std::vector<std::string> names{UPDATE_INST_FILE};
    FILE* fp = plat_fopen(inst_path, "rb");
    if (fp == nullptr) return false;
    char line[1024];
    while (update_inst_read_line(fp, line, sizeof line)) {
        update_inst_stru inst;
        update_inst_scan(line, &inst, false);
        const UPDATE_INST_KIND kind = update_inst_kind(&inst);
        // An execute instruction counts only when its dst_path has no slash.
        const bool from_drive = kind == UPDATE_INST_UPDATE_FILE || kind == UPDATE_INST_CREATE_FILE ||
                                kind == UPDATE_INST_COPY_FILE || kind == UPDATE_INST_UPDATE_ROMFS ||
                                kind == UPDATE_INST_UPDATE_LOADER || kind == UPDATE_INST_UPDATE_LOGO ||
                                (kind == UPDATE_INST_EXECUTE && strchr(inst.dst_path, '/') == nullptr);
        if (from_drive) names.push_back(inst.name);
        // The TV takes a flash image by its path as written, which may lie in a folder.
        const bool flash = kind == UPDATE_INST_UPDATE_ROMFS || kind == UPDATE_INST_UPDATE_LOADER ||
                           kind == UPDATE_INST_UPDATE_LOGO;
        // Both spellings must then be listed, and so both files are hashed.
        if (flash && strcmp(inst.dst_path, inst.name) != 0) names.push_back(inst.dst_path);
    }
    fclose(fp);
    if (update_manifest_check(dir, names)) return true;
    DPRINTF(1, "update: %s counts as having no instruction file", dir);
    return false;
}
