#pragma once
// How the game opens the files of its data, cache, screenshot and assets folders. Any of them
// may have been replaced by something else: a folder, a FIFO, a device such as /dev/zero, a
// link planted to make the game write somewhere else. So
//   - every file is opened without blocking (a FIFO or a device never stalls the start-up),
//   - only a regular file is read, and never more than a given number of bytes,
//   - a file is written as a new temporary file beside it (O_EXCL | O_NOFOLLOW) that is renamed
//     over the old name when complete, or, where it is appended to, opened with O_NOFOLLOW;
// anything else is refused with a message saying what stands there.
//
// Reading follows links (a player may keep settings.json elsewhere and link it); writing never
// does. No dependency beyond POSIX: the engine reads its assets through it too.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace dravio {

enum class FileRead {
    Ok,       // `bytes` holds the whole file
    Missing,  // nothing of that name: not a fault for most callers
    Refused,  // not a regular file, too large, unreadable: `error` says which
};

// Reads the regular file `file` whole into `bytes`, at most `maxBytes`.
FileRead readFileLimited(const std::filesystem::path& file, size_t maxBytes, std::string& bytes, std::string& error);

// What stands at `path` in words ("a folder", "a FIFO", "a link", ...), for messages; empty for
// a regular file or nothing at all. Links are not followed unless `followLinks`.
std::string nonRegularEntry(const std::filesystem::path& path, bool followLinks = false);

// Writes `bytes` to `file`: a new temporary file in the same folder, written whole, synced when
// `sync`, then renamed over `file` (a link standing at `file` is replaced, never followed).
// On failure nothing of it is left, `file` is as it was, and `error` says why.
bool writeFileReplacing(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                        bool sync = false);

// Opens `file` for appending (and reading), made when missing: never through a link, never
// blocking, and only when it is a regular file. The descriptor, or -1 with `error` set.
int openForAppend(const std::filesystem::path& file, std::string& error);

}  // namespace dravio
