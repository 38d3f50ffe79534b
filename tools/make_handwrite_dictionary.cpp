// make-handwrite-dictionary: builds the handwriting recogniser's dictionary image from the pen
// strokes of hanzi-writer-data and the symbol table of tools/handwrite, trained on synthesised
// writing with the engine's own feature code, and measures the engine on it; or turns an image
// into the C++ source that links it into the program.
//
//   make-handwrite-dictionary --data DIR --image OUT.img [--report OUT.txt]
//   make-handwrite-dictionary --source IMG OUT.cpp
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "handwrite/HSEngine.h"
#include "tools/handwrite/hand_codes.h"
#include "tools/handwrite/hand_image.h"
#include "tools/handwrite/hand_synth.h"
#include "tools/handwrite/hand_train.h"

namespace {
// Bit 0x8 is clear in this value (4583 is 0x11E7), so or-ing in kPunctuationFlag changes it, to
// 4591. The report heading in build_image spells both numbers out as text and has to be edited
// along with them.
constexpr int kCallerFlags = 4583;
constexpr int kPunctuationFlag = 0x8;
constexpr uint64_t kHeldOutSeed = 0x484F4C44;  // another seed than the training writing's
constexpr double kHeldOutStrength = 1.5;
// Indexed like HandClasses::members, from 0, while messages and the report number the groups from
// 1. build_image stops before training if a group's size differs from its entry here.
constexpr int kGroupSizes[HAND_GROUPS] = {10, 26, 26, 31, 3755, 3008, 2657};

struct Rates {
    int n = 0, top1 = 0, top10 = 0;
    void add(int rank) {
        // A writing whose code is absent (rank -1) still counts here, so misses lower both rates.
        n++;
        top1 += rank == 0;
        // The lower bound matters: without it the -1 of an absent code would pass as a top-10 hit.
        top10 += rank >= 0 && rank < 10;
    }
    std::string text() const {
        char b[96];
        // Multiplying by 100.0 first makes the division floating-point: 3 hits of 4 print as
        // 75.0%. n must not be 0, which the non-empty groups ensure.
        snprintf(b, sizeof b, "top-1 %5.1f%%  top-10 %5.1f%%  (%d)", 100.0 * top1 / n, 100.0 * top10 / n, n);
        return b;
    }
};

// Rank of the class's code among the engine's candidates for the writing, -1 when absent.
int rank_of(uint16_t code, std::vector<int16_t> points, int flags) {
    uint16_t codes[11];
    int32_t scores[11];
    const int n = HSCharRecognize(points.data(), codes, scores, flags);
    for (int k = 0; k < n; k++)
        if (codes[k] == code) return k;
    return -1;
}

// Recognises the undistorted and a held-out writing of every class: the rates by group.
std::string evaluate(const std::vector<uint8_t>& image, const HandClasses& classes, const std::string& data_dir) {
    std::ostringstream out;
    // rank_of works only between this start and the HSEndCharRecogEngine call after the loop, as
    // the engine keeps the image as state outside this function.
    if (HSStartCharRecogEngine(image.data(), 1) != 1) throw std::runtime_error("the engine refused the image");
    Rates plain_all, held_all;
    const auto t0 = std::chrono::steady_clock::now();
    int recognitions = 0;
    for (int g = 0; g < HAND_GROUPS; g++) {
        Rates plain, held;
        // Index 3 is the fourth group, the one with 31 classes; only its recognitions get the
        // extra flag.
        const int flags = kCallerFlags | (g == 3 ? kPunctuationFlag : 0);
        for (int cls : classes.members[g]) {
            HandStrokes strokes;
            hand_character_strokes(data_dir, classes.codes[cls], strokes);
            const uint16_t code = classes.codes[cls];
            const int r0 = rank_of(code, hand_write(strokes, {0.0, 0}), flags);
            // The seed is derived from the class as well as kHeldOutSeed, and no clock or global
            // random state enters here.
            const int r1 = rank_of(code, hand_write(strokes, {kHeldOutStrength, hand_seed(kHeldOutSeed, cls, 1)}), flags);
            plain.add(r0);
            held.add(r1);
            plain_all.add(r0);
            held_all.add(r1);
            recognitions += 2;
        }
        out << "  group " << g + 1 << ": undistorted " << plain.text() << "; held-out " << held.text() << "\n";
    }
    // The clock started after the engine did, but it covers loading the strokes and synthesising
    // both writings as well as the recognitions, so the figure per recognition includes that work.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    HSEndCharRecogEngine();
    out << "  all:     undistorted " << plain_all.text() << "; held-out " << held_all.text() << "\n";
    char b[96];
    snprintf(b, sizeof b, "  %.3f ms a recognition (this build)\n", ms / recognitions);
    out << b;
    return out.str();
}

// Scans lines instead of parsing JSON: the first line containing "version" in quotes wins, and
// what follows its first colon is kept without quotes, commas and spaces. A file that cannot be
// opened yields no lines and so gives "unknown".
std::string package_version(const std::string& data_dir) {
    std::ifstream in(data_dir + "/package.json");
    std::string line;
    while (std::getline(in, line))
        if (line.find("\"version\"") != std::string::npos) {
            std::string v;
            for (char ch : line.substr(line.find(':') + 1))
                if (ch != '"' && ch != ',' && ch != ' ') v += ch;
            return v;
        }
    return "unknown";
}

int build_image(const std::string& data_dir, const std::string& out_path, const std::string& report_path) {
    const auto t0 = std::chrono::steady_clock::now();
    // The process id keeps the work directory and the temporary image of simultaneous runs with
    // the same output path apart.
    const std::string unique = "." + std::to_string(getpid());
    const std::string work = out_path + ".work" + unique;
    mkdir(work.c_str(), 0755);
    const HandClasses classes = hand_classes(data_dir, work);
    // rmdir removes only an empty directory, so both conversion files have to go first.
    std::remove((work + "/s2t.in").c_str());
    std::remove((work + "/s2t.out").c_str());
    rmdir(work.c_str());
    for (int g = 0; g < HAND_GROUPS; g++)
        if ((int)classes.members[g].size() != kGroupSizes[g])
            throw std::runtime_error("group " + std::to_string(g + 1) + " has " +
                                     std::to_string(classes.members[g].size()) + " classes");
    HandTrainOptions options;
    HandTrainReport r;
    const HandDictionary dict = hand_train(classes, data_dir, options, r);
    const std::vector<uint8_t> image = hand_image_fixed(dict);
    if (image.size() != HAND_IMAGE_BYTES) throw std::runtime_error("the image has the wrong size");
    // Measuring comes before any output file is opened, so an image the engine refuses throws here
    // and leaves an existing one untouched.
    const std::string quality = evaluate(image, classes, data_dir);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    std::ostringstream rep;
    rep << "hanzi-writer-data " << package_version(data_dir) << "\n";
    // The appended code is printed low byte first, in hex: 0xA1B2 appears as "b2 a1". std::dec
    // then restores decimal for the counts that follow.
    rep << "group 7: " << classes.traditional << " traditional forms (opencc s2t), " << classes.more_big5
        << " further characters with a BIG5 form, " << classes.without_big5 << " without; appended "
        << std::hex << (classes.appended & 0xFF) << " " << (classes.appended >> 8) << std::dec << "\n";
    rep << "samples " << r.samples << "\n";
    rep << "templates: longest " << r.longest_template << " points, " << r.shortened << " shortened by "
        << r.dropped_points << " points, " << r.stand_in_templates << " stand-ins, " << r.form_templates
        << " of other forms, " << r.second_templates << " classes with a second\n";
    // clamped is a fraction, so 0.01 is shown as 1%.
    rep << "projection: scale " << r.scale << ", largest coefficient " << r.max_coefficient << ", clamped "
        << 100.0 * r.clamped << "%\n";
    rep << "seconds: samples " << r.seconds_samples << ", projection " << r.seconds_projection << ", all " << seconds
        << "\n";
    rep << "recognition (flags 4583; group 4 also 0x8):\n" << quality;
    fputs(rep.str().c_str(), stdout);

    if (!report_path.empty()) std::ofstream(report_path) << rep.str();
    // The temporary file sits beside the target, so the rename stays within one directory and
    // replaces the old image in one step; a reader never sees a half-written one.
    const std::string tmp = out_path + ".tmp" + unique;
    std::ofstream out(tmp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), (std::streamsize)image.size());
    // Closing flushes the buffer, so a late write error shows in the stream state tested next,
    // before the rename.
    out.close();
    if (!out || std::rename(tmp.c_str(), out_path.c_str()) != 0) throw std::runtime_error("cannot write " + out_path);
    return 0;
}

