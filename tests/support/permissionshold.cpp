#include "support/permissionshold.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>

namespace {

constexpr unsigned kBypass = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// No libcap on the machine: the raw calls, which act on this thread only.
bool setEffective(bool withBypass)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    if (withBypass)
        data[0].effective |= data[0].permitted & kBypass;
    else
        data[0].effective &= ~kBypass;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Makes a file of mode 000 and tries to open it for reading.
bool unreadableFileRefused()
{
    std::string path = "/tmp/kavlor-permissions-XXXXXX";
    const int made = ::mkstemp(path.data());
    if (made < 0)
        return false;
    ::close(made);
    ::chmod(path.c_str(), 0);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool refused = fd < 0 && errno == EACCES;
    if (fd >= 0)
        ::close(fd);
    ::unlink(path.c_str());
    return refused;
}

}  // namespace

PermissionsHold::PermissionsHold()
{
    dropped_ = ::geteuid() == 0 && setEffective(false);
    holding_ = unreadableFileRefused();
}

PermissionsHold::~PermissionsHold()
{
    if (dropped_)
        setEffective(true);
}
