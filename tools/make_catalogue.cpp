// make-catalogue: writes a generated catalogue into a machine root.
//   make-catalogue --root DIR [--songs N] [--drive-songs N,N,...] [--cloud N] [--new N]
//   make-catalogue --root DIR --cloud N [--new N] --cloud-only   (only the cloud lists)
//   make-catalogue --root DIR --stroke-dictionary   (only "font/sdic.dat", for the demo root)
//   make-catalogue --root DIR --demo SN CLIP...     the demo machine's catalogue (serial number SN),
//                                                   its songs hard links to the clips
//                  [--singers N] [--drive-singers N,...] [--song-only N] [--five-digit PERCENT]
//                  [--drive-new N] [--seed N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/host/plat_fs.h"
#include "tools/catalogue_gen.h"
#include "tools/demo_catalogue.h"

namespace {
// Steps from comma to comma, as atoi stops by itself at the first character that isn't a digit:
// "12,5" gives {12, 5}. An empty text gives an empty list, an empty item counts as 0 ("3,,4" gives
// {3, 0, 4}), and a trailing comma adds nothing.
std::vector<int> list_of(const char* text) {
    std::vector<int> v;
    for (const char* p = text; *p;) {
        v.push_back(atoi(p));
        p = strchr(p, ',');
        if (p == nullptr) break;
        p++;
    }
    return v;
}

// Returns the exit status of main. The paths are those of the machine, so main must have set the
// root first.
int write_stroke_dictionary() {
    const char* path = "/mnt/vod_tolm/font/sdic.dat";
    // The parent goes first, since the second directory lies in it. A directory that couldn't be
    // made shows up as the failed open below.
    plat_mkdir("/mnt/vod_tolm");
    plat_mkdir("/mnt/vod_tolm/font");
    const std::string bytes = generated_stroke_dictionary();
    FILE* f = plat_fopen(path, "wb");
    // The order matters: a null file never reaches fwrite, and fclose is checked because buffered
    // bytes may reach the disk only then, so a full disk can first show there.
    if (f == nullptr || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fclose(f) != 0) {
        fprintf(stderr, "make-catalogue: can't write %s\n", path);
        return 1;
    }
    return 0;
}

// Returns 2, so that main can end with "return usage()" and a bad command line differs from a
// failed run, which gives 1.
int usage() {
    fprintf(stderr,
            "usage: make-catalogue --root DIR [--songs N] [--drive-songs N,N,...] [--cloud N] [--new N]\n"
            "       [--singers N] [--drive-singers N,...] [--song-only N] [--five-digit PERCENT]\n"
            "       [--drive-new N] [--seed N]\n"
            "       make-catalogue --root DIR --cloud N [--new N] --cloud-only\n"
            "       make-catalogue --root DIR --stroke-dictionary\n"
            "       make-catalogue --root DIR --demo SN CLIP...\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    CatalogueShape shape;
    const char* root = nullptr;
    bool dictionary_only = false;
    std::string demo_sn;
    std::vector<std::string> demo_clips;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // Takes the serial number, then clips up to the next argument that starts with '-':
        // "--demo 7 a b --root d" gives two clips and leaves --root for the next turn. A --demo at
        // the very end falls through to the usage text.
        if (a == "--demo" && i + 1 < argc) {
            demo_sn = argv[++i];
            while (i + 1 < argc && argv[i + 1][0] != '-') demo_clips.push_back(argv[++i]);
            continue;
        }
        if (a == "--stroke-dictionary") {
            dictionary_only = true;
            continue;
        }
        if (a == "--cloud-only") {
            shape.cloud_lists_only = true;
            continue;
        }
        // The options from here on need a value, so one that comes last is an error.
        if (i + 1 >= argc) return usage();
        const char* v = argv[++i];
        if (a == "--root") root = v;
        else if (a == "--songs") shape.data_songs = atoi(v);
        else if (a == "--drive-songs") shape.drive_songs = list_of(v);
        else if (a == "--cloud") shape.cloud_songs = atoi(v);
        else if (a == "--new") shape.server_new_songs = atoi(v);
        else if (a == "--singers") shape.singers = atoi(v);
        else if (a == "--drive-singers") shape.drive_singers = list_of(v);
        else if (a == "--song-only") shape.song_only_singers = atoi(v);
        else if (a == "--five-digit") shape.five_digit_percent = atoi(v);
        else if (a == "--drive-new") shape.drive_new_songs = atoi(v);
        else if (a == "--seed") shape.seed = (unsigned)strtoul(v, nullptr, 10);
        else return usage();
    }
    if (root == nullptr) return usage();
    // The result is not looked at, because the root may already exist. Only the last directory of
    // the path is made.
    mkdir(root, 0755);
    if (plat_set_root(root) != 0 || plat_prepare_root() != 0) {
        fprintf(stderr, "make-catalogue: can't use %s as the machine root\n", root);
        return 1;
    }
    // Comes before the catalogues, so --stroke-dictionary wins over --demo and the song counts.
    if (dictionary_only) return write_stroke_dictionary();
    try {
        // The demo catalogue doesn't use shape: the count options and --seed have no effect on it.
        if (!demo_sn.empty()) {
            const DemoCatalogue d = make_demo_catalogue(demo_sn, demo_clips);
            printf("%d demo songs under %s\n", d.songs, root);
            return 0;
        }
        GeneratedCatalogue c = make_catalogue(shape);
        printf("%d local songs, %d cloud songs, %zu singers in %zu files under %s\n", c.local_songs, c.cloud_songs,
               c.singers.size(), c.files.size(), root);
        for (const GeneratedCatalogue::Lists& l : c.lists) printf("  %s: %d songs\n", l.dir.c_str(), l.songs);
        if (c.drive1_is_data_dir) printf("  /mnt/net1/vod_tolm is /mnt/vod_tolm: drive 1's lists are those above\n");
    } catch (const std::exception& e) {
        fprintf(stderr, "make-catalogue: %s\n", e.what());
        return 1;
    }
    return 0;
}
