/*
 * Writes a made-up but repeatable song catalogue: the same shape gives the same bytes, since all
 * choices come from one random generator seeded by it. make_catalogue runs a Generator, which
 * first draws the singers' names, then writes singer files and song lists that share those names.
 * The song numbers, the serial that cycles the fields and the random stream run on across the
 * lists, so changing the order of calls changes what follows. Each file goes through write, which
 * notes its path in the result; the functions outside the class do the conversion and disk work.
 */
#include "tools/catalogue_gen.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <random>
#include <set>
#include <stdexcept>
#include <sys/stat.h>

#include "core/setup.h"
#include "core/catalogue/song_data.h"
#include "platform/host/plat_fs.h"
#include "tools/stroke_classes.h"

namespace {
// Common characters of song and singer names.
const char kCommon[] =
    "的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里"
    "后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动两"
    "长知民样现分将外但身些与高意进把法此实回二理美点月明其种声全工己话儿者向情部正名定女问力机给等几很业"
    "最间新什打便位因重被走电四第门相次东海口使教西再平真听世气信北少关并内加化由却代产入先山五太水万市眼"
    "体别处总才场师书比住员九笑性通目华报立马命张活难神数件安表原车白应路期叫死常提感金何更反合放做系计或"
    "司利受光王果亲界及今京务制解各任至清物台象记边共风战干接它许八特觉望直服毛林题建南度统色字请交爱让认"
    "算论百吃义科怎元社术结六功指思非流每青管夫连远资队跟带花快条院变联言权往展该领传近留红治决周保达办运"
    "武半候七必城父强步完革深区即求品士转量空甚众技轻程告江语英基派满式李息写呢识极令黄德收脸钱倒未持取设"
    "始版双历越史商千片容研像找友孩站广改议形委早房音火际则首单据导影失拿网香似斯专石若兵弟谁校读志飞观争"
    "究包组造落视济喜离虽坏兴切春秋夏冬雪雨云星梦恋歌舞泪缘伤痛夜";
// latin and the cloud singers index this with 16, so its length must stay in step with them.
const char* const kLatinWords[] = {"LOVE", "BABY", "HEART", "NIGHT", "DREAM", "SONG", "RAIN", "STAR",
                                   "MOON", "FIRE", "GIRL", "BOY", "SUMMER", "TIME", "HOME", "BLUE"};
// song takes this and kLanguages modulo 19 and 11, their lengths without the terminator.
const char kSongTypes[] = "123456789abcdefghij";
const char kLanguages[] = "123456789AB";

// Text longer than the field is cut by bytes, and the field gets no terminator.
void pad(char* field, size_t width, const std::string& text) {
    memset(field, ' ', width);
    memcpy(field, text.data(), std::min(width, text.size()));
}

class Generator {
public:
    explicit Generator(const CatalogueShape& shape) : spec_(shape), rng_(shape.seed) {
        // Pairs of bytes become characters, so kCommon may hold just characters that take two
        // bytes in GBK: a single ASCII letter would shift every pair after it.
        std::string gbk = to_gbk(kCommon);
        for (size_t i = 0; i + 1 < gbk.size(); i += 2) chars_.push_back(gbk.substr(i, 2));
    }

    GeneratedCatalogue run() {
        make_singers();
        if (spec_.cloud_lists_only) {
            write_cloud_lists();
            return out_;
        }
        // The longer of the two shape lists decides. Songs for two drives and singers for three
        // give 1 + 3 = 4 drives, and drive 4 then gets empty song lists.
        int drives = 1 + (int)spec_.drive_songs.size();
        if ((int)spec_.drive_singers.size() + 1 > drives) drives = 1 + (int)spec_.drive_singers.size();
        // Five-digit numbers run from 10000, which leaves 90000 of them before a sixth digit;
        // eight-digit ones have 40 million before they meet the cloud songs' 50000000.
        next5_ = 10000;
        next8_ = 10000000;
        write_singer_file("/mnt/vod_tolm/singer_vexo.txt", spec_.singers);
        write_lists("/mnt/vod_tolm", spec_.data_songs);
        for (int k = 1; k <= drives; k++) {
            std::string dir = "/mnt/net" + std::to_string(k);
            make_dir(dir + "/song");
            if (k == 1) {
                // Drive 1 holds no lists of its own; where its list directory is the data
                // directory, empty lists written there would take the data directory's songs.
                out_.drive1_is_data_dir = same_directory(dir + "/vod_tolm", "/mnt/vod_tolm");
                if (!out_.drive1_is_data_dir) write_lists(dir + "/vod_tolm", 0);
            } else {
                int i = k - 2;
                write_lists(dir + "/vod_tolm", i < (int)spec_.drive_songs.size() ? spec_.drive_songs[i] : 0);
                if (i < (int)spec_.drive_singers.size()) write_singer_file(dir + "/vod_tolm/singer_vexo.txt", spec_.drive_singers[i]);
            }
        }
        write_cloud_lists();
        if (spec_.stroke_dictionary) write_dictionary();
        write_mount_tables(drives);
        return out_;
    }

private:
    const CatalogueShape& spec_;
    std::mt19937 rng_;
    std::vector<std::string> chars_;
    std::vector<std::string> file_singers_;  // padded names, in the order they are written out
    std::vector<std::string> song_only_;
    size_t singer_cursor_ = 0;
    int next5_ = 0, next8_ = 0, song_serial_ = 0;
    std::string shared_new_;  // a new song of one drive that the next drive lists as new too
    GeneratedCatalogue out_;

