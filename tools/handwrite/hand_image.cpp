/*
 * Serialises a HandDictionary as five size words followed by five blocks. Each block is built in
 * its own Writer, then image pads it, records its padded size and appends it. The template block
 * and its index come from one pass, because the index holds offsets into that block. The fixed and
 * small images differ only in the padding of the blocks, so a reader must take block positions
 * from the size words.
 */
#include "tools/handwrite/hand_image.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace {
// Distance limits of the cluster pre-selection: kept in the head, read by nothing.
constexpr int32_t kLimits[8] = {13278, 13401, 13627, 17580, 25286, 27552, 28388, 30355};
// Above the highest class index, 10835, so it can end the template records.
constexpr uint16_t kNoClass = 0xFFFF;

struct Writer {
    std::vector<uint8_t> bytes;
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) {
        u8((uint8_t)v);
        u8((uint8_t)(v >> 8));
    }
    void u32(uint32_t v) {
        u16((uint16_t)v);
        u16((uint16_t)(v >> 16));
    }
    void text(const char* s) { bytes.insert(bytes.end(), s, s + strlen(s)); }
    void pad_to(size_t n) {
        if (bytes.size() > n) throw std::runtime_error("block of " + std::to_string(bytes.size()) +
                                                       " bytes overflows its " + std::to_string(n));
        bytes.resize(n, 0);
    }
    // Rounds up to a multiple of 4: 257 bytes become 260, while 260 stay.
    void align4() { bytes.resize((bytes.size() + 3) & ~size_t{3}, 0); }
    // Overwrites four bytes already written; it does not grow the buffer.
    void put32(size_t at, uint32_t v) {
        for (int k = 0; k < 4; k++) bytes[at + k] = (uint8_t)(v >> 8 * k);
    }
};

std::vector<uint8_t> code_block(const HandDictionary& d) {
    Writer w;
    for (int c = 0; c < HAND_CLASSES; c++) w.u16(c < (int)d.codes.size() ? d.codes[c] : 0);
    return w.bytes;
}

std::vector<uint8_t> matrix_block(const HandDictionary& d) {
    Writer w;
    for (int k = 0; k < HAND_VECTOR * HAND_RAW; k++) w.u16((uint16_t)(k < (int)d.matrix.size() ? d.matrix[k] : 0));
    return w.bytes;
}

// The structure set and, beside it, the index of each class's first record.
std::vector<uint8_t> template_block(const HandDictionary& d, std::vector<uint8_t>& index_block) {
    // -1 marks a class without a template and is written as 0xFFFFFFFF.
    std::vector<int32_t> index(HAND_CLASSES, -1);
    Writer w;
    w.text("STRU");
    w.pad_to(64);
    w.u32((uint32_t)d.templates.size());
    w.pad_to(HAND_STRUCT_HEAD);
    for (const HandTemplate& t : d.templates) {
        // Two points share three bytes, so the count must be even, and it must fit the record's
        // count byte.
        if (t.points.size() % 2 != 0 || t.points.size() > 254) throw std::runtime_error("bad template");
        const int32_t at = (int32_t)(w.bytes.size() - HAND_STRUCT_HEAD);
        // Keeps only a class's first offset, counted from the end of the head. Its other records
        // are reached by reading on, which is why they must stand together.
        if (index[t.class_index] < 0) index[t.class_index] = at;
        w.u16(t.class_index);
        w.u8((uint8_t)t.points.size());
        for (size_t k = 0; k < t.points.size(); k += 2) {
            // Packs four 6-bit coordinates into 24 bits, low first: (1, 2) and (3, 4) give
            // 0x103081, written as bytes 81 30 10.
            const uint32_t v = (uint32_t)(t.points[k][0] & 63) | (uint32_t)(t.points[k][1] & 63) << 6 |
                               (uint32_t)(t.points[k + 1][0] & 63) << 12 | (uint32_t)(t.points[k + 1][1] & 63) << 18;
            w.u8((uint8_t)v);
            w.u16((uint16_t)(v >> 8));
        }
    }
    // Reading on after the last record meets a class no list holds.
    w.u16(kNoClass);
    // A point count of 0 completes the end marker's three-byte record head.
    w.u8(0);
    Writer iw;
    for (int32_t v : index) iw.u32((uint32_t)v);
    index_block = iw.bytes;
    return w.bytes;
}

std::vector<uint8_t> pattern_block(const HandDictionary& d) {
    Writer w;
    w.text("PATTERNSPATTERNS");
    w.pad_to(64);
    size_t total = 0;
    for (const auto& g : d.groups) total += g.size();
    w.u32((uint32_t)total);
    w.u32((uint32_t)d.divisor);
    w.u32(HAND_VECTOR);
    w.u32(HAND_RAW);
    w.u32(HAND_VECTOR);
    for (int32_t v : kLimits) w.u32((uint32_t)v);
    w.pad_to(160);
    for (const auto& g : d.groups) w.u32((uint32_t)g.size());
    // Byte length of each group's records, 35 bytes apiece: class, one byte and the 32-byte
    // vector.
    for (const auto& g : d.groups) w.u32((uint32_t)(g.size() * (3 + HAND_VECTOR)));
    w.pad_to(HAND_PATTERN_HEAD);
    for (const auto& g : d.groups)
        for (const HandPrototype& p : g) {
            w.u16(p.class_index);
            w.u8(1);
            w.bytes.insert(w.bytes.end(), p.bytes.begin(), p.bytes.end());
        }
    return w.bytes;
}

std::vector<uint8_t> image(const HandDictionary& d, bool fixed) {
    std::vector<uint8_t> blocks[5];
    blocks[0] = code_block(d);
    // Fills blocks[1], the index, as well as blocks[3].
    blocks[3] = template_block(d, blocks[1]);
    blocks[2] = matrix_block(d);
    blocks[4] = pattern_block(d);
    Writer out;
    // Reserves the size words, which are filled in once each block's padding is known.
    for (int k = 0; k < 5; k++) out.u32(0);
    for (int k = 0; k < 5; k++) {
        Writer b{std::move(blocks[k])};
        if (fixed) b.pad_to(HAND_BLOCK_SIZES[k]);
        else b.align4();
        out.put32(4 * (size_t)k, (uint32_t)b.bytes.size());
        out.bytes.insert(out.bytes.end(), b.bytes.begin(), b.bytes.end());
    }
    return out.bytes;
}
}  // namespace

// Must agree with template_block: four points take 3 + 6 = 9 bytes. The end marker is not counted.
size_t hand_template_bytes(const HandTemplate& t) { return 3 + 3 * t.points.size() / 2; }

std::vector<uint8_t> hand_image_fixed(const HandDictionary& d) { return image(d, true); }
std::vector<uint8_t> hand_image_small(const HandDictionary& d) { return image(d, false); }
