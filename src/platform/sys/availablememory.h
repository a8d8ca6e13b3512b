#pragma once
// How much memory the program can still take without the system reclaiming
// it from others or ending a process: the kernel's estimate of available
// memory (MemAvailable), or the physical memory when that cannot be read.
#include <cstdint>

uint64_t availableMemoryBytes();
