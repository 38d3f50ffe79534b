/*
 * Builds the media that playback tests need, from clips in the build's media folder. Clips are
 * copied into a machine root or decoded to raw pixels by an external ffmpeg process, while the
 * video CD container is assembled in memory and written in one go. The helpers at the top supply
 * its little-endian sizes and its decimal-coded sector addresses.
 */
#include "support/test_media.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
void le32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; i++) out += (char)((v >> (8 * i)) & 0xFF);
}
// Holds for 0 to 99, one decimal digit per nibble: 59 becomes 0x59.
uint8_t bcd(unsigned v) { return (uint8_t)(((v / 10) << 4) | (v % 10)); }

}  // namespace

std::string media_path(const std::string& name) { return std::string(KVOD_TEST_MEDIA) + "/" + name; }

void put_media(const TestRoot& root, const std::string& name, const std::string& machine_path) {
    root.write(machine_path, read_host_file(media_path(name)));
}

std::string extract_picture(const std::string& clip, int n) {
    // The shell's single quotes keep the backslash, so ffmpeg takes the comma as part of eq() and
    // not as the start of another filter.
    std::string cmd = "ffmpeg -v error -nostdin -i '" + media_path(clip) + "' -vf 'select=eq(n\\," + std::to_string(n) +
                      ")' -frames:v 1 -pix_fmt bgra -f rawvideo -";
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return "";
    std::string out;
    char buf[65536];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
    pclose(p);
    return out;
}

void write_cdxa(const std::string& program_stream, const std::string& out) {
    constexpr size_t PACK = 2324;  // of a 2352-byte sector
    std::string ps = read_host_file(program_stream);
    // Rounds up: 2325 bytes need two sectors, the second padded with zeros.
    size_t sectors = (ps.size() + PACK - 1) / PACK;
    std::string data;
    for (size_t s = 0; s < sectors; s++) {
        unsigned lba = (unsigned)s + 150;  // two seconds of lead-in
        data += '\0';
        data.append(10, '\xFF');
        data += '\0';
        data += (char)bcd(lba / 75 / 60);
        data += (char)bcd(lba / 75 % 60);
        data += (char)bcd(lba % 75);
        data += '\x02';  // mode 2
        const char sub[4] = {1, 1, 0x62, 0x0F};  // file, channel, form 2 real-time video, coding
        data.append(sub, 4);
        data.append(sub, 4);
        std::string pack = ps.substr(s * PACK, PACK);
        pack.resize(PACK, '\0');
        data += pack;
        data.append(4, '\0');  // error detection, unchecked
    }
    std::string file = "RIFF";
    // Counts all that follows this field; one sector gives 36 + 2352 = 2388.
    le32(file, (uint32_t)(4 + 8 + 16 + 8 + data.size()));
    file += "CDXAfmt ";
    le32(file, 16);
    file.append(16, '\0');
    file += "data";
    le32(file, (uint32_t)data.size());
    std::ofstream(out, std::ios::binary) << file << data;
}
