// The fuzz run over a JSON call's reply path, and its seed.
#include "tools/cloud_reply_fuzz.h"

#include <cstring>
#include <json-c/json.h>

#include "net/cloud/cloud_reply.h"

namespace {
// Runs to the terminator, so a member left without one is read past its end, where a memory
// checker can see it.
size_t touch(const char* text) { return strlen(text); }

// Reads every member of every record kind from one document, as the callers do.
size_t read_all(const char* text) {
    size_t seen = 0;
    // Each kind gets a fresh document and a zeroed record of its own, so nothing left by one
    // reader can hide what the next does. The strings are read before json_object_put releases the
    // document.
    auto each = [&](auto fill, auto record, auto strings) {
        json_object* doc = cloud_reply_parse(text);
        fill(doc, &record);
        strings(record);
        json_object_put(doc);
    };
    each(cloud_reply_login, CLOUDRET_LOGIN{}, [&](const CLOUDRET_LOGIN& r) {
        seen += touch(r.Devicecod) + touch(r.Message) + (size_t)(r.MessageState & 1);
    });
    each(cloud_reply_sw_version, CLOUDRET_SWVERSION{}, [&](const CLOUDRET_SWVERSION& r) {
        seen += touch(r.SFName) + touch(r.MaxVersion) + touch(r.SFVersionNuber) + touch(r.Message) + (size_t)(r.SFFNo & 1);
    });
    each(cloud_reply_sw_update, CLOUDRET_SWUPDATE{}, [&](const CLOUDRET_SWUPDATE& r) {
        seen += touch(r.SFFURLName) + touch(r.SFFileSize) + touch(r.Message) + (size_t)(r.SFFNo & 1);
    });
    each(cloud_reply_song_version, CLOUDRET_SONGVERSION{}, [&](const CLOUDRET_SONGVERSION& r) {
        seen += touch(r.Url) + touch(r.Lngths) + touch(r.Message) + (size_t)(r.Vision & 1);
    });
    each(cloud_reply_informations, CLOUDRET_INFORMATIONS{}, [&](const CLOUDRET_INFORMATIONS& r) {
        seen += touch(r.Url) + touch(r.fRarLength) + touch(r.fSchemeName) + touch(r.fSchemeNo) + touch(r.fVersion) +
                touch(r.Message);
    });
    each(cloud_reply_song_infolist, CLOUDRET_SONGINFOLIST{}, [&](const CLOUDRET_SONGINFOLIST& r) {
        seen += touch(r.Url) + touch(r.Filesize) + touch(r.Key) + touch(r.SongCode) + touch(r.Message);
    });
    each(cloud_reply_feedback, CLOUDRET_FEEDBACK{}, [&](const CLOUDRET_FEEDBACK& r) {
        seen += touch(r.Message) + (size_t)(r.MessageState & 1);
    });
    return seen;
}
}  // namespace

size_t cloud_reply_fuzz_one(const uint8_t* data, size_t size) {
    // Zeroed, so input with no chunks parses as an empty string.
    char buff[CLOUD_REPLY_SIZE] = {};
    for (size_t at = 0; at < size;) {
        // The length byte is cut to what is left: in a 5-byte input starting with 200 the chunk is
        // 4 bytes. at is below size, so the subtraction can't wrap, and at grows by at least 1
        // even for a chunk of 0.
        const size_t len = data[at] < size - at - 1 ? data[at] : size - at - 1;
        // The result is not looked at, so later chunks are still offered whatever it was.
        write_callback((void*)(data + at + 1), 1, len, buff);
        at += 1 + len;
    }
    read_all(buff);
    return strlen(buff);
}

std::string cloud_reply_fuzz_seed() {
    const std::string reply =
        "{\"Devicecod\":\"123456789\",\"Message\":\"\",\"MessageState\":2,\"SFName\":\"kvod\",\"MaxVersion\":"
        "\"ZQ-F47.123\",\"SFVersionNuber\":\"ZQ-F47.123\",\"SFFNo\":3,\"SFFURLName\":\"http://h/u.tar.bz2\","
        "\"SFFileSize\":\"12345\",\"Vision\":7,\"Url\":\"http://h/a.mpg?k=1\",\"Lngths\":\"173\",\"fRarLength\":"
        "\"99\",\"fSchemeName\":\"s\",\"fSchemeNo\":\"1\",\"fVersion\":\"2\",\"Filesize\":\"5000\",\"Key\":\"k\","
        "\"SongCode\":\"12345678\"}";
    std::string seed;
    // Pieces of 100 bytes keep the size within its one length byte, and the cuts take no heed of
    // where a member starts or ends.
    for (size_t at = 0; at < reply.size(); at += 100) {
        const std::string chunk = reply.substr(at, 100);
        seed += (char)chunk.size();
        seed += chunk;
    }
    return seed;
}
