// Dictionary images of the machine's layout with made-up content for the engine's tests: the
// code of class c is c + 1 and the projection is zero, so every writing projects to 383 in each
// of the 32 values and a prototype of bytes 128 + k lies at 32 k^2 from any writing.
#pragma once
#include <vector>

#include "tools/handwrite/hand_image.h"

struct SmallDictionary {
    HandDictionary d;
    SmallDictionary() {
        for (int c = 0; c < HAND_CLASSES; c++) d.codes.push_back((uint16_t)(c + 1));
        d.matrix.assign((size_t)HAND_VECTOR * HAND_RAW, 0);
    }
    // group 0-6 as in the image; the prototype lies at 32 k^2 from every writing.
    SmallDictionary& prototype(int group, int cls, int k) {
        HandPrototype p{(uint16_t)cls, {}};
        p.bytes.fill((uint8_t)(128 + k));
        d.groups[group].push_back(p);
        return *this;
    }
    SmallDictionary& segments(int cls, std::vector<std::array<uint8_t, 2>> points) {
        d.templates.push_back({(uint16_t)cls, std::move(points)});
        return *this;
    }
    std::vector<uint8_t> image() const { return hand_image_small(d); }
};
