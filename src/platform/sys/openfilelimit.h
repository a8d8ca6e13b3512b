#pragma once
// The process's limit on open files. A chain can list 990 recordings, and a
// desktop session's usual soft limit of 1,024 leaves little room beside
// them; the hard limit is what the system allows this process to take.
#include <cstdint>

// Raises the soft limit to the hard one; returns the soft limit in force
// afterwards (the old one when it cannot be raised).
uint64_t raiseOpenFileLimit();
