// Access to the process's own memory that reports an inaccessible address
// instead of faulting: PEEK, POKE and SYS reach raw addresses through it.
#pragma once
#include <cstddef>
#include <cstdint>

// Copies n bytes from addr to buf; false when some byte is not readable.
bool mem_read(uint64_t addr, void *buf, size_t n);
// Copies n bytes from buf to addr; false when some byte is not writable.
// A range that becomes unwritable part way may have had its first bytes
// written.
bool mem_write(uint64_t addr, const void *buf, size_t n);
// True when addr lies in a mapping of the process that may be executed.
bool mem_executable(uint64_t addr);
