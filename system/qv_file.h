// The file group of the C interface.
#pragma once

// 1 when the host can stat the path, else 0.
int qv_file_exists(const char *path);
// 1 when the path exists and is a directory, else 0.
int qv_is_directory(const char *path);
// 1 when the path exists and is a regular file, else 0.
int qv_is_file(const char *path);
// The size in bytes (low 32 bits), or -1 when the path cannot be stat'ed;
// err is left alone.
int qv_file_size(const char *path);
// Unpacks a ZIP archive into the working directory, listing the entries
// when verbose.  0 on success, -1 with err set on failure.
int qv_unzip(const char *path, int verbose);
