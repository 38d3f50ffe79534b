/*
 * Maps key names to remote codes with one constant table and a linear search through it.
 */
#include "platform/peers/remote_keys.h"

// The digits' codes are their ASCII values, 48 to 57. Numbered keys need not count upwards: light1
// to light4 are 113 to 116, but effect1 to effect4 run from 126 down to 123.
const RemoteKeyName kRemoteKeys[] = {
    {"0", 48},          {"1", 49},         {"2", 50},        {"3", 51},          {"4", 52},
    {"5", 53},          {"6", 54},         {"7", 55},        {"8", 56},          {"9", 57},
    {"ok", 81},         {"next", 25},      {"vol+", 2},      {"vol-", 3},        {"mute", 98},
    {"pause", 89},      {"replay", 27},    {"vocal", 24},    {"setup", 71},      {"menu", 66},
    {"ordered", 22},    {"back", 64},      {"delete", 85},   {"insert", 21},     {"up", 68},
    {"down", 29},       {"left", 28},      {"right", 72},    {"page+", 20},      {"page-", 23},
    {"pitch+", 67},     {"pitch-", 69},    {"pitch0", 112},  {"close", 80},      {"sound", 88},
    {"mic", 92},        {"singers", 73},   {"types", 10},    {"dance", 18},      {"pinyin", 31},
    {"languages", 84},  {"service", 39},   {"usb", 97},      {"disc", 215},      {"light1", 113},
    {"light2", 114},    {"light3", 115},   {"light4", 116},  {"light-auto", 117}, {"effect1", 126},
    {"effect2", 125},   {"effect3", 124},  {"effect4", 123},  {"media", 76},
};
const int kRemoteKeyCount = sizeof kRemoteKeys / sizeof kRemoteKeys[0];

// Names must match exactly, case included: "light4" gives 116, "Light4" gives -1. The int result
// keeps -1 apart from every uint8_t code.
int remote_key_code(std::string_view name) {
    for (const RemoteKeyName& k : kRemoteKeys)
        if (name == k.name) return k.code;
    return -1;
}