    int pick(int n) { return (int)(rng_() % (unsigned)n); }

    std::string chinese(int count) {
        std::string s;
        for (int i = 0; i < count; i++) s += chars_[(size_t)pick((int)chars_.size())];
        return s;
    }

    std::string latin(int words, size_t max_bytes) {
        std::string s;
        for (int i = 0; i < words; i++) {
            std::string w = kLatinWords[pick(16)];
            // The blank counts too: after SUMMER, LOVE would make 6 + 1 + 4 = 11 bytes, too many
            // for a ten-byte singer name, so the name stays SUMMER.
            if (s.size() + (s.empty() ? 0 : 1) + w.size() > max_bytes) break;
            s += (s.empty() ? "" : " ") + w;
        }
        return s;
    }

    void make_singers() {
        std::set<std::string> used;
        int wanted = spec_.singers + spec_.song_only_singers;
        for (int n : spec_.drive_singers) wanted += n;
        std::vector<std::string> all;
        while ((int)all.size() < wanted) {
            std::string name = pick(8) == 0 ? latin(1 + pick(2), 10) : chinese(2 + pick(3));
            name.resize(10, ' ');
            if (used.insert(name).second) all.push_back(name);
        }
        song_only_.assign(all.end() - spec_.song_only_singers, all.end());
        file_singers_.assign(all.begin(), all.end() - spec_.song_only_singers);
    }

    // Singer of the next song: mostly file singers, one in ten a song-only singer.
    const std::string& singer_for_song() {
        if (!song_only_.empty() && pick(10) == 0) return song_only_[(size_t)pick((int)song_only_.size())];
        // A shape with songs needs at least one file singer, since pick takes a remainder by the
        // list's size and that must not be 0.
        return file_singers_[(size_t)pick((int)file_singers_.size())];
    }

    // Fields taken from serial cycle with it, while the number comes from the counter of its own
    // form. Serial 14 gives type 'f', language '4' and five words, so the name is Latin and has up
    // to five words.
    SONGDATA song(bool five_digit, int serial) {
        SONGDATA s;
        memset(&s, ' ', sizeof s);
        char number[16];
        if (five_digit) {
            snprintf(number, sizeof number, "000%05d", next5_++);
        } else {
            snprintf(number, sizeof number, "%08d", next8_++);
        }
        memcpy(s.SongNo, number, 8);
        s.SongType = kSongTypes[serial % 19];
        s.Language = kLanguages[serial % 11];
        int words = 1 + serial % 10;  // every word count up to a name that fills 20 bytes
        std::string name;
        if (s.Language == '4' || s.Language == '6') {
            name = latin(words, 20);
            // latin may stop short of the words asked for, so the name's blanks give the true
            // count that SongCnt and SongWord need.
            words = 1 + (int)std::count(name.begin(), name.end(), ' ');
        } else {
            name = chinese(words);
        }
        pad(s.SongName, sizeof s.SongName, name);
        pad(s.Singer, sizeof s.Singer, singer_for_song());
        s.Country = (char)('1' + serial % 9);
        for (char& c : s.SingerWord) c = (char)('a' + pick(26));
        // One digit is all there is room for, so ten words say '9', though SongWord below still
        // gets ten letters.
        s.SongCnt = (char)('0' + std::min(words, 9));
        s.SongTone = "MFX"[serial % 3];
        s.Dance = (char)('1' + serial % 8);
        s.SongMode = (char)('1' + serial % 9);
        for (int i = 0; i < std::min(words, 10); i++) s.SongWord[i] = (char)('A' + pick(26));
        s.VideoType = '0';
        memcpy(s.LF, "\r\n", 2);
        return s;
    }

    void make_dir(const std::string& path) { make_machine_dirs(path); }

