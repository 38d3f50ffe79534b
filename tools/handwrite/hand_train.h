// Trains the recogniser's dictionary on synthesised writing with the engine's own feature code:
// the projection (discriminant directions of the 1024 direction counts), one prototype per class
// (mean projection), a segment template per class (from the writing as drawn, its straight runs
// ruled as a finger draws them), one per other form people write (a finger's forms of some hanzi
// of few strokes among them) and, while the block has room, a second one for common classes
// (the variant of their distorted writing that brings the rest of it nearest). The projection's
// last output is held constant, and each prototype's last byte then adds to every distance of its
// class a prior: nothing for a common character, more the rarer it is written.
#pragma once
#include <cstdint>
#include <string>

#include "tools/handwrite/hand_codes.h"
#include "tools/handwrite/hand_image.h"
#include "tools/handwrite/hand_prior.h"

struct HandTrainOptions {
    int distorted = 8;          // distorted samples per class besides the undistorted one
    double strength = 1.0;      // their distortion
    uint64_t seed = 0x4B564F44;  // their seeds
    double regularise = 0.05;   // within-class scatter += this share of its mean eigenvalue
    double within = 150;        // aimed mean squared distance of a training sample to its prototype
    std::string prior_dictionary = HAND_PRIOR_DICTIONARY;
    double prior = 0.45;        // share of `within` added per tenfold rarity below `common`
    double common = 1e4;        // weight from which on a character gets no prior
    double second_template_weight = 1e3;  // classes this common may get a second template...
    double second_template_gain = 400;    // ... when it brings their writing this much nearer
};

struct HandTrainReport {
    int samples = 0;
    double scale = 0;           // projection units per within-class standard deviation
    int max_coefficient = 0;
    double clamped = 0;         // share of projected values clamped to -128..127
    int shortened = 0;          // templates shortened to fit the block
    int dropped_points = 0;
    int stand_in_templates = 0;  // classes whose writing kept no segment
    int longest_template = 0;
    int form_templates = 0;     // templates of the other forms people write
    int second_templates = 0;   // classes with a second template
    double seconds_samples = 0, seconds_projection = 0;
};

HandDictionary hand_train(const HandClasses& classes, const std::string& data_dir, const HandTrainOptions& options,
                          HandTrainReport& report);
