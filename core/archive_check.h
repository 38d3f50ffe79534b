// Checks a downloaded tar archive before anything of it is unpacked: its member list (tar's
// verbose listing) must hold no device, no absolute name and no ".." in a name or a link's
// target, so that unpacking stays inside the directory it is given. A leading "./" is fine.
#pragma once
#include <string>
#include <vector>

// One line of "tar -tv" output: true when the member it lists may be unpacked. name (when given)
// gets the member's name for a file or link ("./" dropped), empty for a directory.
bool archive_listing_line_safe(const char* line, std::string* name = nullptr);
// Lists the bzip2-compressed archive at the machine path package (names as stored, a leading
// "/" kept) through the command server into the machine path list_path (removed afterwards) and
// checks every member. True only when the listing succeeded, held at least one member and every
// member passed. names (when given) gets the names of its files and links.
bool archive_members_safe(const char* package, const char* list_path, std::vector<std::string>* names = nullptr);
