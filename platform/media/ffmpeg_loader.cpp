#include "platform/media/ffmpeg_loader.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>

#include "platform/media/ffmpeg_api.h"

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswscale/version.h>
}

namespace {
#define FFMPEG_TEXT(x) #x
#define FFMPEG_SONAME(stem, major) stem ".so." FFMPEG_TEXT(major)

// The library of each stem, by the major version of the headers the table was compiled with: a
// library of another major version lays its structures out differently.
struct Library {
    const char* stem;
    std::string file;
    void* handle;
};
// Each after the ones it depends on. The files are set before the load and the handles written
// once by it; both under g_mutex.
Library g_libraries[] = {
    {"libavutil", FFMPEG_SONAME("libavutil", LIBAVUTIL_VERSION_MAJOR), nullptr},
    {"libswscale", FFMPEG_SONAME("libswscale", LIBSWSCALE_VERSION_MAJOR), nullptr},
    {"libavcodec", FFMPEG_SONAME("libavcodec", LIBAVCODEC_VERSION_MAJOR), nullptr},
    {"libavformat", FFMPEG_SONAME("libavformat", LIBAVFORMAT_VERSION_MAJOR), nullptr},
};
std::mutex g_mutex;
bool g_looked = false;  // the load has begun: the files stay as they are (under g_mutex)

std::once_flag g_once;
FfmpegApi g_api;                      // filled once under g_once, only read after it
const FfmpegApi* g_loaded = nullptr;  // &g_api when every function was found; set under g_once

void* handle_of(const char* stem) {
    for (const Library& l : g_libraries)
        if (strcmp(l.stem, stem) == 0) return l.handle;
    return nullptr;
}

bool find(const char* stem, const char* name, void*& fn, std::string& error) {
    dlerror();
    fn = dlsym(handle_of(stem), name);
    if (fn != nullptr) return true;
    const char* why = dlerror();
    error = why ? why : std::string(stem) + ": no " + name;
    return false;
}

// Lazy binding, as the dynamic linker binds a linked library; the handles are never closed
// (the codecs keep threads and tables of their own).
bool load(std::string& error) {
    std::lock_guard<std::mutex> lk(g_mutex);
    g_looked = true;
    for (Library& l : g_libraries) {
        l.handle = dlopen(l.file.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (l.handle == nullptr) {
            const char* why = dlerror();
            error = why ? why : l.file + ": cannot be opened";
            return false;
        }
    }
    void* fn = nullptr;
#define FFMPEG_FIND(lib, name)                                    \
    if (!find("lib" #lib, #name, fn, error)) return false;        \
    g_api.name = reinterpret_cast<decltype(g_api.name)>(fn);
    FFMPEG_FUNCTIONS(FFMPEG_FIND)
#undef FFMPEG_FIND
    return true;
}
}  // namespace

const FfmpegApi* media_ffmpeg() {
    std::call_once(g_once, [] {
        std::string error;
        if (!load(error)) {
            fprintf(stderr, "kvod: cannot load FFmpeg, media cannot be read: %s\n", error.c_str());
            return;
        }
        g_api.av_log_set_level(AV_LOG_QUIET);
        g_loaded = &g_api;
    });
    return g_loaded;
}

bool media_ffmpeg_use_library(const char* stem, const char* file) {
    std::lock_guard<std::mutex> lk(g_mutex);
    if (g_looked || file == nullptr) return false;
    for (Library& l : g_libraries) {
        if (strcmp(l.stem, stem) == 0) {
            l.file = file;
            return true;
        }
    }
    return false;
}