// The image as a C++ source of the handwrite library, one string literal of hex escapes.
int write_source(const std::string& image_path, const std::string& out_path) {
    std::ifstream in(image_path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != HAND_IMAGE_BYTES) throw std::runtime_error(image_path + " is not a dictionary image");
    FILE* out = fopen(out_path.c_str(), "w");
    if (out == nullptr) throw std::runtime_error("cannot write " + out_path);
    fprintf(out, "// Made by make-handwrite-dictionary at build time.\n#include \"handwrite/handwrite_data.h\"\n\n");
    // The extra element holds the literal's terminating NUL; C++ rejects a string literal longer
    // than its array.
    fprintf(out, "namespace {\nalignas(4) const unsigned char kImage[%zu] =\n", bytes.size() + 1);
    for (size_t k = 0; k < bytes.size(); k++) {
        // Every 64 bytes the literal is closed and reopened on a new line, and the compiler joins
        // the adjacent pieces. At byte 0 there is only an opening quote.
        if (k % 64 == 0) fputs(k == 0 ? "\"" : "\"\n\"", out);
        // A hex escape runs on over any hex digits after it, but here a backslash or a quote
        // always follows. The cast stops a negative char from printing as ffffffff.
        fprintf(out, "\\x%02x", (unsigned char)bytes[k]);
    }
    fprintf(out, "\";\n}  // namespace\n\nconst uint8_t* const g_hand_lib_buffer = kImage;\n");
    // Buffered output may fail only at the close, so its result decides the exit status.
    return fclose(out) == 0 ? 0 : 1;
}

