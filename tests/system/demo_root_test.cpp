// The demo machine root of tools/make-demo-root (made once for the test run): small on the disk
// with both skins, and still every name of its catalogue and every page title draws.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/catalogue/song_data.h"
#include "strings/vexo_all_strings.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "tv_ui/osd_font_layout.h"

namespace fs = std::filesystem;

namespace {
// Disk space the files under dir take, each file once however many names it has.
uintmax_t allocated_bytes(const std::string& dir) {
    std::set<ino_t> seen;
    uintmax_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        struct stat st;
        if (lstat(e.path().c_str(), &st) == 0 && seen.insert(st.st_ino).second) bytes += (uintmax_t)st.st_blocks * 512;
    }
    return bytes;
}

// Files of 4 KB or more with the same bytes that are not one file.
std::vector<std::string> separate_copies(const std::string& dir) {
    std::map<uintmax_t, std::map<ino_t, std::string>> by_size;  // one path of each file
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        struct stat st;
        if (e.is_regular_file() && lstat(e.path().c_str(), &st) == 0 && st.st_size >= 4096)
            by_size[(uintmax_t)st.st_size].emplace(st.st_ino, e.path().string());
    }
    std::vector<std::string> copies;
    for (const auto& [size, files] : by_size) {
        std::map<std::string, std::string> first;  // bytes -> path
        for (const auto& [ino, path] : files)
            if (files.size() > 1) {
                auto [it, fresh] = first.emplace(read_host_file(path), path);
                if (!fresh) copies.push_back(path + " = " + it->second);
            }
    }
    return copies;
}

// A font file of the demo root, read cell by cell.
class FontFile {
public:
    FontFile(const std::string& name, uint32_t size, osd_font::FixedLayout layout)
        : in_(demo_root() + "/mnt/vod_tolm/font/" + name, std::ios::binary), name_(name), size_(size), layout_(layout) {}
    // True when the cell of the double-byte code has ink.
    bool draws(uint8_t lead, uint8_t trail) {
        std::string cell(osd_font::full_cell(size_), '\0');
        in_.seekg(osd_font::full_offset(layout_, size_, (uint32_t)lead << 8 | trail));
        in_.read(cell.data(), (std::streamsize)cell.size());
        return cell.find_first_not_of('\0') != std::string::npos;
    }
    const std::string& name() const { return name_; }

private:
    std::ifstream in_;
    std::string name_;
    uint32_t size_;
    osd_font::FixedLayout layout_;
};

// The double-byte characters of text that a font leaves blank, as "name: text".
void blank_characters(FontFile& font, const std::string& text, std::set<std::string>* out) {
    for (size_t i = 0; i + 1 < text.size(); i++) {
        const auto lead = (uint8_t)text[i], trail = (uint8_t)text[i + 1];
        if (lead < 0x81) continue;
        if (!(lead == 0xA1 && trail == 0xA1) && !font.draws(lead, trail)) out->insert(font.name() + ": " + text);
        i++;
    }
}

std::vector<std::string> fixed_fields(const std::string& file, size_t record, size_t at, size_t width) {
    const std::string bytes = read_host_file(demo_root() + "/mnt/vod_tolm/" + file);
    std::vector<std::string> out;
    for (size_t r = 0; r + record <= bytes.size(); r += record) out.push_back(bytes.substr(r + at, width));
    return out;
}
}  // namespace

TEST(DemoRoot, WithBothSkinsItTakesUnder320MBAndEveryRepeatedPictureIsOneFile) {
    char tmpl[] = "/tmp/kvod-demo-root-XXXXXX";
    const std::string dir = mkdtemp(tmpl), root = dir + "/machine";
    // Hard links to the demo root: the 3-D skin's generator writes new files, never through them.
    ASSERT_EQ(system(("cp -al '" + demo_root() + "' '" + root + "'").c_str()), 0);
    const std::string build = fs::path(kvod_binary()).parent_path().string();
    const std::string make = "MAKE_SKIN_3D='" + build + "/make-skin-3d' '" + KVOD_SOURCE_DIR + "/tools/make-demo-root' --3d '" +
                             root + "' > /dev/null";
    ASSERT_EQ(system(make.c_str()), 0);
    ASSERT_TRUE(fs::exists(root + "/mnt/vod_tolm/vexo/img3/main_frame.pcx"));
    // The touch setup's full-panel pictures are raw widget streams: about 3 MB each, 25 screens;
    // the 3-D skin's search, chart and favourite-category packs are raw pictures too (about 12
    // MB), and its USB pages' packs three languages of 3 MB.
    EXPECT_LT(allocated_bytes(root), 320u << 20);
    EXPECT_EQ(separate_copies(root + "/mnt/vod_tolm/vexo"), std::vector<std::string>{});
    fs::remove_all(dir);
}

