// The program list of a video decode: which programs (PIDs and formats) a stream carries, its
// file and the decode size. A text file made by hand, so every line and token is bounded.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "gl/lib_3d/gfx3d_private.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr int kMaxTokens = 16;

bool starts(const char* s, const char* prefix) { return strncasecmp(s, prefix, strlen(prefix)) == 0; }

// Splits a line at spaces and tabs (and the line end); tokens past the 16th are ignored.
int tokens_of(char* line, char* tokens[kMaxTokens]) {
    int n = 0;
    for (char* t = strtok(line, " \t\r\n"); t != nullptr && n < kMaxTokens; t = strtok(nullptr, " \t\r\n"))
        tokens[n++] = t;
    return n;
}

void set_text(char (&out)[16], const char* text) { snprintf(out, sizeof out, "%s", text); }

void audio_type(GFX3D_NATIVE_Channel& ch, const char* v) {
    if (starts(v, "MPEG")) {
        set_text(ch.szAudioFormat, "MPEG");
    } else if (strcasecmp(v, "MP3") == 0) {
        set_text(ch.szAudioFormat, "MP3");
    } else if (starts(v, "AC3")) {
        set_text(ch.szAudioFormat, "AC3");
    } else if (starts(v, "AAC")) {
        set_text(ch.szAudioFormat, "AAC");
    }
}

void video_type(GFX3D_NATIVE_Channel& ch, const char* v) {
    if (starts(v, "MPEG2")) {
        set_text(ch.szVideoFormat, "MPEG2");
    } else if (starts(v, "AVC")) {
        set_text(ch.szVideoFormat, "AVC");
    }
}

// "HD720" is tried before "HD", which it begins with.
void video_res(GFX3D_Rect& r, const char* v) {
    static const struct {
        const char* name;
        int w, h;
    } sizes[] = {{"QCIF", 176, 144}, {"CIF", 352, 288}, {"SD", 720, 480}, {"HD720", 1280, 720}, {"HD", 1920, 1080}};
    for (const auto& s : sizes)
        if (starts(v, s.name)) {
            r.iWidth = s.w;
            r.iHeight = s.h;
            return;
        }
}

void program_line(GFX3D_P_Decode& d, GFX3D_NATIVE_Channel& ch, char** tokens, int n) {
    ch.usAudioPid = 0;
    ch.szAudioFormat[0] = '\0';
    for (int i = 1; i < n; i++) {
        const char* t = tokens[i];
        if (starts(t, "pcr")) {
            ch.usPcrPid = (uint16_t)strtoul(strlen(t) > 4 ? t + 4 : "", nullptr, 16);
        } else if (starts(t, "video=")) {
            ch.usVideoPid = (uint16_t)strtoul(t + 6, nullptr, 16);
        } else if (starts(t, "audio=")) {
            ch.usAudioPid = (uint16_t)strtoul(t + 6, nullptr, 16);
        } else if (starts(t, "audio_type=")) {
            audio_type(ch, t + 11);
        } else if (starts(t, "video_type=")) {
            video_type(ch, t + 11);
        } else if (starts(t, "video_res=")) {
            video_res(d.DecodeRect, t + 10);
        }
    }
}

// One line of at most 255 characters; the rest of a longer line is dropped, not read as a line.
bool read_line(FILE* f, char (&line)[256]) {
    if (fgets(line, sizeof line, f) == nullptr) return false;
    if (strchr(line, '\n') == nullptr && !feof(f)) {
        int c;
        while ((c = fgetc(f)) != EOF && c != '\n') {
        }
    }
    return true;
}
}  // namespace

int GFX3D_P_Decode_ParseProgramList(GFX3D_Display hDisplay, GFX3D_Image hImage, const char* pchFilename) {
    if (hDisplay == nullptr || hImage == nullptr || hImage->pDecode == nullptr || pchFilename == nullptr) return 0;
    FILE* f = plat_fopen(pchFilename, "r");
    if (f == nullptr) return 0;
    GFX3D_P_Decode& d = *hImage->pDecode;
    int programs = 0;
    char line[256];
    while (read_line(f, line)) {
        if (char* hash = strchr(line, '#')) *hash = '\0';
        char* tokens[kMaxTokens];
        const int n = tokens_of(line, tokens);
        if (n == 0) continue;
        if (strcasecmp(tokens[0], "PROGRAM") == 0) {
            if (programs < GFX3D_MAX_CHANNELS) program_line(d, d.aChannelInfo[programs++], tokens, n);
        } else if (strcasecmp(tokens[0], "FILE") == 0 && n >= 3) {
            snprintf(d.szStreamFilename, sizeof d.szStreamFilename, "%s", tokens[2]);
        }
    }
    fclose(f);
    d.iChannelCount = programs;
    return programs;
}
