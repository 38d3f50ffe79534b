#include "tools/demo_catalogue.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <unistd.h>

#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "tools/catalogue_gen.h"

namespace {
// Characters of the Chinese names with the pinyin initial a guest types for each.
struct Han {
    const char* text;
    char initial;
};
const Han kHan[] = {
    {"爱", 'a'}, {"白", 'b'}, {"北", 'b'}, {"边", 'b'}, {"冰", 'b'}, {"彩", 'c'}, {"唱", 'c'}, {"春", 'c'},
    {"窗", 'c'}, {"大", 'd'}, {"灯", 'd'}, {"东", 'd'}, {"冬", 'd'}, {"朵", 'd'}, {"风", 'f'}, {"飞", 'f'},
    {"歌", 'g'}, {"故", 'g'}, {"光", 'g'}, {"海", 'h'}, {"红", 'h'}, {"湖", 'h'}, {"花", 'h'}, {"回", 'h'},
    {"家", 'j'}, {"江", 'j'}, {"今", 'j'}, {"金", 'j'}, {"开", 'k'}, {"快", 'k'}, {"来", 'l'}, {"蓝", 'l'},
    {"泪", 'l'}, {"恋", 'l'}, {"路", 'l'}, {"绿", 'l'}, {"美", 'm'}, {"梦", 'm'}, {"明", 'm'}, {"你", 'n'},
    {"年", 'n'}, {"暖", 'n'}, {"朋", 'p'}, {"晴", 'q'}, {"情", 'q'}, {"秋", 'q'}, {"人", 'r'}, {"日", 'r'},
    {"山", 's'}, {"手", 's'}, {"水", 's'}, {"思", 's'}, {"天", 't'}, {"听", 't'}, {"晚", 'w'}, {"忘", 'w'},
    {"我", 'w'}, {"舞", 'w'}, {"想", 'x'}, {"心", 'x'}, {"星", 'x'}, {"雪", 'x'}, {"烟", 'y'}, {"夜", 'y'},
    {"雨", 'y'}, {"月", 'y'}, {"云", 'y'}, {"在", 'z'}, {"真", 'z'}, {"中", 'z'}, {"走", 'z'}, {"醉", 'z'},
};
const Han kSurnames[] = {{"王", 'w'}, {"李", 'l'}, {"张", 'z'}, {"刘", 'l'}, {"陈", 'c'}, {"杨", 'y'},
                         {"黄", 'h'}, {"赵", 'z'}, {"周", 'z'}, {"吴", 'w'}, {"林", 'l'}, {"郭", 'g'},
                         {"何", 'h'}, {"高", 'g'}, {"罗", 'l'}, {"梁", 'l'}, {"宋", 's'}, {"唐", 't'},
                         {"许", 'x'}, {"韩", 'h'}, {"冯", 'f'}, {"邓", 'd'}, {"曹", 'c'}, {"彭", 'p'}};
// Words of the songs in Latin script, by language, and the Korean ones (UHC bytes on the machine).
struct Words {
    char language;
    std::vector<const char*> words;
};
const Words kLatin[] = {
    {'4', {"LOVE", "NIGHT", "DREAM", "RAIN", "STAR", "HOME", "BLUE", "TIME", "HEART", "SUMMER"}},
    {'5', {"SAKURA", "YUME", "HANA", "SORA", "KOKORO", "NAMIDA", "KAZE", "HOSHI"}},
    {'7', {"EM", "ANH", "YEU", "MUA", "XUAN", "NHO", "DEM", "TRANG"}},
    {'E', {"EM", "ANH", "YEU", "MUA", "XUAN", "NHO", "DEM", "TRANG"}},
    {'8', {"SROLANH", "PKA", "CHAN", "TUK", "BOPHA", "KHMER"}},
    {'9', {"DIL", "PYAR", "CHANDA", "SAPNA", "RAAT", "GEET"}},
    {'A', {"CINTA", "HATI", "MALAM", "BULAN", "RINDU", "LAGU"}},
    {'B', {"CINTA", "HATI", "MALAM", "BULAN", "RINDU", "LAGU"}},
};
const char* const kKorean[] = {"사랑", "하늘", "노래", "별", "바다", "꿈", "눈물", "봄날"};
const char kKoreanInitials[] = "shnbbknb";

// Songs of each language: Mandarin most, then the other Chinese lists, then a page or two each.
struct LanguageShare {
    char language;
    int songs;
};
const LanguageShare kShares[] = {{'1', 90}, {'2', 36}, {'3', 27}, {'4', 36}, {'5', 15}, {'6', 16},
                                 {'7', 12}, {'8', 12}, {'9', 12}, {'A', 15}, {'B', 12}, {'E', 15}};

// The HD songs: the serials that leave this remainder by 20 (even: type-'1' songs otherwise).
constexpr int kHdSerial = 4;

// The four songs the demo had before its catalogue: the public-play list and song 12345.
struct Fixed {
    const char* no;
    const char* name;
};
const Fixed kFixed[] = {{"00012001", "Morning Road"},
                        {"00012002", "Harbour Lights"},
                        {"00012003", "Last Train Home"},
                        {"00012345", "Guest Song"}};

struct Singer {
    std::string no;    // category byte and three digits
    std::string name;  // GBK
    std::string initials;
    bool latin;
};

std::string convert(const std::string& utf8, const char* code) { return to_charset(utf8, code); }

void pad(char* field, size_t width, const std::string& text) {
    memset(field, ' ', width);
    memcpy(field, text.data(), std::min(width, text.size()));
}

class Demo {
public:
    Demo(const std::string& sn, const std::vector<std::string>& clips) : sn_(sn), clips_(clips) {
        if (clips_.empty()) throw std::runtime_error("no clips to link the songs to");
    }

