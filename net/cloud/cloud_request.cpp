// Signed requests of the cloud service and their JSON replies.
#include <cstring>
#include <json-c/json.h>
#include <openssl/evp.h>

#include "core/vexo_main.h"
#include "net/cloud/cloud_reply.h"
#include "net/cloud/cloud_transfer.h"
#include "net/cloud/ftp_thread.h"
#include "platform/host/plat_clock.h"

namespace {
// "&Signature=" and 32 hex digits.
constexpr size_t kSignatureSize = 43;

// The whole call: connection and reply within their limits.
int request_progress(void* p, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t) {
    // A stop of the download thread ends its request too, and so does the machine's stop: a
    // page's call (the touch setup's feedback) holds the main thread, whose next wait takes it.
    if (ftp_thread_quitting() || vexo_shutdown_requested()) return 1;
    // libcurl aborts the transfer when this callback returns anything but 0.
    return cloud_transfer::expired(static_cast<myprogress*>(p), dlnow, plat_clock_ms()) ? 1 : 0;
}

// url, or url signed with the digest of its query, into out (CLOUD_URL_SIZE + kSignatureSize).
void sign(const char* url, char* out, size_t n) {
    const char* query = strchr(url, '?');
    // Without a query there is nothing to digest, and the address goes out unsigned.
    if (query == nullptr) {
        snprintf(out, n, "%s", url);
        return;
    }
    query++;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int md_len = 0;
    char hex[33];
    // MD5 gives 16 bytes, the count convert_hex reads; its 32 digits and terminator fill hex
    // exactly.
    EVP_Digest(query, strlen(query), md, &md_len, EVP_md5(), nullptr);
    convert_hex(md, hex);
    // The longest address accepted, CLOUD_URL_SIZE - 1 bytes, plus 43 for the signature and one
    // for the terminator just fills the caller's buffer.
    snprintf(out, n, "%s&Signature=%s", url, hex);
}
}  // namespace

// Takes exactly 16 bytes and writes 33, terminator included. The high half of a byte comes first:
// 0x3f becomes "3f".
void convert_hex(const unsigned char* md, char* mdstr) {
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 16; i++) {
        mdstr[2 * i] = digits[md[i] >> 4];
        mdstr[2 * i + 1] = digits[md[i] & 0x0F];
    }
    mdstr[32] = '\0';
}

// Never returns a null pointer: a missing, null or empty member, or a null document, gives the
// text "null". Any other result belongs to the document and is valid only as long as it is.
const char* json_getstring(json_object* jobj, const char* name) {
    json_object* member = nullptr;
    if (!json_object_object_get_ex(jobj, name, &member)) return "null";
    const char* text = json_object_get_string(member);
    return text == nullptr || text[0] == '\0' ? "null" : text;
}

// A missing member or a null document gives -1, which keeps it apart from a stored 0.
int32_t json_getint(json_object* jobj, const char* name) {
    json_object* member = nullptr;
    if (!json_object_object_get_ex(jobj, name, &member)) return -1;
    return json_object_get_int(member);
}

// libcurl may hand over a reply in several chunks; the end of the text held so far is the place
// for the next one.
size_t write_callback(void* ptr, size_t size, size_t nmemb, void* buff) {
    const size_t len = size * nmemb;
    char* text = static_cast<char*>(buff);
    const size_t held = strnlen(text, CLOUD_REPLY_SIZE - 1);
    // The buffer was zeroed: an appended chunk stays NUL-terminated.
    if (held + len < CLOUD_REPLY_SIZE) memcpy(text + held, ptr, len);
    // The full length is reported even for a chunk left out, since a smaller number would make
    // libcurl end the transfer with a write error.
    return len;
}

int curl_http_request(const char* url, const char* fields, char* buff) {
    // Cleared before any return, so a caller that parses the buffer after a failure finds an empty
    // text and not an old reply.
    memset(buff, 0, CLOUD_REPLY_SIZE);
    const size_t length = strnlen(url, CLOUD_URL_SIZE);
    // strnlen stops at the limit, so a longer address shows up as exactly CLOUD_URL_SIZE.
    if (length >= CLOUD_URL_SIZE) {
        fprintf(stderr, "curl_http_request: a request of %zu bytes or more is not sent\n", length);
        return CURLE_URL_MALFORMAT;
    }
    char signed_url[CLOUD_URL_SIZE + kSignatureSize];
    sign(url, signed_url, sizeof signed_url);

    CURL* curl = curl_easy_init();
    if (curl == nullptr) return CURLE_FAILED_INIT;
    myprogress ctx;
    curl_easy_setopt(curl, CURLOPT_URL, signed_url);
    // Fields turn the request into a POST. libcurl keeps only the pointer, so the text must stay
    // valid until the transfer ends.
    if (fields != nullptr) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, fields);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, buff);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_callback);
    cloud_transfer::setup(curl, &ctx, false, request_progress);
    const CURLcode rc = cloud_transfer::perform(curl, &ctx);
    curl_easy_cleanup(curl);
    return rc;
}

// Hands back the raw reply without parsing it. The buffer must hold CLOUD_REPLY_SIZE bytes, as all
// of them are cleared first.
int HTTP_Get_IP(const char* url, char* buff) { return curl_http_request(url, nullptr, buff); }

json_object* cloud_reply_parse(const char* text) { return json_tokener_parse(text); }

