// Trains the recogniser's dictionary on synthesised writing with the engine's own feature code:
// the projection (discriminant directions of the 1024 direction counts), one prototype per class
// (mean projection) and one segment template per class (from the undistorted writing).
#pragma once
#include <cstdint>
#include <string>

#include "tools/handwrite/hand_codes.h"
#include "tools/handwrite/hand_image.h"

struct HandTrainOptions {
    int distorted = 8;          // distorted samples per class besides the undistorted one
    double strength = 1.0;      // their distortion
    uint64_t seed = 0x4B564F44;  // their seeds
    double regularise = 0.05;   // within-class scatter += this share of its mean eigenvalue
    double within = 600;        // aimed mean squared distance of a training sample to its prototype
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
    double seconds_samples = 0, seconds_projection = 0;
};

HandDictionary hand_train(const HandClasses& classes, const std::string& data_dir, const HandTrainOptions& options,
                          HandTrainReport& report);