    DemoCatalogue run() {
        make_singers();
        std::string five, eight;
        for (const Fixed& f : kFixed) eight += wide(fixed_song(f));
        for (const LanguageShare& share : kShares)
            for (int i = 0; i < share.songs; i++) {
                const SONGDATA s = song(share.language, i);
                if (memcmp(s.SongNo, "000", 3) == 0) five.append((const char*)&s + 3, sizeof(SONGDATA_5));
                else eight += wide(s);
                songs_.push_back(s);
                link_media(s);
            }
        for (const char* dir : {"/mnt/vod_tolm", "/mnt/net1/vod_tolm"}) {
            write(std::string(dir) + "/song_vexo.txt", five);
            write(std::string(dir) + "/song_vexo_8.txt", eight);
        }
        write_singers();
        write_play_log();
        write_new_songs();
        write_favourites();
        out_.songs = (int)songs_.size() + 4;
        return out_;
    }

private:
    std::string sn_;
    std::vector<std::string> clips_;
    std::vector<Singer> singers_;
    std::vector<SONGDATA> songs_;
    unsigned state_ = 20261212;
    int serial_ = 0, next5_ = 10001, next8_ = 20000001;
    DemoCatalogue out_;

    int pick(int n) {
        state_ = state_ * 1103515245u + 12345u;
        return (int)((state_ >> 8) % (unsigned)n);
    }

    // count characters of the pool: GBK name and initials.
    std::pair<std::string, std::string> han_name(int count) {
        std::string utf8, initials;
        for (int i = 0; i < count; i++) {
            const Han& h = kHan[pick((int)std::size(kHan))];
            utf8 += h.text;
            initials += h.initial;
        }
        return {convert(utf8, "GBK"), initials};
    }

    // Four singers of each category '1'..'9': Chinese names in the Chinese categories, Latin
    // names overseas, one Chinese and one Latin pair of groups.
    void make_singers() {
        const char* const latin_first[] = {"ALEX", "JOHN", "MIKE", "SAM", "ANNA", "LUCY", "MIA", "ROSE"};
        const char* const latin_last[] = {"KIM", "LEE", "PARK", "TAN", "WONG", "LIM", "CHOI", "NG"};
        const char* const groups[] = {"BLUE MOON", "NIGHT BUS"};
        for (int c = 0; c < 9; c++)
            for (int k = 0; k < 4; k++) {
                Singer s;
                s.no = std::string(1, (char)('1' + c)) + "00" + std::to_string(k + 1);
                const bool overseas = c == 6 || c == 7, group = c == 8;
                s.latin = overseas || (group && k >= 2);
                if (group && k >= 2) {
                    s.name = groups[k - 2];
                    s.initials = k == 2 ? "bm" : "nb";
                } else if (overseas) {
                    const int f = (c == 7 ? 4 : 0) + k;
                    s.name = std::string(latin_first[f]) + " " + latin_last[(f * 3 + c) % 8];
                    s.name.resize(std::min<size_t>(s.name.size(), 10));
                    s.initials = {(char)tolower(s.name[0]), (char)tolower(s.name[s.name.find(' ') + 1])};
                } else if (group) {
                    auto [name, initials] = han_name(2);
                    s.name = name + convert(k == 0 ? "乐队" : "组合", "GBK");
                    s.initials = initials + (k == 0 ? "ld" : "zh");
                } else {
                    const Han& sur = kSurnames[(c * 4 + k) % std::size(kSurnames)];
                    auto [given, initials] = han_name(1 + (k % 2));
                    s.name = convert(sur.text, "GBK") + given;
                    s.initials = std::string(1, sur.initial) + initials;
                }
                singers_.push_back(s);
            }
    }

