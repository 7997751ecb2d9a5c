// Files as the tool reads and writes them: inputs only when they are regular files, outputs
// replaced whole or not at all.
#pragma once

#include <cstddef>
#include <cstdio>

// The file opened for reading when it is a regular file. Otherwise null with errno set (EINVAL
// for a FIFO, a device or a directory, which are never read: a FIFO would wait for a writer).
std::FILE* open_regular_file(const char* path);

// Gives the file at path exactly these bytes. A regular file (new or old) is written under a
// temporary name beside it and renamed over it only when every byte is written, so that a full
// disk leaves the old file as it was; a new file gets the mode the process would create it with,
// an old one keeps its mode. A device or FIFO given as the name is written in place. Returns 0,
// or -1 with errno set.
int replace_file(const char* path, const void* bytes, size_t length);
