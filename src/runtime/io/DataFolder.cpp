#include "runtime/io/DataFolder.h"

#include <SDL_log.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

struct LockState {
    int fd = -1;
    std::string dir;
};

LockState& Held() {
    static LockState state;
    return state;
}

} // namespace

bool DataFolder::Prepare(const std::string& dir, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            why = "cannot make " + dir + ": " + ec.message();
            return false;
        }
        ::chmod(dir.c_str(), 0700);
        return true;
    }
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        why = dir + " is not a folder";
        return false;
    }
    // Saves and logs are the player's alone; a folder others can list or write is closed up (said
    // when others could write in it: a folder made with the usual 0755 is closed without a word).
    if ((info.st_mode & 077) != 0 && info.st_uid == ::geteuid()) {
        if (::chmod(dir.c_str(), info.st_mode & 0700) == 0 && (info.st_mode & 022) != 0) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "data folder: %s was open to other users (%03o); now 0700",
                        dir.c_str(), static_cast<unsigned>(info.st_mode & 0777));
        }
    }
    return true;
}

bool DataFolder::Lock(const std::string& dir, std::string& why) {
    LockState& held = Held();
    if (held.fd >= 0 && held.dir == dir) {
        return true;
    }
    Release();
    // The folder itself carries the lock, so a second game creates nothing to find out.
    // A folder that cannot be opened holds nothing to protect: the store says so when it opens.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            why = "another game is running on the data folder " + dir;
            return false;
        }
        return true;
    }
    held.fd = fd;
    held.dir = dir;
    return true;
}

void DataFolder::Release() {
    LockState& held = Held();
    if (held.fd >= 0) {
        ::close(held.fd);
    }
    held = LockState{};
}

int DataFolder::OpenOwned(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    if ((info.st_mode & 077) != 0) {
        ::fchmod(fd, info.st_mode & 0700);
    }
    return fd;
}

} // namespace rt