    static bool same_directory(const std::string& a, const std::string& b) {
        struct stat sa, sb;
        return plat_stat(a.c_str(), &sa) == 0 && plat_stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
               sa.st_ino == sb.st_ino;
    }

    void write(const std::string& path, const std::string& bytes) {
        write_machine_file(path, bytes);
        out_.files.push_back(path);
    }

    void write_lists(const std::string& dir, int songs) {
        std::string five, eight, new5, new8;
        for (int i = 0; i < songs; i++) {
            const int serial = song_serial_++;
            // At 30 percent the draws 0 to 29 of 100 make a five-digit song.
            const bool short_form = pick(100) < spec_.five_digit_percent;
            SONGDATA s = song(short_form, serial);
            const int news = spec_.drive_new_songs;
            // A five-digit record is the long one without its first three bytes: 00010000 becomes
            // 10000 and the rest follows as it stands. The strings' lengths count the records, so
            // the first news songs of each form are taken.
            if (short_form && (int)(new5.size() / sizeof(SONGDATA_5)) < news) new5.append((const char*)&s + 3, sizeof(SONGDATA_5));
            if (!short_form && (int)(new8.size() / sizeof s) < news) new8.append((const char*)&s, sizeof s);
            if (short_form) {
                five.append((const char*)&s + 3, sizeof(SONGDATA_5));
            } else {
                SONGDATA_8 w = widen_song(s);
                // The long form carries a second singer now and then.
                if (serial % 7 == 0) {
                    // Singer is blank-filled without a terminator, hence the bound. The padding
                    // goes before the join, or blanks would stand in front of the &.
                    std::string joined = std::string(s.Singer, strnlen(s.Singer, 10));
                    joined.erase(joined.find_last_not_of(' ') + 1);
                    pad(w.Singer, sizeof w.Singer, joined + "&" + singer_for_song());
                }
                eight.append((const char*)&w, sizeof w);
            }
        }
        out_.local_songs += songs;
        out_.lists.push_back({dir, songs});
        write(dir + "/song_vexo.txt", five);
        write(dir + "/song_vexo_8.txt", eight);
        if (spec_.drive_new_songs > 0 && songs > 0 && dir != "/mnt/vod_tolm") write_new_songs(dir, new5, new8);
    }

    void write_new_songs(const std::string& dir, const std::string& new5, std::string new8) {
        // shared_new_ holds one whole record, from the first drive with a new eight-digit song,
        // and is never cleared: every later drive with songs puts it first, so its file may hold
        // one more than drive_new_songs.
        if (!shared_new_.empty()) new8 = shared_new_ + new8;
        else if (!new8.empty()) shared_new_ = new8.substr(0, sizeof(SONGDATA));
        write(dir + "/NewAddSong_8.txt", new8);
        write(dir + "/NewAddSong.txt", new5);
    }

    void write_singer_file(const std::string& path, int count) {
        std::string bytes;
        unsigned per_category[18] = {};
        for (int i = 0; i < count && singer_cursor_ < file_singers_.size(); i++) {
            const std::string& name = file_singers_[singer_cursor_++];
            int category = pick(18);  // '1'..'9', or 'r'..'z' for the same nine
            char sno[8];
            // Four characters, the category's sign and a running number: the first singer of
            // category 11 is t000. The % 1000 keeps the number at three digits, and so the whole
            // record at 4 + 10 + 1 + 2 = 17 bytes.
            snprintf(sno, sizeof sno, "%c%03u", category < 9 ? '1' + category : 'r' + category - 9,
                     per_category[category]++ % 1000);
            bytes.append(sno, 4);
            bytes += name;
            bytes += (char)('a' + pick(26));  // the singer's initials, in lower case
            bytes += "\r\n";
            out_.singers.push_back(name);
        }
        write(path, bytes);
    }

    void write_cloud_lists() {
        // Resets the counter the local lists use, so this must run after them; a local list
        // written later would repeat cloud numbers.
        next8_ = 50000000;
        std::string diff, news;
        for (int i = 0; i < spec_.cloud_songs; i++) {
            SONGDATA s = song(false, song_serial_++);
            // A Korean song's names are drawn in the Korean font, which has no Chinese: its singer
            // is one the cloud page can show.
            const auto latin = [](char c) { return (c & 0x80) == 0; };
            if (s.Language == '6' && !std::all_of(s.Singer, s.Singer + sizeof s.Singer, latin))
                pad(s.Singer, sizeof s.Singer, std::string("MC ") + kLatinWords[i % 16]);
            diff.append((const char*)&s, sizeof s);
            if (i < spec_.server_new_songs) {
                SONGDATA_8 w = widen_song(s);
                news.append((const char*)&w, sizeof w);
            }
        }
        out_.cloud_songs = spec_.cloud_songs;
        write("/mnt/vod_tolm/song_vexo_diff_app.txt", diff);
        if (spec_.server_new_songs > 0) write("/mnt/vod_tolm/newsong_server.txt", news);
    }

