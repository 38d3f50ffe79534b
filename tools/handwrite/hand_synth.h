// Synthesised writing: a character's strokes as a touch pad would record a person writing them,
// with seeded distortions (slant, rotation, scale, displaced and wobbling strokes, strokes joined
// without lifting the pen, jitter, uneven and sparse sampling, straight strokes drawn dead level
// or plumb as a finger on a pad draws them).
#pragma once
#include <cstdint>
#include <vector>

#include "tools/handwrite/hand_strokes.h"

struct HandStyle {
    double strength;  // 0: the strokes as drawn; 1: the training writing; more is sloppier
    uint64_t seed;
    // Nearly level or plumb straight runs of a stroke made exactly so on the pad's pixels, as a
    // finger's touch reports often are: always when set, else by chance in distorted writing.
    bool ruled = false;
};

// The point list of the pad: (x, y) pixels, (-1, 0) after each stroke, then (-1, -1).
std::vector<int16_t> hand_write(const HandStrokes& strokes, const HandStyle& style);
// A seed for sample k of class c under a base seed.
uint64_t hand_seed(uint64_t base, int cls, int k);
