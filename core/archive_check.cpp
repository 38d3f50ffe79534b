#include "core/archive_check.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/log/vexo_debug.h"
#include "core/shell_quote.h"
#include "platform/host/plat_fs.h"

namespace {
// A name is safe when it is relative and none of its parts is "..".
bool name_safe(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Skips n whitespace-separated fields; npos when the line has fewer.
size_t skip_fields(std::string_view line, int n) {
    size_t at = 0;
    for (int i = 0; i < n; i++) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string_view::npos) return at;
        at = line.find(' ', at);
        if (at == std::string_view::npos) return at;
    }
    at = line.find_first_not_of(' ', at);
    return at;
}
}  // namespace

bool archive_listing_line_safe(const char* text, std::string* name) {
    std::string_view line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) return false;
    const char type = line.front();
    // Regular files, directories, links (checked below) and GNU tar's own entries.
    if (strchr("-dlh", type) == nullptr) return false;
    // Mode, owner/group, size, date, time, then the name.
    const size_t at = skip_fields(line, 5);
    if (at == std::string_view::npos) return false;
    std::string_view rest = line.substr(at);
    if (type == 'l' || type == 'h') {
        // A name holding the separator itself is split at its first one: both halves are then
        // checked, which can only refuse more.
        const std::string_view sep = type == 'l' ? " -> " : " link to ";
        const size_t cut = rest.find(sep);
        if (cut == std::string_view::npos) return false;
        if (!name_safe(rest.substr(cut + sep.size()))) return false;
        rest = rest.substr(0, cut);
    }
    if (!name_safe(rest)) return false;
    if (name != nullptr) {
        if (rest.substr(0, 2) == "./") rest.remove_prefix(2);
        *name = type == 'd' ? std::string() : std::string(rest);
    }
    return true;
}

bool archive_members_safe(const char* package, const char* list_path, std::vector<std::string>* names) {
    char quoted_package[600], quoted_list[600], command[1400];
    if (shell_quote(package, quoted_package, sizeof quoted_package) < 0 ||
        shell_quote(list_path, quoted_list, sizeof quoted_list) < 0)
        return false;
    snprintf(command, sizeof command, "tar -tvPjf %s > %s", quoted_package, quoted_list);
    plat_remove(list_path);
    const int status = exec_command(command);
    FILE* fp = plat_fopen(list_path, "r");
    bool safe = status == 0 && fp != nullptr;
    int members = 0;
    if (fp != nullptr) {
        char line[1024];
        while (safe && fgets(line, sizeof line, fp) != nullptr) {
            // A line longer than the buffer cannot be judged whole: refuse it.
            std::string name;
            if (strchr(line, '\n') == nullptr && !feof(fp)) safe = false;
            else if (!archive_listing_line_safe(line, &name)) safe = false;
            else members++;
            if (safe && names != nullptr && !name.empty()) names->push_back(name);
            if (!safe) DPRINTF(1, "archive %s: member refused: %.200s", package, line);
        }
        fclose(fp);
    }
    plat_remove(list_path);
    if (status != 0) DPRINTF(1, "archive %s cannot be listed (%d)", package, status);
    return safe && members > 0;
}