// The fonts hold only the characters the machine can show: its texts and the demo's names.
TEST(DemoRoot, EveryNameOfTheCatalogueAndEveryPageTitleDrawsInTheFonts) {
    std::vector<std::string> chinese, korean;
    for (const std::string file : {"song_vexo_8.txt", "song_vexo.txt"}) {
        const bool eight = file == "song_vexo_8.txt";
        const size_t record = eight ? sizeof(SONGDATA_8) : sizeof(SONGDATA_5);
        const size_t name_at = eight ? offsetof(SONGDATA_8, SongName) : offsetof(SONGDATA_5, SongName);
        const size_t name_width = eight ? sizeof(SONGDATA_8::SongName) : sizeof(SONGDATA_5::SongName);
        const size_t language_at = eight ? offsetof(SONGDATA_8, Language) : offsetof(SONGDATA_5, Language);
        const auto names = fixed_fields(file, record, name_at, name_width);
        const auto languages = fixed_fields(file, record, language_at, 1);
        ASSERT_GT(names.size(), 20u) << file;
        for (size_t i = 0; i < names.size(); i++) (languages[i] == "6" ? korean : chinese).push_back(names[i]);
    }
    for (const std::string& line : fixed_fields("singer_vexo.txt", 17, 4, 10)) chinese.push_back(line);
    for (int row = 0; row <= 53; row++) chinese.push_back(g_VGA_String_Tip[row][0]);
    ASSERT_FALSE(korean.empty());

    std::set<std::string> blank;
    for (uint32_t size : {24u, 32u, 48u}) {
        FontFile font("fnt" + std::to_string(size) + "chs.txt", size, osd_font::GBK_LAYOUT);
        for (const std::string& text : chinese) blank_characters(font, text, &blank);
    }
    FontFile hangul("fnt32kor.txt", 32, osd_font::KOREAN_LAYOUT);
    for (const std::string& text : korean) blank_characters(hangul, text, &blank);
    EXPECT_EQ(blank, std::set<std::string>{});
}

// The pinyin dictionary and the initial-letter table come from the full readings: the most used
// characters of a syllable first, every GB2312 character with its initial, and every candidate
// the TV's pinyin entry offers draws in its 32-pixel font.
TEST(DemoRoot, ThePinyinDictionaryAndInitialsCoverGb2312) {
    const std::string dic = read_host_file(demo_root() + "/mnt/vod_tolm/font/dic.txt");
    const std::string tab = read_host_file(demo_root() + "/mnt/vod_tolm/font/new_tab.txt");
    ASSERT_GT(dic.size(), 1668u + 2 * 6000);
    ASSERT_EQ(tab.size(), 0xF7u * 94 + 0xFE - 16703 + 1);
    const auto u16 = [&](size_t at) { return (unsigned)(uint8_t)dic[at] << 8 | (uint8_t)dic[at + 1]; };
    const auto candidates = [&](int syllable) {
        return dic.substr(1668 + 2 * (size_t)u16(4 * (size_t)syllable + 2), 2 * (size_t)u16(4 * (size_t)syllable));
    };
    struct Syllable {
        int index;  // in the machine's syllable order
        const char* first;
    };
    for (const Syllable& s : std::vector<Syllable>{
             {99, "\xB8\xF6\xB8\xF7\xB8\xF1\xB8\xE8"},  // ge: 个各格歌
             {416, "\xD7\xF6"},                         // zuo: 做
             {0, "\xB0\xA1"},                           // a: 啊
         })
        EXPECT_EQ(candidates(s.index).substr(0, strlen(s.first)), s.first) << s.index;
    EXPECT_EQ(candidates(314), "") << "shw has no character";

    struct Initial {
        unsigned code;
        char letter;
    };
    for (const Initial& c : std::vector<Initial>{{0xB0A1, 'A'}, {0xD5C5, 'Z'}, {0xB8E8, 'G'}, {0xD6D0, 'Z'}, {0xF7FE, 'Z'}})
        EXPECT_EQ(tab[(c.code >> 8) * 94 + (c.code & 0xFF) - 16703], c.letter) << std::hex << c.code;

    std::set<std::string> blank;
    FontFile font("fnt32chs.txt", 32, osd_font::GBK_LAYOUT);
    for (size_t at = 1668; at + 1 < dic.size(); at += 2) blank_characters(font, dic.substr(at, 2), &blank);
    EXPECT_EQ(blank, std::set<std::string>{});
}
