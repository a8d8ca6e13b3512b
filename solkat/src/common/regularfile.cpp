#include "common/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace solkat {

int openRegularFile(const std::string& path, std::string& why, struct stat* status)
{
    // Non-blocking, then the type checked on the descriptor itself: no gap
    // between the check and the open in which the name could change.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return -1;
    }
    // Of the flags opened with, O_NONBLOCK is the only one F_SETFL changes.
    (void)::fcntl(fd, F_SETFL, 0);
    if (status)
        *status = st;
    return fd;
}

}
