// Checks a downloaded tar archive before anything of it is unpacked: its member list (tar's
// verbose listing) must hold no device, no absolute name and no ".." in a name or a link's
// target, so that unpacking stays inside the directory it is given. A leading "./" is fine.
#pragma once

// One line of "tar -tv" output: true when the member it lists may be unpacked.
bool archive_listing_line_safe(const char* line);
// Lists the bzip2-compressed archive at the machine path package (names as stored, a leading
// "/" kept) through the command server into the machine path list_path (removed afterwards) and
// checks every member. True only when the listing succeeded, held at least one member and every
// member passed.
bool archive_members_safe(const char* package, const char* list_path);
