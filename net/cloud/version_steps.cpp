// The download thread's steps that keep files in step with the cloud: the software update
// package, the full song sheet, the new-song sheet and the advertisement package. Each asks for
// the current version, compares it with its version file and fetches what is new; a file counts
// only when its size is the one the service announced.
#include <cstdio>
#include <json-c/json.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/vexo_main.h"
#include "net/cloud/ftp_thread.h"
#include "net/cloud/version_ask.h"
#include "net/cloud/vexo_http_cloud_socket.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr long long kSheetRecord = 173;

long long size_of(const char* path) {
    struct stat st;
    return plat_stat(path, &st) == 0 ? (long long)st.st_size : -1;
}

// A size the service announced as text; 0 when it gave none.
long long announced(const char* text) {
    const long long v = atoll(text);
    return v > 0 ? v : 0;
}

// The file holds exactly the bytes announced (when any were).
bool size_matches(const char* path, long long want) {
    const long long got = size_of(path);
    return got >= 0 && (want == 0 || got == want);
}

// A downloaded sheet: whole records, and the announced size when there is one. A sheet that
// fails says why in the log, as it is dropped and fetched again at the next start.
bool sheet_whole(const char* path, long long want) {
    const long long got = size_of(path);
    if (!size_matches(path, want)) {
        DPRINTF(2, "cloud sheet %s refused: %lld bytes where %lld were announced", path, got, want);
        return false;
    }
    if (got % kSheetRecord != 0) {
        DPRINTF(2, "cloud sheet %s refused: %lld bytes are not whole %lld-byte records (%lld left over)", path, got,
                kSheetRecord, got % kSheetRecord);
        return false;
    }
    return true;
}

unsigned now_seconds() {
    struct timeval tv;
    plat_gettimeofday(&tv);
    return (unsigned)tv.tv_sec;
}

void package_path(char* out, size_t n, unsigned index, unsigned suffix) {
    snprintf(out, n, "/mnt/%s%u_%u.tar.bz2", "cloud_update", index, suffix);
}

// The name a package part is fetched under until it is whole on the disk.
std::string fetching_path(const char* part) { return std::string(part) + CLOUD_PACKAGE_FETCHING; }

// The sheet version file, created with start values when it cannot be read: false when even
// that fails.
bool sheet_version(const char* path, song_txt_version_file_stru* v) {
    if (read_song_txt_version_file(path, v) == 0) return true;
    *v = song_txt_version_file_stru{0, 0, 0};
    return create_song_txt_version_file(path, v) == 0;
}

struct SheetKind {
    int number;              // the service's Number
    const char* version_file;
    const char* sheet;       // downloaded to this name plus ".bak"
};

// The common part of the sheet steps: the version answer and the download into the ".bak" file.
// 0 downloaded whole (v holds the answer's version and size), 1 nothing fetched (answer not 2
// or 3, or the download failed), 2 the request failed.
int fetch_sheet(const SheetKind& kind, song_txt_version_file_stru* v, char* bak, size_t n) {
    char url[CLOUD_URL_SIZE];
    snprintf(url, sizeof url, "%s/SongVersion.svc/SongVersions?Number=%d&Devicecod=%s&Vision=%d", cloud_base(),
             kind.number, SN, (int)v->version);
    CLOUDRET_SONGVERSION r{};
    if (Get_Cloud_SongSheet_Version(url, nullptr, &r) != 0) {
        json_object_put(r.jobj);
        return 2;
    }
    if (r.MessageState != 2 && r.MessageState != 3) {
        json_object_put(r.jobj);
        return 1;
    }
    const long long size = announced(r.Lngths);
    snprintf(bak, n, "%s/%s.bak", CLOUD_DATA_DIR, kind.sheet);
    plat_remove(bak);
    sync();
    const bool ok = BS_File_Download(r.Url, bak) == 0 && sheet_whole(bak, size);
    v->version = (uint32_t)r.Vision;
    v->filesize = (uint32_t)size;
    json_object_put(r.jobj);
    if (!ok) {
        plat_remove(bak);
        return 1;
    }
    return 0;
}
}  // namespace

