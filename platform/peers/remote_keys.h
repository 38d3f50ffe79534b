// Names of the remote control's keys and the codes the remote sends for them, for the peers
// that play the remote (kvod-peer's "keys" command, tests).
#pragma once
#include <cstdint>
#include <string_view>

struct RemoteKeyName {
    const char* name;
    uint8_t code;
};

// Digits "0" to "9" and the named keys; see kvod-peer --help for the list.
extern const RemoteKeyName kRemoteKeys[];
extern const int kRemoteKeyCount;

// The code of a key name; -1 when there is no such key.
int remote_key_code(std::string_view name);
