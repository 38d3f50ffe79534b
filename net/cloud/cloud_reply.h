// The reply half of a JSON call: the collected text parsed and read into each kind of result
// record. The calls use them after their request; the fuzz target runs them on its own.
#pragma once
#include "net/cloud/vexo_http_cloud_socket.h"

// The parsed document of a reply text; null when the text is empty or not JSON.
json_object* cloud_reply_parse(const char* text);

void cloud_reply_login(json_object* jobj, CLOUDRET_LOGIN* out);
void cloud_reply_sw_version(json_object* jobj, CLOUDRET_SWVERSION* out);
void cloud_reply_sw_update(json_object* jobj, CLOUDRET_SWUPDATE* out);
void cloud_reply_song_version(json_object* jobj, CLOUDRET_SONGVERSION* out);
void cloud_reply_informations(json_object* jobj, CLOUDRET_INFORMATIONS* out);
void cloud_reply_song_infolist(json_object* jobj, CLOUDRET_SONGINFOLIST* out);
void cloud_reply_feedback(json_object* jobj, CLOUDRET_FEEDBACK* out);
