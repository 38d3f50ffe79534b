// Network and cloud services, as the core calls them.
#pragma once

void* Ftp_thread_run(void* arg);
int read_song_txt_version_file(const char* path, void* buf);
int create_song_txt_version_file(const char* path, void* data);
void in_single_inpad_service(int port);
int create_thread_wechat(void);
void palm(void);
void zav_main_thread_communicate(void);
