// Request texts of the cloud service built from outside text (the feedback form's fields): each
// value is converted from GBK to UTF-8 and then escaped, so that the signature the client adds
// covers the bytes sent. Only bytes that would break the query are escaped, as "%XX": controls
// (below 0x20 and 0x7F), space and "#%&+=?| ; every other byte, UTF-8 text included, goes as
// it is. The text never grows past 1023 bytes: a part that does not fit is left off whole.
// The GBK/UTF-8 conversion must be open (InitUCS2Conversion).
#pragma once
#include <cstddef>

#include "net/cloud/vexo_http_cloud_socket.h"

struct cloud_query_stru {
    char text[CLOUD_URL_SIZE];  // NUL-terminated
    size_t length;
    bool has_query;  // the next field is joined with '&', else with '?'
};

// Starts the text with base and path ("http://host/Svc.svc/Call"): 0, or -1 when it does not fit.
int cloud_query_begin(cloud_query_stru* q, const char* base_path);
// Appends "?name=value" or "&name=value": 0, or -1 when it does not fit (the text is unchanged).
int cloud_query_add(cloud_query_stru* q, const char* name, const char* gbk_value);
// Appends two aligned lists, "&first=" with "a|" for the first value of every row, then
// "&second=" with the rows' second values, taking rows in order while both still fit. The rows
// taken, or -1 when not even the two names fit (the text is unchanged).
int cloud_query_add_rows(cloud_query_stru* q, const char* first, const char* const* first_values,
                         const char* second, const char* const* second_values, int rows);
// Escapes one UTF-8 value into out (size n): its length, or -1 when it does not fit.
int cloud_query_escape(const char* utf8, char* out, size_t n);
