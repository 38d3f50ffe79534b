// Writes a recogniser dictionary image: the five block sizes, the code table, the structure
// template index and set, the projection matrix and the pattern prototypes, little-endian and
// 4-byte aligned. The dictionary builder and the engine's tests both make their images here.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int HAND_CLASSES = 10836;
constexpr int HAND_GROUPS = 7;
constexpr int HAND_VECTOR = 32;
constexpr int HAND_RAW = 1024;
constexpr int32_t HAND_DIVISOR = 27646;
// Block sizes of the machine's dictionary.
constexpr uint32_t HAND_BLOCK_SIZES[5] = {21672, 43344, 65536, 427072, 333212};
constexpr size_t HAND_IMAGE_BYTES = 890856;
constexpr int HAND_STRUCT_HEAD = 256, HAND_PATTERN_HEAD = 256;

struct HandPrototype {
    uint16_t class_index;
    std::array<uint8_t, HAND_VECTOR> bytes;
};

// A segment template: end points of its segments on the 64 x 64 grid, two per segment.
struct HandTemplate {
    uint16_t class_index;
    std::vector<std::array<uint8_t, 2>> points;
};

struct HandDictionary {
    std::vector<uint16_t> codes;                   // class index -> code; padded with 0 to 10836
    std::vector<int16_t> matrix;                   // 32 rows of 1024; zero when empty
    int32_t divisor = HAND_DIVISOR;
    std::vector<HandPrototype> groups[HAND_GROUPS];  // prototype records of each group, in order
    std::vector<HandTemplate> templates;           // records in order; a class's records together
};

// Bytes one template record takes.
size_t hand_template_bytes(const HandTemplate& t);
// The image with the machine's block sizes (the builder); throws when a block overflows.
std::vector<uint8_t> hand_image_fixed(const HandDictionary& d);
// The image with each block just large enough (tests).
std::vector<uint8_t> hand_image_small(const HandDictionary& d);
