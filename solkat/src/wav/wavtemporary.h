#pragma once
// The hidden file a WAV output is written to before it bears its final name:
// ".<name>.<tag>.part" beside the final name (same folder, so the commit is
// one rename), where <tag> is six random letters and digits. The name is cut
// and marked with a hash of the final name when the whole would pass the
// folder's limit on a name's length, so any name the folder takes gets a
// temporary. Everything is done relative to the folder's descriptor: only
// the folder's path must fit the system's path limit, never the temporary's.
//
// The writer holds an open-file-description lock on its temporary from its
// creation until after the rename or removal. The lock, not a process number,
// tells a live temporary from a leftover: other processes see it on the same
// kernel whatever their PID namespace, and other machines see it through the
// lock manager of a network file system. A create first removes leftovers
// of the same output only: files of exactly this output's pattern that are
// regular files of our user with one link, start with a WAV header (RIFF or
// RF64 ... WAVE) and whose lock it can take at once. Every other file stays.
#include <string>

namespace solkat {

typedef struct solkat_wavtmp_s* solkat_wavtmp;

// path : final output file. Opens its folder, removes that output's
// leftovers and makes a new, locked, empty temporary (mode 0666 less the
// umask). NULL with `err` set to the errno that says why (ENAMETOOLONG for
// a path or name the system cannot hold, EISDIR for a path naming no file).
solkat_wavtmp solkat_wavtmp_create(const std::string& path, int& err);
// Read-write descriptor on the temporary, owned by q; -1 once closed.
int solkat_wavtmp_fd(solkat_wavtmp q);
// Closes the descriptor (a network file system reports late write errors
// here; the lock stays held); 0 or the errno.
int solkat_wavtmp_close(solkat_wavtmp q);
// Renames the temporary over the final name, the lock still held; 0 or the
// errno.
int solkat_wavtmp_rename(solkat_wavtmp q);
// Removes the temporary unless renamed (only while the name is still the
// file q made), then releases the lock and frees q; q may be NULL.
void solkat_wavtmp_destroy(solkat_wavtmp q);

}
