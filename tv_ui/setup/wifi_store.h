// The files of the client link, inside the link layer (callers hold wifi_link_mutex).
#pragma once

constexpr const char* kClientConfig = "/mnt/vod_tolm/wpa_supplicant.conf";

// The template with its placeholders replaced by the name and the password as typed, written
// whole (mode 0600). false when the template is missing or the file cannot be written.
[[nodiscard]] bool wifi_write_client_config(const char* essid, const char* passwd);
// "#" and the security mode over the first two bytes of the client configuration.
[[nodiscard]] bool wifi_mark_client_config(char mode);
// Stores passwd for essid in "/mnt/vod_tolm/netpasswd" (its entry replaced, else appended),
// written whole (mode 0600).
[[nodiscard]] bool wifi_store_password(const char* essid, const char* passwd);
