// Signed update packages. Where the build names an update key (KVOD_UPDATE_PUBKEY, 64 hex
// digits of an Ed25519 public key), a package or drive must carry "sD83_manifest.txt" (lines
// "<sha256 hex>  <name>", as sha256sum writes them) and its signature "sD83_manifest.sig" (64
// raw bytes over the manifest), and every file it lists must match. Without a key nothing is
// checked, so the cloud's unsigned packages still install. Main thread only.
#pragma once
#include <string>
#include <vector>

constexpr const char* UPDATE_MANIFEST_FILE = "sD83_manifest.txt";
constexpr const char* UPDATE_MANIFEST_SIG = "sD83_manifest.sig";

// True when an update key is in force.
bool update_manifest_key_set(void);
// For tests: the key in force (hex; empty: none). Restored with the build's key by null.
void update_manifest_use_key(const char* hex);

// Checks dir's signed manifest (dir ends in '/'): the signature holds, every listed file exists
// in dir with its digest, and every name of names is listed. True when no key is set.
bool update_manifest_check(const char* dir, const std::vector<std::string>& names);
// A drive's instruction file: the manifest must list it and every source file its
// instructions name. True when no key is set; false (logged) otherwise when anything fails.
bool update_manifest_drive_ok(const char* dir, const char* inst_path);
