/*
 * Reads, writes and classifies files through plain POSIX calls. Where a file is opened by its own
 * name, the open descriptor is then checked with fstat, so what was checked is what gets used even
 * if the name is given to something else meanwhile. Failures are put into words from errno, so the
 * message has to be built before any clean-up call that could change it. Whole-file writes go to a
 * temporary name first and end in a rename.
 */
#include "engine/files/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/files/persist.hpp"

namespace dravio {

namespace fs = std::filesystem;

namespace {

// The link case can only come from lstat: stat and an opened descriptor describe the target.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    return "not a regular file";
}

std::string failed(const char* what, const fs::path& file) {
    return std::string(what) + " " + file.string() + ": " + std::strerror(errno);
}

}  // namespace

FileRead readFileLimited(const fs::path& file, size_t maxBytes, std::string& bytes, std::string& error) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO for reading returns at once instead of waiting for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Other failures, such as missing rights, are Refused. A link whose target is gone also
        // ends here, since open follows it.
        if (errno == ENOENT) return FileRead::Missing;
        error = failed("cannot open", file);
        return FileRead::Refused;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = failed("cannot read", file);
        ::close(fd);
        return FileRead::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        error = file.string() + " is " + kindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return FileRead::Refused;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = file.string() + " is too large (" + std::to_string(st.st_size) + " bytes, at most " +
                std::to_string(maxBytes) + " are read)";
        ::close(fd);
        return FileRead::Refused;
    }
    // The size may change under us: read at most one byte past the limit to tell.
    bytes.resize(std::min<size_t>(static_cast<size_t>(st.st_size), maxBytes) + 1);
    // The buffer has one byte more than the reported size, so a file that did not change is read
    // without growing it, and the spare room lets the next read return 0 as proof of the end.
    size_t have = 0;
    for (;;) {
        // A full buffer means that more came than the size promised. It doubles, to 4096 at least
        // and to maxBytes + 1 at most: with a reported size of 0 and a limit of 10000 it goes 1,
        // 4096, 8192, 10001. Filling the last one proves the file too large.
        if (have == bytes.size()) {
            if (have > maxBytes) break;
            bytes.resize(std::min(maxBytes + 1, std::max<size_t>(have * 2, 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = failed("cannot read", file);
            ::close(fd);
            bytes.clear();
            return FileRead::Refused;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    if (have > maxBytes) {
        error = file.string() + " is too large (more than " + std::to_string(maxBytes) + " bytes)";
        bytes.clear();
        return FileRead::Refused;
    }
    bytes.resize(have);
    return FileRead::Ok;
}

std::string nonRegularEntry(const fs::path& path, bool followLinks) {
    struct stat st {};
    const int rc = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    // A failed look-up other than "not there" returns its error text in place of a kind, so a
    // caller sees it as a non-empty result too.
    if (rc != 0) return errno == ENOENT ? std::string() : failed("cannot look at", path);
    if (S_ISREG(st.st_mode)) return {};
    return kindOf(st.st_mode);
}

bool writeFileReplacing(const fs::path& file, std::string_view bytes, std::string& error, bool sync) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // The temporary file sits in the target's folder because rename cannot cross file systems. The
    // process id and the counter keep concurrent writers apart: "save.json" in process 4321 first
    // becomes "./.save.json.4321-0.part".
    const fs::path temp = folder / ("." + file.filename().string() + "." + std::to_string(::getpid()) + "-" +
                                    std::to_string(counter++) + ".part");
    // A new file of our own: never an existing one, never through a link.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = failed("cannot make", temp);
        return false;
    }
    auto give_up = [&](const char* what) {
        // Built first, as close and unlink may overwrite errno.
        error = failed(what, temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return give_up("cannot write");
        }
        // write may take fewer bytes than asked; the loop goes on from there.
        done += static_cast<size_t>(n);
    }
    // Synced before the rename, so that the final name does not point at data still waiting to
    // reach the disk.
    if (sync && ::fsync(fd) != 0) return give_up("cannot write");
    // close can report a late write error. give_up is not used here because it would close the
    // descriptor a second time.
    if (::close(fd) != 0) {
        error = failed("cannot write", temp);
        ::unlink(temp.c_str());
        return false;
    }
    // rename replaces the entry itself: a link standing under the name is replaced, not followed.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = "cannot rename " + temp.string() + " to " + file.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    web::persistSoon();
    return true;
}

int openForAppend(const fs::path& file, std::string& error) {
    const int fd =
        ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        if (errno == ELOOP)
            error = "cannot write " + file.string() + ": it is a link, and the game never writes through one";
        else
            error = failed("cannot write", file);
        return -1;
    }
    struct stat st {};
    // The open succeeds on some things that are not files, such as a device, so the type is tested
    // on the descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "cannot write " + file.string() + ": it is " + kindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor and has to close it.
    return fd;
}

}  // namespace dravio
