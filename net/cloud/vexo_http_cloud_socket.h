// The cloud service's client: signed GET requests whose JSON replies become typed result
// records, the address-echo request, and file downloads with progress, pause and abort.
//
// Every call blocks its caller until the transfer ends. Requests run on the download thread,
// the feedback upload on the main thread; one file download runs at a time (download thread).
// Limits: a connection must stand within 10 s, a JSON call ends within 30 s, a download fails
// after 60 s without a byte (time spent paused does not count); all measured on the platform
// clock. Only http and https are spoken; redirects are not followed.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct json_object;
typedef void CURL;

// Room of a reply and of an unsigned request text (at most 1023 bytes and a NUL).
constexpr size_t CLOUD_REPLY_SIZE = 1024;
constexpr size_t CLOUD_URL_SIZE = 1024;

// Result records: strings point into jobj, which the caller releases with json_object_put on
// every path (null releases nothing). Missing or empty strings read "null", missing ints -1.
typedef struct {
    const char* Devicecod;
    const char* Message;
    int32_t MessageState;
    json_object* jobj;
} CLOUDRET_LOGIN;

typedef struct {
    const char* SFName;
    const char* MaxVersion;
    const char* SFVersionNuber;  // spelled so by the service
    int32_t SFFNo;
    const char* Message;
    int32_t MessageState;
    json_object* jobj;
} CLOUDRET_SWVERSION;

typedef struct {
    const char* SFFURLName;
    const char* SFFileSize;
    int32_t SFFNo;
    const char* Message;
    int32_t MessageState;
    json_object* jobj;
} CLOUDRET_SWUPDATE;

typedef struct {
    int32_t Vision;
    const char* Url;
    const char* Lngths;
    const char* Message;
    int32_t MessageState;
    json_object* jobj;
} CLOUDRET_SONGVERSION;

typedef struct {
    const char* Url;
    const char* fRarLength;
    const char* fSchemeName;
    const char* fSchemeNo;
    const char* fVersion;
    const char* Message;
    int32_t MessageState;
    json_object* jobj;
} CLOUDRET_INFORMATIONS;

typedef struct {
    const char* Url;
    const char* Filesize;
    const char* Key;
    const char* SongCode;
    const char* Message;
    int32_t MessageState;
    json_object* jobj;
} CLOUDRET_SONGINFOLIST;

typedef struct {
    const char* Message;
    int32_t MessageState;
    json_object* jobj;
} CLOUDRET_FEEDBACK, CLOUDRET_MACHINEINFO;

// Progress context of a file download (the progress callback's user pointer).
struct myprogress {
    double lastruntime;
    CURL* curl;
    // Time-keeping of the transfer, on the platform clock.
    uint64_t started_ms;
    uint64_t last_data_ms;  // start, or when the last byte arrived
    int64_t last_dlnow;
    bool connected;
    bool paused;       // the receive pause is in effect
    bool timed_out;
    bool download;     // a file download (progress record, abort flag, pause); else a JSON call
};

// The handle of the file download in progress, null between downloads. Written by the
// download thread; read by the pages, which hand it to curl_file_download_state.
extern std::atomic<CURL*> current_download_curl;

// Once at start-up before any thread, and at shutdown after every thread that makes requests.
void cloud_http_global_init(void);
void cloud_http_global_cleanup(void);

// md: 16 bytes; mdstr: 33 bytes, 32 lower-case hex digits and a NUL.
void convert_hex(const unsigned char* md, char* mdstr);
// The member's string ("null" when absent or empty) / int (-1 when absent); jobj may be null.
const char* json_getstring(json_object* jobj, const char* name);
int32_t json_getint(json_object* jobj, const char* name);

// One GET (a POST when fields is not null) of url, signed with "&Signature=" and the MD5 of its
// query when it has one, whose reply text lands in buff (CLOUD_REPLY_SIZE bytes, zeroed here).
// The libcurl result; 2 when no handle can be made; 3 (no request) when url is 1024 bytes or
// longer.
int curl_http_request(const char* url, const char* fields, char* buff);
// libcurl's write callback of a reply: appends while the text stays below CLOUD_REPLY_SIZE
// bytes, drops the chunk otherwise; always reports the whole chunk taken.
size_t write_callback(void* ptr, size_t size, size_t nmemb, void* buff);
// The address-echo request (unsigned: echo URLs have no query).
int HTTP_Get_IP(const char* url, char* buff);

// JSON calls: the libcurl result of the request; out is filled in every case.
int Cloud_Login(const char* url, const char* fields, CLOUDRET_LOGIN* out);
int Get_Cloud_SW_Version(const char* url, const char* fields, CLOUDRET_SWVERSION* out);
int Cloud_SW_Update(const char* url, const char* fields, CLOUDRET_SWUPDATE* out);
int Get_Cloud_SongSheet_Version(const char* url, const char* fields, CLOUDRET_SONGVERSION* out);
int Get_Cloud_AD_Informations(const char* url, const char* fields, CLOUDRET_INFORMATIONS* out);
int Get_Cloud_Song_Infolist(const char* url, const char* fields, CLOUDRET_SONGINFOLIST* out);
int Upload_Cloud_FeedBack(const char* url, const char* fields, CLOUDRET_FEEDBACK* out);
int Upload_Cloud_Machineinfo(const char* url, const char* fields, CLOUDRET_MACHINEINFO* out);

// Downloads url into the machine path (created or truncated, so always from byte 0). Success
// (0) only for status 200 with every declared byte on the file; -1 when the file cannot be
// created; else the libcurl result. A failed download leaves its partial file to the caller.
[[nodiscard]] int BS_File_Download(const char* url, const char* path);
// The same into an open file; 2 when no handle can be made.
int curl_file_download(const char* url, FILE* fp);
// libcurl's callbacks of a download. The write callback retries a chunk until it is written or
// cloud_write_error_times reaches 20; a short chunk or the abort flag ends the transfer.
size_t write_file_callback(void* ptr, size_t size, size_t nmemb, void* stream);
int xferinfo(void* p, int64_t dltotal, int64_t dlnow, int64_t ultotal, int64_t ulnow);
// Pauses (state non-zero) or resumes the download of curl. Any thread: the wish is stored and the
// transfer's own callbacks apply it. 0; 0 also when curl is null or no longer downloading.
int curl_file_download_state(CURL* curl, int state);
