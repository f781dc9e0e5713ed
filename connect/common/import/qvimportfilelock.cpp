/*
 * Tells whether a file is locked by trying to open it and then reading its inode flags.
 */
#include "qvimportfilelock.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool QVImportFileLocked(XFileSpec const& spec)
{
    if (spec.FileName() == nullptr)
        return false;
    struct stat st;
    // lstat does not follow links, so a dangling link counts as existing and then as locked,
    // because open fails.
    if (lstat(spec.Path(), &st) != 0)
        return false;
    // Non-blocking, so that a named pipe cannot hold the import.
    int fd = open(spec.Path(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    int flags = 0;
    // A file system that cannot report the flags makes ioctl fail, and the file counts as not
    // locked.
    bool locked = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0;
    close(fd);
    return locked;
}