// The record's texts point into the document, so the document is kept in jobj and must outlive
// their use. A null document is accepted and leaves "null" texts and a state of -1. The other
// fillers follow the same pattern.
void cloud_reply_login(json_object* jobj, CLOUDRET_LOGIN* out) {
    out->Devicecod = json_getstring(jobj, "Devicecod");
    out->Message = json_getstring(jobj, "Message");
    out->MessageState = json_getint(jobj, "MessageState");
    out->jobj = jobj;
}

void cloud_reply_sw_version(json_object* jobj, CLOUDRET_SWVERSION* out) {
    out->SFName = json_getstring(jobj, "SFName");
    out->MaxVersion = json_getstring(jobj, "MaxVersion");
    out->SFVersionNuber = json_getstring(jobj, "SFVersionNuber");
    out->SFFNo = json_getint(jobj, "SFFNo");
    out->Message = json_getstring(jobj, "Message");
    out->MessageState = json_getint(jobj, "MessageState");
    out->jobj = jobj;
}

void cloud_reply_sw_update(json_object* jobj, CLOUDRET_SWUPDATE* out) {
    out->SFFURLName = json_getstring(jobj, "SFFURLName");
    // The size stays a text, so a missing one reads "null" and not -1.
    out->SFFileSize = json_getstring(jobj, "SFFileSize");
    out->SFFNo = json_getint(jobj, "SFFNo");
    out->Message = json_getstring(jobj, "Message");
    out->MessageState = json_getint(jobj, "MessageState");
    out->jobj = jobj;
}

void cloud_reply_song_version(json_object* jobj, CLOUDRET_SONGVERSION* out) {
    out->Vision = json_getint(jobj, "Vision");
    out->Url = json_getstring(jobj, "Url");
    out->Lngths = json_getstring(jobj, "Lngths");
    out->MessageState = json_getint(jobj, "MessageState");
    out->Message = json_getstring(jobj, "Message");
    out->jobj = jobj;
}

void cloud_reply_informations(json_object* jobj, CLOUDRET_INFORMATIONS* out) {
    out->fRarLength = json_getstring(jobj, "fRarLength");
    out->Url = json_getstring(jobj, "Url");
    out->fSchemeName = json_getstring(jobj, "fSchemeName");
    out->fSchemeNo = json_getstring(jobj, "fSchemeNo");
    out->fVersion = json_getstring(jobj, "fVersion");
    out->MessageState = json_getint(jobj, "MessageState");
    out->Message = json_getstring(jobj, "Message");
    out->jobj = jobj;
}

void cloud_reply_song_infolist(json_object* jobj, CLOUDRET_SONGINFOLIST* out) {
    out->Filesize = json_getstring(jobj, "Filesize");
    out->Url = json_getstring(jobj, "Url");
    out->Key = json_getstring(jobj, "Key");
    out->SongCode = json_getstring(jobj, "SongCode");
    out->MessageState = json_getint(jobj, "MessageState");
    out->Message = json_getstring(jobj, "Message");
    out->jobj = jobj;
}

void cloud_reply_feedback(json_object* jobj, CLOUDRET_FEEDBACK* out) {
    out->MessageState = json_getint(jobj, "MessageState");
    out->Message = json_getstring(jobj, "Message");
    out->jobj = jobj;
}

namespace {
// Every call alike: the request, then its reply parsed whatever the request's result.
template <typename Record>
int json_call(const char* url, const char* fields, Record* out, void (*fill)(json_object*, Record*)) {
    char buff[CLOUD_REPLY_SIZE];
    const int rc = curl_http_request(url, fields, buff);
    // Runs after a failed request too, so the record is filled in either case. json-c copies what
    // it parses, so the record does not depend on this local buffer.
    fill(cloud_reply_parse(buff), out);
    // The transfer's result only; what the service answered is in the record's MessageState.
    return rc;
}
}  // namespace

// The parsed document passes to the caller through out->jobj; nothing here releases it.
int Cloud_Login(const char* url, const char* fields, CLOUDRET_LOGIN* out) {
    return json_call(url, fields, out, cloud_reply_login);
}
int Get_Cloud_SW_Version(const char* url, const char* fields, CLOUDRET_SWVERSION* out) {
    return json_call(url, fields, out, cloud_reply_sw_version);
}
int Cloud_SW_Update(const char* url, const char* fields, CLOUDRET_SWUPDATE* out) {
    return json_call(url, fields, out, cloud_reply_sw_update);
}
int Get_Cloud_SongSheet_Version(const char* url, const char* fields, CLOUDRET_SONGVERSION* out) {
    return json_call(url, fields, out, cloud_reply_song_version);
}
int Get_Cloud_AD_Informations(const char* url, const char* fields, CLOUDRET_INFORMATIONS* out) {
    return json_call(url, fields, out, cloud_reply_informations);
}
int Get_Cloud_Song_Infolist(const char* url, const char* fields, CLOUDRET_SONGINFOLIST* out) {
    return json_call(url, fields, out, cloud_reply_song_infolist);
}
int Upload_Cloud_FeedBack(const char* url, const char* fields, CLOUDRET_FEEDBACK* out) {
    return json_call(url, fields, out, cloud_reply_feedback);
}
int Upload_Cloud_Machineinfo(const char* url, const char* fields, CLOUDRET_MACHINEINFO* out) {
    // The template takes one record type for both arguments, so this builds only while
    // CLOUDRET_MACHINEINFO and CLOUDRET_FEEDBACK are the same type.
    return json_call(url, fields, out, cloud_reply_feedback);
}
