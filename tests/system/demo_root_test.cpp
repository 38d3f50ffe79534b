// The demo machine root of tools/make-demo-root (made once for the test run): both skins in every
// UI language on a small CI machine's disk, and every character the machine can show draws in
// every font of the languages that show it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iconv.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/catalogue/song_data.h"
#include "handwrite/HSRecog.h"
#include "handwrite/handwrite_data.h"
#include "strings/vexo_all_strings.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "tv_ui/osd_font_layout.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"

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

// A font file of the demo root as the machine draws GBK text with it: the GBK and Korean files
// cell by cell; the traditional (BIG5) files through the GBK-to-BIG5 index, as the traditional
// Chinese and English interfaces draw every character that has a BIG5 form.
class FontFile {
public:
    enum Kind { GBK, KOREAN, BIG5 };
    FontFile(const std::string& name, uint32_t size, Kind kind)
        : in_(demo_root() + "/mnt/vod_tolm/font/" + name, std::ios::binary), name_(name), size_(size), kind_(kind) {
        if (kind == BIG5) index_ = read_host_file(demo_root() + "/mnt/vod_tolm/font/gbkbig5.ind");
    }
    // True when the cell the machine draws the double-byte code from has ink; a code without a
    // BIG5 form is not drawn from a BIG5 file (the GBK file draws it there too).
    bool draws(uint8_t lead, uint8_t trail) {
        uint32_t offset = 0;
        if (kind_ == BIG5) {
            const size_t at = ((size_t)lead << 8 | trail) * 2 - 0x10000;
            if (index_.size() < at + 2 || (index_[at] == 0 && index_[at + 1] == 0)) return true;
            const auto b_lead = (uint8_t)index_[at], b_trail = (uint8_t)index_[at + 1];
            offset = b_lead >= 0xFA ? osd_font::big5_offset(size_, osd_font::big5_user_serial(b_lead, b_trail), true)
                                    : osd_font::big5_offset(size_, osd_font::big5_serial(b_lead, b_trail), false);
            if (offset == osd_font::BIG5_NO_CELL) return false;
        } else {
            offset = osd_font::full_offset(kind_ == GBK ? osd_font::GBK_LAYOUT : osd_font::KOREAN_LAYOUT, size_,
                                           (uint32_t)lead << 8 | trail);
        }
        std::string cell(osd_font::full_cell(size_), '\0');
        in_.seekg(offset);
        in_.read(cell.data(), (std::streamsize)cell.size());
        return cell.find_first_not_of('\0') != std::string::npos;
    }
    const std::string& name() const { return name_; }

private:
    std::ifstream in_;
    std::string name_, index_;
    uint32_t size_;
    Kind kind_;
};

// The fonts the machine draws Chinese text with in its UI languages.
std::vector<FontFile> chinese_fonts() {
    std::vector<FontFile> fonts;
    for (uint32_t size : {24u, 32u, 48u}) {
        fonts.emplace_back("fnt" + std::to_string(size) + "chs.txt", size, FontFile::GBK);
        fonts.emplace_back("fnt" + std::to_string(size) + "cht.txt", size, FontFile::BIG5);
    }
    return fonts;
}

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

// The bound is what the disk of a small CI machine holds beside the build (the whole-machine
// tests copy what the machine writes of it, and link the rest), not a size to keep it to: the
// root holds both skins in every UI language and fonts of every character the machine shows.
TEST(DemoRoot, BothSkinsInEveryLanguageFitASmallCiDiskAndEveryRepeatedPictureIsOneFile) {
    for (const char* skin : {"img1", "img2", "img3", "img4", "img3_english", "img3_german", "img_new/german"})
        EXPECT_TRUE(fs::is_directory(demo_root() + "/mnt/vod_tolm/vexo/" + skin)) << skin;
    for (const char* language : {"img1/cht", "img1/english", "img3/cht", "img3/english"})
        EXPECT_TRUE(fs::exists(demo_root() + "/mnt/vod_tolm/vexo/" + language + "/one.pcx")) << language;
    EXPECT_LT(allocated_bytes(demo_root()), 1u << 30);
    EXPECT_EQ(separate_copies(demo_root() + "/mnt/vod_tolm/vexo"), std::vector<std::string>{});
}

// A guest's walk of the demo logs no error: every song picture the 3-D song page can show is
// one it decodes and takes (the tests' skin has the pictures it refuses or cannot read).
TEST(DemoRoot, EverySongPictureIsOneTheSongPageTakes) {
    const std::string dir = demo_root() + "/mnt/vod_tolm/vexo/";
    const std::string index = read_host_file(dir + "song_pic.index");
    ASSERT_GE(index.size(), 40u * 4);
    FILE* data = fopen((dir + "song_pic.data").c_str(), "rb");
    ASSERT_NE(data, nullptr);
    std::vector<char> picture(84 * 86 * 4);
    int pictures = 0;
    for (size_t song = 0; song + 4 <= index.size(); song += 4) {
        int32_t at;
        memcpy(&at, index.data() + song, 4);
        if (at < 0) continue;
        pictures++;
        ASSERT_EQ(fseek(data, at, SEEK_SET), 0);
        EXPECT_EQ(show_song_pic_jpeg(picture.data(), data), 0) << "song " << song / 4;
    }
    fclose(data);
    EXPECT_GT(pictures, 20);
}

