// The message list between the download thread and the main loop, and the main loop's drain.
#include <cstring>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/log/vexo_debug.h"
#include "library/delete_tool.h"
#include "net/cloud/ftp_thread.h"
#include "net/zav_thread_communication.h"
#include "platform/nexus_platform.h"

// Guarded by cloud_pthread_mutex (net/zav_thread_communication.h).
zav_thread_comm_node_stru* main_comm_head;
std::mutex cloud_pthread_mutex;

int thread_comm_list_insert(zav_thread_comm_node_stru** head, zav_thread_comm_node_stru* node) {
    zav_thread_comm_node_stru** link = head;
    while (*link != nullptr) link = &(*link)->next;
    *link = node;
    return 0;
}

zav_thread_comm_node_stru* thread_comm_list_get_node(zav_thread_comm_node_stru* head, unsigned n) {
    zav_thread_comm_node_stru* node = head;
    for (unsigned i = 0; node != nullptr && i < n; i++) node = node->next;
    return node;
}

int thread_comm_list_delete(zav_thread_comm_node_stru** head, unsigned n) {
    zav_thread_comm_node_stru** link = head;
    for (unsigned i = 0; *link != nullptr && i < n; i++) link = &(*link)->next;
    zav_thread_comm_node_stru* node = *link;
    if (node == nullptr) return -1;
    *link = node->next;
    NEXUS_Memory_Free(node);
    return 0;
}

int thread_comm_post(int action, const SONGDATA* song) {
    NEXUS_MemoryAllocationSettings settings;
    NEXUS_Memory_GetDefaultAllocationSettings(&settings);
    void* memory = nullptr;
    if (NEXUS_Memory_Allocate(sizeof(zav_thread_comm_node_stru), &settings, &memory) != NEXUS_SUCCESS ||
        memory == nullptr) {
        DPRINTF(2, "no memory for the message %d", action);
        return -1;
    }
    auto* node = static_cast<zav_thread_comm_node_stru*>(memory);
    node->next = nullptr;
    node->comm_data.action = action;
    node->comm_data.data_ptr = nullptr;
    if (song != nullptr) {
        memcpy(&node->song, song, sizeof node->song);
        node->comm_data.data_ptr = &node->song;
    }
    std::lock_guard<std::mutex> lock(cloud_pthread_mutex);
    return thread_comm_list_insert(&main_comm_head, node);
}

bool thread_comm_pending(void) {
    std::lock_guard<std::mutex> lock(cloud_pthread_mutex);
    return main_comm_head != nullptr;
}

void zav_main_thread_communicate(void) {
    ftp_thread_main_pass();
    // A reload or a filed song would clear or shift the marks of a deletion from the TV song
    // lists while it is open: the messages wait until its closing step has reloaded.
    if (new_delete_flag != 0) return;
    for (;;) {
        zav_thread_comm_node_stru* node;
        {
            std::lock_guard<std::mutex> lock(cloud_pthread_mutex);
            node = thread_comm_list_get_node(main_comm_head, 0);
        }
        if (node == nullptr) return;
        // Only the main loop deletes nodes, so the head stays while it is handled unlocked.
        switch (node->comm_data.action) {
        case THREAD_COMM_CLOUD_SONG_LIST_DOWN_COMPLETE:
            cloud_song_sheet_complete_handling();
            break;
        case THREAD_COMM_CLOUD_NEW_SONG_LIST_DOWN_COMPLETE: {
            CatalogueEdit edit(g_catalogue_lock);
            mark_server_new_song();
            write_pad_cloud_new_song_file_from_mem();
            break;
        }
        case THREAD_COMM_CLOUD_SONG_DOWN_COMPLETE:
            if (node->comm_data.data_ptr != nullptr) cloud_song_complete_handling(&node->song);
            break;
        case THREAD_COMM_CLOUD_RELOAD:
            auto_delete_reload();
            break;
        default:
            break;
        }
        std::lock_guard<std::mutex> lock(cloud_pthread_mutex);
        thread_comm_list_delete(&main_comm_head, 0);
    }
}