    const Singer& singer_for(char language, int i) {
        const bool latin = language != '1' && language != '2' && language != '3';
        std::vector<const Singer*> fit;
        for (const Singer& s : singers_)
            if (s.latin == latin) fit.push_back(&s);
        return *fit[(size_t)(i * 7 + language) % fit.size()];
    }

    SONGDATA blank() {
        SONGDATA s;
        memset(&s, ' ', sizeof s);
        memcpy(s.LF, "\r\n", 2);
        s.VideoType = '0';
        return s;
    }

    SONGDATA fixed_song(const Fixed& f) {
        SONGDATA s = blank();
        memcpy(s.SongNo, f.no, 8);
        s.SongType = '1';
        s.Language = '4';
        pad(s.SongName, sizeof s.SongName, f.name);
        pad(s.Singer, sizeof s.Singer, "Demo Band");
        s.Country = '9';
        pad(s.SingerWord, sizeof s.SingerWord, "db");
        std::string initials;
        for (const char* p = f.name; *p; p++)
            if (p == f.name || p[-1] == ' ') initials += *p;
        s.SongCnt = (char)('0' + initials.size());
        s.SongTone = 'M';
        s.Dance = '1';
        s.SongMode = '1';
        pad(s.SongWord, sizeof s.SongWord, initials);
        return s;
    }

    // Song i of a language. The serials run through the song categories, '1' to '9' and the
    // main page's three featured modes 'C', 'A' and 'D', and every ninth through each word
    // count, so each list of those has songs; two songs in five are dances, of each kind in turn (the
    // rest are none: the lists of the other languages hold those). Every twentieth is a DVD song of type 'h'
    // (the main page's HD tab lists that type), taken from the type-'1' songs: both keep the
    // accompaniment on the first channel, so the clips play with the same vocal channel.
    SONGDATA song(char language, int i) {
        SONGDATA s = blank();
        const int serial = serial_++;
        char no[16];
        if (serial % 3 == 0) snprintf(no, sizeof no, "000%05d", next5_++);
        else snprintf(no, sizeof no, "%08d", next8_++);
        memcpy(s.SongNo, no, 8);
        s.SongType = serial % 20 == kHdSerial ? 'h' : serial % 2 ? '2' : '1';
        s.Language = language;
        std::string name, initials;
        int words = 0;
        if (language == '1' || language == '2' || language == '3') {
            words = 1 + i % 9;
            std::tie(name, initials) = han_name(words);
        } else if (language == '6') {
            words = 1 + i % 3;
            for (int w = 0; w < words; w++) {
                const int k = (i + w * 3) % 8;
                name += (w ? " " : "") + convert(kKorean[k], "CP949");
                initials += kKoreanInitials[k];
            }
        } else {
            const Words& l = *std::find_if(std::begin(kLatin), std::end(kLatin),
                                           [&](const Words& x) { return x.language == language; });
            words = 1 + i % 4;
            for (int w = 0; w < words; w++) {
                const std::string word = l.words[(size_t)(i + w * 5) % l.words.size()];
                if (name.size() + word.size() + 1 > sizeof s.SongName) break;
                name += (name.empty() ? "" : " ") + word;
                initials += word[0];
            }
            words = (int)initials.size();
        }
        pad(s.SongName, sizeof s.SongName, name);
        const Singer& singer = singer_for(language, i);
        pad(s.Singer, sizeof s.Singer, singer.name);
        s.Country = singer.no[0];
        std::string upper = singer.initials;
        for (char& c : upper) c = (char)toupper((unsigned char)c);
        pad(s.SingerWord, sizeof s.SingerWord, upper);
        s.SongCnt = (char)('0' + std::min(words, 9));
        s.SongTone = "MFX"[serial % 3];
        s.Dance = serial % 5 < 2 ? (char)('1' + (serial / 5 * 2 + serial % 5) % 8) : '0';
        s.SongMode = "123456789CAD"[serial % 12];
        for (char& c : initials) c = (char)toupper((unsigned char)c);
        pad(s.SongWord, sizeof s.SongWord, initials);
        return s;
    }