int download_update_file(int index, unsigned suffix_no) {
    char url[CLOUD_URL_SIZE];
    snprintf(url, sizeof url, "%s/Upgradefile.svc/GetUpgradefile?SFFNo=%d&SFVersion=%s&Devicecod=%s", cloud_base(),
             SFFNo, CLOUD_SW_VERSION, SN);
    CLOUDRET_SWUPDATE r{};
    if (Cloud_SW_Update(url, nullptr, &r) != 0) {
        DPRINTF(2, "Get software url error");
        json_object_put(r.jobj);
        return 1;
    }
    if (r.MessageState != 2) {
        json_object_put(r.jobj);
        return -1;
    }
    const long long size = announced(r.SFFileSize);
    // A size the record does not hold would refuse the package at the start: fetched later.
    if (update_version_modify([size](update_file_version_stru* v, bool read) {
            if (!read || v->file_size == (uint64_t)size) return false;
            v->file_size = (uint64_t)size;
            return true;
        }) < 0) {
        DPRINTF(1, "the package's size not recorded: it is fetched at a later round");
        json_object_put(r.jobj);
        return -1;
    }
    char path[96];
    package_path(path, sizeof path, (unsigned)index, suffix_no);
    // The part takes its name whole and on the disk, before the record says it came: a power cut
    // then leaves the start a whole package or none, never one that is missing or short.
    const std::string fetching = fetching_path(path);
    const bool ok = BS_File_Download(r.SFFURLName, fetching.c_str()) == 0 && size_matches(fetching.c_str(), size) &&
                    safe_file_put_in_place(fetching.c_str(), path) == 0;
    json_object_put(r.jobj);
    if (!ok) {
        // The record says part index is not fetched: no part of that name stays either.
        plat_remove(fetching.c_str());
        plat_remove(path);
        return 1;
    }
    return 0;
}

namespace {
// A reply that names no release (an error page, a cut answer, no MaxVersion) is no answer:
// stored, it would announce a release called "null" and remove the parts already fetched.
bool names_release(const CLOUDRET_SWVERSION& r) {
    json_object* member = nullptr;
    return r.jobj != nullptr && json_object_object_get_ex(r.jobj, "MaxVersion", &member) &&
           json_object_is_type(member, json_type_string) && json_object_get_string_len(member) > 0;
}
}  // namespace

int cloud_download_update_file(void) {
    char url[CLOUD_URL_SIZE];
    snprintf(url, sizeof url, "%s/AddSongVersion.svc/AddSongNewVersion?SFVersion=%s&Devicecod=%s", cloud_base(),
             CLOUD_SW_VERSION, SN);
    const unsigned question = cloud_version_question();
    CLOUDRET_SWVERSION r{};
    if (Get_Cloud_SW_Version(url, nullptr, &r) != 0 || r.MessageState == 3 || !names_release(r)) {
        json_object_put(r.jobj);
        cloud_version_answered(question, CLOUD_VERSION_UNREACHABLE);
        return -1;
    }
    SFFNo = r.SFFNo;
    char max_version[16] = {};  // copied whole into the record
    snprintf(max_version, sizeof max_version, "%s", r.MaxVersion);
    json_object_put(r.jobj);

    update_file_version_stru v;
    bool had_record = true;
    const int stored = update_version_modify([&](update_file_version_stru* r, bool read) {
        had_record = read;
        if (!read) {
            memcpy(r->server_version, max_version, sizeof max_version);
            snprintf(r->down_version, sizeof r->down_version, "%s", CLOUD_SW_VERSION);
            r->file_count = 1;
            r->download_index = 1;
            r->file_size = ~0ull;
        } else if (strcmp(r->server_version, max_version) != 0) {
            // A newer release: the parts of the older one go first.
            for (unsigned i = 1; i <= r->download_index && i < 16; i++) {
                char path[96];
                package_path(path, sizeof path, i, r->suffix_number);
                plat_remove(path);
                plat_remove(fetching_path(path).c_str());
            }
            memcpy(r->server_version, max_version, sizeof max_version);
            memcpy(r->down_version, max_version, sizeof max_version);
            r->file_count = 1;
            r->download_index = 1;
            r->suffix_number = now_seconds();
            r->file_size = ~0ull;
        } else {
            v = *r;
            return false;
        }
        v = *r;
        return true;
    });
    cloud_version_answered(question, stored == -1 ? CLOUD_VERSION_NOT_STORED : CLOUD_VERSION_HEARD);
    if (!had_record) {
        Ftp_Download_Type_Flag = CLOUD_DOWN_SONGLIST;
        return 2;
    }
    if (v.update_flag == 0 || strcmp(v.server_version, CLOUD_SW_VERSION) == 0) {
        Ftp_Download_Type_Flag = CLOUD_DOWN_SONGLIST;
        return 2;
    }
    if (v.download_index >= 2) {
        Ftp_Download_Type_Flag = CLOUD_DOWN_SONGLIST;
        return -1;
    }
    if (download_update_file((int)v.download_index, v.suffix_number) != 0) return -1;
    if (update_version_modify([](update_file_version_stru* r, bool read) {
            if (read) r->download_index++;
            return read;
        }) < 0)
        DPRINTF(1, "the package is fetched again: the record does not say it came");
    Ftp_Download_Type_Flag = CLOUD_DOWN_SONGLIST;
    return 0;
}