    void write_dictionary() { write("/mnt/vod_tolm/font/sdic.dat", generated_stroke_dictionary()); }

    // Drive k is partition 1 of disk k, mounted at /mnt/netk; the count file agrees.
    void write_mount_tables(int drives) {
        std::string partitions = "major minor  #blocks  name\n\n", mtab;
        for (int k = 1; k <= drives; k++) {
            char disk = (char)('a' + k - 1);
            char line[128];
            // A disk takes 16 minor numbers, its partitions after it: drive 2 is sdb with minor 16
            // and sdb1 with 17.
            snprintf(line, sizeof line, "   8 %8d  976762584 sd%c\n   8 %8d  976760832 sd%c1\n", (k - 1) * 16, disk,
                     (k - 1) * 16 + 1, disk);
            partitions += line;
            snprintf(line, sizeof line, "/dev/sd%c1 /mnt/net%d fuseblk rw,relatime 0 0\n", disk, k);
            mtab += line;
        }
        write("/proc/partitions", partitions);
        write("/etc/mtab", mtab);
        write("/proc/mounts", mtab);
        // The count is a single character, so a shape must not ask for more than nine drives.
        write("/tmp/mount_count", std::string(1, (char)('0' + drives)));
    }
};
}  // namespace

void make_machine_dirs(const std::string& path) {
    // Starts past the leading slash: /mnt/net2 makes /mnt, then /mnt/net2. Results are ignored
    // because a directory may be there already; a real failure shows when the file in it can't be
    // opened.
    for (size_t i = 1; i <= path.size(); i++)
        if (i == path.size() || path[i] == '/') plat_mkdir(path.substr(0, i).c_str(), 0755);
}

void write_machine_file(const std::string& path, const std::string& bytes) {
    make_machine_dirs(path.substr(0, path.rfind('/')));
    FILE* f = plat_fopen(path.c_str(), "wb");
    // fclose is tested too, as a failure to write buffered bytes may not show until then. Empty
    // bytes are no error and leave an empty file.
    if (f == nullptr || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fclose(f) != 0)
        throw std::runtime_error("can't write " + path);
}

std::string to_charset(const std::string& utf8, const char* code) {
    iconv_t cd = iconv_open(code, "UTF-8");
    if (cd == (iconv_t)-1) throw std::runtime_error(std::string("iconv has no ") + code);
    // Twice the input and 4 more leaves room to spare for GBK: a 3-byte character becomes 2 bytes,
    // and the 8 unused of the 10 are cut off at the end.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t in_left = utf8.size();
    char* o = out.data();
    size_t out_left = out.size();
    size_t r = iconv(cd, &in, &in_left, &o, &out_left);
    iconv_close(cd);
    if (r == (size_t)-1) throw std::runtime_error("text not convertible to " + std::string(code));
    out.resize(out.size() - out_left);
    return out;
}

std::string to_gbk(const std::string& utf8) { return to_charset(utf8, "GBK"); }

SONGDATA_8 widen_song(const SONGDATA& s) {
    SONGDATA_8 w;
    memset(&w, ' ', sizeof w);
    memcpy(w.SongNo, s.SongNo, 8);
    w.SongType = s.SongType;
    w.Language = s.Language;
    // The sizes are those of the narrow record; what the wider fields have beyond them keeps the
    // blanks from memset.
    memcpy(w.SongName, s.SongName, sizeof s.SongName);
    memcpy(w.Singer, s.Singer, sizeof s.Singer);
    w.Country = s.Country;
    memcpy(w.SingerWord, s.SingerWord, sizeof s.SingerWord);
    w.SongCnt = s.SongCnt;
    w.SongTone = s.SongTone;
    w.Dance = s.Dance;
    w.SongMode = s.SongMode;
    memcpy(w.SongWord, s.SongWord, sizeof s.SongWord);
    w.VideoType = s.VideoType;
    memcpy(w.LF, "\r\n", 2);
    return w;
}

std::string generated_stroke_dictionary() {
    const std::vector<uint8_t>& classes = stroke_class_table();
    // Built from the iterators, since the table may hold zero bytes that would end a C string.
    return std::string(classes.begin(), classes.end());
}

int generated_strokes(uint16_t gbk_code) { return stroke_class(gbk_code); }

GeneratedCatalogue make_catalogue(const CatalogueShape& shape) { return Generator(shape).run(); }
