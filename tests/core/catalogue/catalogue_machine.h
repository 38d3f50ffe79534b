// A machine root with the catalogue tables allocated, the command server running and the
// manual clock, for the tests of the drive refresh and the catalogue loads.
#pragma once
#include <cstring>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/drives/drives.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "platform/nexus_platform.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_cmdserver.h"
#include "support/test_root.h"
#include "tools/catalogue_gen.h"

struct CatalogueMachine {
    TestRoot root;

    CatalogueMachine() {
        plat_clock_set_manual(true);
        plat_cmdserver_start();
        init_command_msg();
        mount_check_reset();
        catalogue_reset_first_load();
        g_MountCount = 0;
        g_local_song_cnt = g_CloudCount = 0;
        g_TotalSinger = 0;
        g_SongData = (SONGDATA*)allocate(SONG_TABLE_ROWS * sizeof(SONGDATA));
        g_SingerData = (SINGERDATA*)allocate(SINGER_TABLE_ROWS * sizeof(SINGERDATA));
    }
    ~CatalogueMachine() {
        for (void** p : {(void**)&g_SongData, (void**)&g_SingerData, (void**)&g_StrokeSong, (void**)&g_StrokeSinger}) {
            NEXUS_Memory_Free(*p);
            *p = nullptr;
        }
        g_local_song_cnt = g_CloudCount = 0;
        g_TotalSinger = 0;
        plat_cmdserver_stop();
        command_msg_id = -1;
        plat_clock_set_manual(false);
    }

    static void* allocate(size_t bytes) {
        NEXUS_MemoryAllocationSettings settings;
        NEXUS_Memory_GetDefaultAllocationSettings(&settings);
        void* p = nullptr;
        NEXUS_Memory_Allocate(bytes, &settings, &p);
        return p;
    }

    // Lines the command server ran or recorded, in order, without the "run: " or "recorded: ".
    std::string commands() const {
        std::string log = root.read(PLAT_COMMAND_LOG), out;
        for (size_t b = 0; b < log.size();) {
            size_t e = log.find('\n', b);
            if (e == std::string::npos) e = log.size();
            std::string line = log.substr(b, e - b);
            out += line.substr(line.find(": ") + 2) + "\n";
            b = e + 1;
        }
        return out;
    }
};

// A song row with blank fields.
inline SONGDATA make_song(const char* number, const char* name, char language = '1', char cnt = '2',
                          const char* singer = "") {
    SONGDATA s;
    memset(&s, ' ', sizeof s);
    memcpy(s.SongNo, number, 8);
    memcpy(s.SongName, name, strnlen(name, 20));
    memcpy(s.Singer, singer, strnlen(singer, 10));
    s.Language = language;
    s.SongCnt = cnt;
    memcpy(s.LF, "\r\n", 2);
    return s;
}

// Drives 1 to drives (mounted, with empty song lists), the data directory with empty lists
// and an empty singer file, and the stroke dictionary when asked for.
inline void empty_catalogue(int drives, bool dictionary) {
    CatalogueShape shape;
    shape.data_songs = 0;
    shape.drive_songs.assign((size_t)drives - 1, 0);
    shape.singers = 0;
    shape.stroke_dictionary = dictionary;
    make_catalogue(shape);
}

inline std::string bytes_of(const void* p, size_t n) { return std::string((const char*)p, n); }