int usage() {
    fprintf(stderr,
            "usage: make-handwrite-dictionary --data DIR --image OUT.img [--report OUT.txt]\n"
            "       make-handwrite-dictionary --source IMG OUT.cpp\n");
    return 2;
}
}  // namespace

// Exit status is 0 on success, 1 for a failure while working and 2 for wrong arguments.
int main(int argc, char** argv) {
    try {
        if (argc == 4 && strcmp(argv[1], "--source") == 0) return write_source(argv[2], argv[3]);
        std::string data, image, report;
        // Options are read as name and value pairs in any order; a repeated one takes its last
        // value.
        for (int i = 1; i + 1 < argc; i += 2) {
            if (strcmp(argv[i], "--data") == 0) data = argv[i + 1];
            else if (strcmp(argv[i], "--image") == 0) image = argv[i + 1];
            else if (strcmp(argv[i], "--report") == 0) report = argv[i + 1];
            else return usage();
        }
        // The program name plus whole pairs makes argc odd, 5 for --data and --image, so an even
        // count means an option without its value.
        if (data.empty() || image.empty() || argc % 2 == 0) return usage();
        return build_image(data, image, report);
    } catch (const std::exception& e) {
        fprintf(stderr, "make-handwrite-dictionary: %s\n", e.what());
        return 1;
    }
}
