#pragma once
// libsolkat: the program's signal-processing library. Every entry is a plain
// C function that the program binds by name at run time.
#ifdef __cplusplus
extern "C" {
#endif

// Library version, for diagnostics.
__attribute__((visibility("default"))) const char* solkat_version(void);

#ifdef __cplusplus
}
#endif