// The recording tools' pages in every UI language hold what the tools write on them: the detail
// page's panel is dark under the values written in white and yellow, and its song counter at
// y 52 (32 high) stands inside the header band; the status pages' panel takes the speed line
// (x 60 to 680 at y 282) and names the unit of the free space; the recorded songs' page names
// its keys in its hint bar. Pictures are 640 wide on the 720-wide TV.
TEST(DemoRoot, TheRecordingPagesHoldWhatTheToolsWriteThere) {
    const auto picture = [](const std::string& name) {
        return read_host_file(demo_root() + "/mnt/net1/vod_tolm/record/" + name + ".pd");
    };
    const auto at = [](const std::string& p, int tv_x, int y) {
        uint32_t v = 0;
        memcpy(&v, p.data() + ((size_t)y * 640 + (size_t)(tv_x * 8 / 9)) * 4, 4);
        return v;
    };
    const auto bright = [](uint32_t p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) > 600; };
    const auto inked = [&](const std::string& p, int x0, int y0, int x1, int y1, uint32_t ground) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += at(p, x, y) != ground;
        return n;
    };
    constexpr uint32_t kBand = 0xFF283C82;
    for (const char* suffix : {"", "_e", "_cht"}) {
        SCOPED_TRACE(suffix);
        const std::string detail = picture(std::string("detail_input") + suffix);
        ASSERT_EQ(detail.size(), 640u * 480 * 4);
        EXPECT_FALSE(bright(at(detail, 300, 140))) << "behind the number";
        EXPECT_FALSE(bright(at(detail, 400, 300))) << "behind the prompts";
        for (int y : {51, 86}) EXPECT_EQ(at(detail, 117, y), kBand) << y;
        for (const char* status : {"fast_status", "detail_status"}) {
            const std::string page = picture(status + std::string(suffix));
            ASSERT_EQ(page.size(), 640u * 480 * 4) << status;
            const uint32_t panel = at(page, 300, 298);
            EXPECT_EQ(at(page, 60, 298), panel) << status;
            EXPECT_EQ(at(page, 679, 298), panel) << status;
            EXPECT_GT(inked(page, 416, 370, 450, 394, panel), 0) << status << ": the free space's unit";
        }
        const std::string list = picture(std::string("record_list") + suffix);
        ASSERT_EQ(list.size(), 640u * 480 * 4);
        int hint = 0;
        for (int y = 444; y < 466; y++)
            for (int x = 40; x < 400; x++) hint += bright(at(list, x, y));
        EXPECT_GT(hint, 0) << "the recorded songs' keys";
    }
}

// The demo's names and the pages' titles draw in every font of the Chinese and English interfaces.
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
    for (int row = 0; row <= 53; row++)
        for (int column = 0; column < 3; column++) chinese.push_back(g_VGA_String_Tip[row][column]);
    ASSERT_FALSE(korean.empty());

    std::set<std::string> blank;
    for (FontFile& font : chinese_fonts())
        for (const std::string& text : chinese) blank_characters(font, text, &blank);
    FontFile hangul("fnt32kor.txt", 32, FontFile::KOREAN);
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
    for (FontFile& font : chinese_fonts())
        for (size_t at = 1668; at + 1 < dic.size(); at += 2) blank_characters(font, dic.substr(at, 2), &blank);
    EXPECT_EQ(blank, std::set<std::string>{});
}

// Every candidate the handwriting pads can offer (the recogniser's code table: the GBK symbols
// and letters, the GB2312 hanzi and the further characters) draws in every Chinese font, as the
// pads and then the lists and the TV show it.
TEST(DemoRoot, EveryCandidateOfTheHandwritingRecogniserDraws) {
    const uint8_t* image = g_hand_lib_buffer;
    const uint32_t table = image[0] | image[1] << 8 | image[2] << 16 | (uint32_t)image[3] << 24;
    ASSERT_EQ(table, 2u * HS_CLASS_COUNT);
    iconv_t gbk = iconv_open("UTF-32LE", "GBK");
    ASSERT_NE(gbk, (iconv_t)-1);
    std::vector<std::string> candidates;
    for (uint32_t at = 0; at < table; at += 2) {
        char code[2] = {(char)image[HS_IMAGE_HEAD + at], (char)image[HS_IMAGE_HEAD + at + 1]}, cp[4];
        char *in = code, *out = cp;
        size_t in_left = 2, out_left = 4;
        iconv(gbk, nullptr, nullptr, nullptr, nullptr);
        // The table's cells that GBK leaves unassigned are no character to draw.
        if (iconv(gbk, &in, &in_left, &out, &out_left) != (size_t)-1 && out_left == 0) candidates.emplace_back(code, 2);
    }
    iconv_close(gbk);
    ASSERT_GT(candidates.size(), 9500u);
    std::set<std::string> blank;
    for (FontFile& font : chinese_fonts())
        for (const std::string& c : candidates) blank_characters(font, c, &blank);
    EXPECT_EQ(blank, std::set<std::string>{});
    // Some the pads offered as blank cells before.
    for (const char* c : {"\x9A\xAF", "\xD9\xFB", "\x81\x56", "\xA3\xE8"})  // 毌 冫 乂 ｈ
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), std::string(c)), candidates.end()) << c;
}