int cloud_download_song_sheet(void) {
    static const SheetKind kind{1, CLOUD_DATA_DIR "/song_txt_version_krpo.txt", "song_server_list.txt"};
    song_txt_version_file_stru v;
    if (!sheet_version(kind.version_file, &v)) return -1;
    char bak[128];
    const int got = fetch_sheet(kind, &v, bak, sizeof bak);
    if (got == 2) return 1;
    Ftp_Download_Type_Flag = CLOUD_DOWN_NEW_SONGLIST;
    if (got != 0) return 1;
    // The version is recorded only for a sheet that arrived whole, so a failed one is fetched again.
    if (create_song_txt_version_file(kind.version_file, &v) != 0)
        DPRINTF(1, "%s not written: the song sheet is fetched again", kind.version_file);
    if (v.contrast_version != v.version) thread_comm_post(THREAD_COMM_CLOUD_SONG_LIST_DOWN_COMPLETE, nullptr);
    Cloud_Song_Library_Version = v.version;
    ftp_downloading_mesg_clear();
    return 0;
}

int cloud_download_new_song_sheet(void) {
    static const SheetKind kind{2, CLOUD_DATA_DIR "/newsong_txt_version_krpo.txt", "newsong_server.txt"};
    song_txt_version_file_stru v;
    if (!sheet_version(kind.version_file, &v)) return -1;
    char bak[128];
    const int got = fetch_sheet(kind, &v, bak, sizeof bak);
    if (got == 2) return 1;
    Ftp_Download_Type_Flag = CLOUD_DOWN_AD_FILE;
    if (got != 0) return 1;
    // The sheet takes its name before its version is recorded: a sheet that did not is fetched again.
    if (plat_exists(bak)) {
        bool placed;
        {
            std::lock_guard<std::mutex> lock(f_inquery_mutex);
            placed = safe_file_put_in_place(bak, CLOUD_DATA_DIR "/newsong_server.txt") == 0;
        }
        if (!placed) {
            DPRINTF(2, "%s not put in place of newsong_server.txt: fetched again later", bak);
            plat_remove(bak);
            return 1;
        }
        sync();
        thread_comm_post(THREAD_COMM_CLOUD_NEW_SONG_LIST_DOWN_COMPLETE, nullptr);
    }
    if (create_song_txt_version_file(kind.version_file, &v) != 0)
        DPRINTF(1, "%s not written: the new-song sheet is fetched again", kind.version_file);
    Cloud_Show_Refresh_Flag = 1;
    ftp_downloading_mesg_clear();
    return 0;
}

int cloud_download_ad_file(void) {
    const char package[] = "cloud_ad_krpo.tar.bz2";
    cloud_ad_ver_stru ad;
    bool dirty = false;
    if (read_cloud_ad_ver_file(&ad) != 0) {
        ad = cloud_ad_ver_stru{1, 0, 0, 0, 0};
        dirty = true;
    }
    char url[CLOUD_URL_SIZE];
    snprintf(url, sizeof url, "%s/Information.svc/GetInformations?SchemeNo=1&Devicecod=%s&Vision=%d", cloud_base(),
             SN, (int)ad.server_ver);
    CLOUDRET_INFORMATIONS r{};
    if (Get_Cloud_AD_Informations(url, nullptr, &r) != 0) {
        json_object_put(r.jobj);
        return -1;
    }
    if (r.MessageState != 3 && r.MessageState != 4) {
        json_object_put(r.jobj);
        Ftp_Download_Type_Flag = CLOUD_DOWN_SONG;
        return -1;
    }
    const uint32_t version = (uint32_t)atoi(r.fVersion);
    if (version != ad.server_ver) {
        ad.server_ver = version;
        dirty = true;
    }
    char part[128];
    if (ad.server_ver != ad.download_ver) {
        snprintf(part, sizeof part, "%s/%s_%d", CLOUD_DATA_DIR, package, (int)ad.file_number);
        plat_remove(part);
        ad.download_ver = ad.server_ver;
        ad.file_number = now_seconds();
        dirty = true;
    }
    if (dirty && write_cloud_ad_ver_file(&ad) != 0) DPRINTF(1, "the advertisements' version not written");
    if (ad.local_ver == ad.server_ver) {
        json_object_put(r.jobj);
        Ftp_Download_Type_Flag = CLOUD_DOWN_SONG;
        return -1;
    }
    snprintf(part, sizeof part, "%s/%s_%d", CLOUD_DATA_DIR, package, (int)ad.file_number);
    const bool ok = BS_File_Download(r.Url, part) == 0 && size_matches(part, announced(r.fRarLength));
    json_object_put(r.jobj);
    if (!ok) {
        plat_remove(part);
        return -1;
    }
    if (safe_file_put_in_place(part, CLOUD_DATA_DIR "/cloud_ad_krpo.tar.bz2") != 0) {
        DPRINTF(2, "%s not put in place of cloud_ad_krpo.tar.bz2: fetched again later", part);
        plat_remove(part);
        return -1;
    }
    ad.local_ver = ad.server_ver;
    if (write_cloud_ad_ver_file(&ad) != 0) DPRINTF(1, "the advertisements' version not written: fetched again");
    Ftp_Download_Type_Flag = CLOUD_DOWN_SONG;
    return 0;
}