    static std::string wide(const SONGDATA& s) {
        const SONGDATA_8 w = widen_song(s);
        return std::string((const char*)&w, sizeof w);
    }

    static std::string host(const std::string& machine_path) {
        char out[4096];
        if (plat_map_path(machine_path.c_str(), out, sizeof out) != 0) throw std::runtime_error("cannot map " + machine_path);
        return out;
    }

    void write(const std::string& path, const std::string& bytes) {
        write_machine_file(path, bytes);
        out_.files.push_back(path);
    }

    // The machine's path of a song on drive 1: song/d/dd/ddddd for "000" numbers, else
    // song/dd/dd/dd/dddddddd.
    static std::string media_path(const SONGDATA& s) {
        const std::string no(s.SongNo, 8);
        if (no.compare(0, 3, "000") == 0)
            return "/mnt/net1/song/" + no.substr(3, 1) + "/" + no.substr(4, 2) + "/" + no.substr(3) + ".mpg";
        return "/mnt/net1/song/" + no.substr(0, 2) + "/" + no.substr(2, 2) + "/" + no.substr(4, 2) + "/" + no + ".mpg";
    }

    void link_media(const SONGDATA& s) {
        const std::string path = media_path(s);
        make_machine_dirs(path.substr(0, path.rfind('/')));
        const std::string to = host(path);
        unlink(to.c_str());
        if (link(clips_[(size_t)serial_ % clips_.size()].c_str(), to.c_str()) != 0)
            throw std::runtime_error("cannot link " + to);
    }

    // 17-byte lines: number, name, first initial, CR LF. The fixed songs' band comes first, as
    // the demo had it before its catalogue.
    void write_singers() {
        std::string bytes = "0001Demo Band d\r\n";
        for (const Singer& s : singers_) {
            std::string name = s.name;
            name.resize(10, ' ');
            bytes += s.no + name + s.initials[0] + "\r\n";
        }
        write("/mnt/vod_tolm/singer_vexo.txt", bytes);
    }

    // Plays the machine folds into its charts at start-up: songs of each chart's language and of
    // the first song category, the most played a dozen times.
    void write_play_log() {
        std::string log;
        for (size_t k = 0; k < songs_.size(); k += 4) {
            const int plays = std::max(1, 12 - (int)(k / 24));
            for (int p = 0; p < plays; p++) log.append(songs_[k].SongNo, 8);
        }
        write("/mnt/vod_tolm/song" + sn_ + "_8.txt", log);
    }

    // The newest songs of drive 1: twenty eight-digit and ten five-digit ones.
    void write_new_songs() {
        std::string n8, n5;
        for (auto it = songs_.rbegin(); it != songs_.rend(); ++it) {
            const bool five = memcmp(it->SongNo, "000", 3) == 0;
            if (!five && n8.size() < 20 * sizeof(SONGDATA)) n8.append((const char*)&*it, sizeof(SONGDATA));
            if (five && n5.size() < 10 * sizeof(SONGDATA_5)) n5.append((const char*)&*it + 3, sizeof(SONGDATA_5));
        }
        write("/mnt/net1/vod_tolm/NewAddSong_8.txt", n8);
        write("/mnt/net1/vod_tolm/NewAddSong.txt", n5);
    }

    void write_favourites() {
        std::string five, eight;
        for (size_t k = 1; k < songs_.size() && k < 60; k += 5) {
            if (memcmp(songs_[k].SongNo, "000", 3) == 0) five.append((const char*)&songs_[k] + 3, sizeof(SONGDATA_5));
            else eight.append((const char*)&songs_[k], sizeof(SONGDATA));
        }
        write(std::string("/mnt/vod_tolm/collection/love") + kDemoMember + ".txt", five);
        write(std::string("/mnt/vod_tolm/collection/love") + kDemoMember + "_8.txt", eight);
    }
};
}  // namespace

DemoCatalogue make_demo_catalogue(const std::string& sn, const std::vector<std::string>& clips) {
    return Demo(sn, clips).run();
}
