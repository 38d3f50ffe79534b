// Small disc images for the optical drive's tests, made in a temporary folder: a data disc
// (genisoimage over a folder, plain ISO 9660 names), the same disc as the data track of a BIN/CUE
// with MPEG tracks after it (a video CD's layout), and an audio CD. Raw sectors carry a pattern
// from their address so reads can be checked.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

struct DiscImages {
    std::string dir;

    DiscImages() {
        char tmpl[] = "/tmp/kvod-disc-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "";
    }
    ~DiscImages() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    DiscImages(const DiscImages&) = delete;
    DiscImages& operator=(const DiscImages&) = delete;

    // Writes a file of a folder image (relative path; folders made).
    void put(const std::string& folder, const std::string& rel, const std::string& bytes) const {
        std::filesystem::path p = std::filesystem::path(dir) / folder / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    // An ISO 9660 image of a folder made with put(); empty when genisoimage failed.
    std::string iso(const std::string& folder, const std::string& name) const {
        const std::string out = path(name);
        const std::string cmd = "genisoimage -quiet -o '" + out + "' '" + path(folder) + "' 2>/dev/null";
        return std::system(cmd.c_str()) == 0 ? out : "";
    }

    static uint8_t bcd(unsigned v) { return (uint8_t)((v / 10) << 4 | (v % 10)); }
    static void header(uint8_t* s, uint32_t lba, uint8_t mode) {
        s[0] = 0;
        for (int i = 1; i <= 10; i++) s[i] = 0xFF;
        s[11] = 0;
        s[12] = bcd((lba + 150) / 4500);
        s[13] = bcd((lba + 150) / 75 % 60);
        s[14] = bcd((lba + 150) % 75);
        s[15] = mode;
    }
    // Byte i of the payload of an MPEG or audio sector at lba.
    static uint8_t pattern(uint32_t lba, size_t i) { return (uint8_t)(lba * 7 + i); }
    static std::string msf(uint32_t lba) {
        char t[16];
        snprintf(t, sizeof t, "%02u:%02u:%02u", lba / 4500, lba / 75 % 60, lba % 75);
        return t;
    }

    // A video CD's layout: track 1 the ISO image as mode 2 form 1 sectors (data at 24), then one
    // mode 2 form 2 track per count of sectors. Returns the CUE's path.
    std::string vcd(const std::string& iso_path, const std::vector<uint32_t>& track_sectors, const std::string& name) const {
        std::ifstream in(iso_path, std::ios::binary);
        std::vector<char> iso((std::istreambuf_iterator<char>(in)), {});
        const std::string bin = path(name + ".bin");
        FILE* out = fopen(bin.c_str(), "wb");
        std::string cue = "FILE \"" + name + ".bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
        uint32_t lba = 0;
        uint8_t s[2352];
        for (size_t off = 0; off < iso.size(); off += 2048, lba++) {
            std::fill(s, s + sizeof s, 0);
            header(s, lba, 2);
            s[18] = s[22] = 0x08;
            std::copy(iso.begin() + (long)off, iso.begin() + (long)std::min(iso.size(), off + 2048), s + 24);
            fwrite(s, 1, sizeof s, out);
        }
        int track = 2;
        for (uint32_t n : track_sectors) {
            char t[64];
            snprintf(t, sizeof t, "  TRACK %02d MODE2/2352\n    INDEX 01 %s\n", track++, msf(lba).c_str());
            cue += t;
            for (uint32_t k = 0; k < n; k++, lba++) {
                header(s, lba, 2);
                for (size_t i = 16; i < 24; i++) s[i] = (i == 18 || i == 22) ? 0x20 : 0;
                for (size_t i = 24; i < sizeof s; i++) s[i] = pattern(lba, i);
                fwrite(s, 1, sizeof s, out);
            }
        }
        fclose(out);
        std::ofstream(path(name + ".cue")) << cue;
        return path(name + ".cue");
    }

    // Sets the sizes the directory records of the named files give (the files stay small: a video
    // CD's "mpegav" files point into its MPEG tracks the same way).
    static void set_record_sizes(const std::string& iso, const std::vector<std::pair<std::string, uint32_t>>& sizes) {
        std::fstream f(iso, std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), {});
        for (const auto& [name, size] : sizes) {
            const size_t at = bytes.find(name + ";1");
            ASSERT_NE(at, std::string::npos) << name;
            const size_t rec = at - 33;
            unsigned char b[8];
            for (int i = 0; i < 4; i++) b[i] = b[7 - i] = (unsigned char)(size >> (8 * i));
            f.seekp((std::streamoff)(rec + 10));
            f.write(reinterpret_cast<const char*>(b), 8);
        }
    }

    // A video CD: "mpegav" files whose records give these sizes, and MPEG tracks of these sectors.
    std::string video_cd(const std::vector<uint32_t>& file_sizes, const std::vector<uint32_t>& tracks,
                         const std::string& name) const {
        const std::string folder = name + "-fs";
        put(folder, "VCD/INFO.VCD", "VIDEO_CD");
        std::vector<std::pair<std::string, uint32_t>> sizes;
        for (size_t i = 0; i < file_sizes.size(); i++) {
            char n[32];
            snprintf(n, sizeof n, "AVSEQ%02d.DAT", (int)i + 1);
            put(folder, std::string("MPEGAV/") + n, "mpeg");
            sizes.emplace_back(n, file_sizes[i]);
        }
        const std::string image = iso(folder, name + ".iso");
        EXPECT_FALSE(image.empty());
        set_record_sizes(image, sizes);
        return vcd(image, tracks, name);
    }

    // An audio CD: tracks of the given sector counts, 2 352 bytes of pattern each sector.
    std::string audio(const std::vector<uint32_t>& track_sectors, const std::string& name) const {
        FILE* out = fopen(path(name + ".bin").c_str(), "wb");
        std::string cue = "FILE \"" + name + ".bin\" BINARY\n";
        uint32_t lba = 0;
        int track = 1;
        uint8_t s[2352];
        for (uint32_t n : track_sectors) {
            char t[64];
            snprintf(t, sizeof t, "  TRACK %02d AUDIO\n    INDEX 01 %s\n", track++, msf(lba).c_str());
            cue += t;
            for (uint32_t k = 0; k < n; k++, lba++) {
                for (size_t i = 0; i < sizeof s; i++) s[i] = pattern(lba, i);
                fwrite(s, 1, sizeof s, out);
            }
        }
        fclose(out);
        std::ofstream(path(name + ".cue")) << cue;
        return path(name + ".cue");
    }
};
