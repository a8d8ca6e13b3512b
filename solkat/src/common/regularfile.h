#pragma once
// Opening a file the user named for reading, without ever waiting: a named
// pipe with no writer would hold a blocking open() for ever.
#include <string>

struct stat;

namespace solkat {

// A read-only descriptor on the regular file at `path` (or a link to one),
// close-on-exec; -1 when it cannot be opened or is no regular file (a pipe,
// device, socket or folder), with `why` saying which. `status`, unless
// null, gets the descriptor's status, as fstat gave it at the open.
int openRegularFile(const std::string& path, std::string& why, struct stat* status = nullptr);

}
