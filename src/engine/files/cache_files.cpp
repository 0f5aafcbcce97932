/*
 * Makes a folder, tests and writes single files in it by name, and deletes the files a caller does
 * not want to keep. A name given by a caller must pass isPlainFileName before it is joined to the
 * folder; writing is then left to writeFileReplacing. The type checks use symlink_status, which
 * describes a link itself and not its target. Nothing is remembered between calls.
 */
#include "engine/files/cache_files.hpp"

#include "engine/files/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace dravio {

namespace fs = std::filesystem;

bool isPlainFileName(std::string_view name, std::string* why) {
    auto fail = [why](const char* w) {
        if (why) *why = w;
        return false;
    };
    if (name.empty()) return fail("the name is empty");
    if (name.size() > 255) return fail("the name is longer than 255 bytes");
    // Two dots are refused anywhere in the name, so "a..b" fails as well, while ".hidden" and
    // "a.b" pass.
    if (name == "." || name.find("..") != std::string_view::npos) return fail("the name holds \"..\" or is \".\"");
    // Unsigned, because with a signed char the bytes of UTF-8 letters would be negative and count
    // as below 0x20.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return fail("the name holds a folder separator");
        if (c < 0x20 || c == 0x7f) return fail("the name holds a NUL or control character");
    }
    return true;
}

bool prepareCacheFolder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    auto st = fs::symlink_status(folder, ec);
    if (st.type() == fs::file_type::not_found) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot make " + folder.string() + ": " + ec.message();
            return false;
        }
        // The status from before the folder was made still says not_found, so it is asked again
        // for the check below.
        st = fs::symlink_status(folder, ec);
    }
    if (st.type() != fs::file_type::directory) {
        error = folder.string() + " is not a folder (a link or a file stands there)";
        return false;
    }
    return true;
}

bool isRegularFileIn(const fs::path& folder, const std::string& name) {
    if (!isPlainFileName(name)) return false;
    std::error_code ec;
    // A missing file or a failed look-up gives another type than regular, hence false; the error
    // code is dropped.
    return fs::symlink_status(folder / name, ec).type() == fs::file_type::regular;
}

bool writeFileInto(const fs::path& folder, const std::string& name, std::string_view bytes, std::string& error) {
    if (std::string why; !isPlainFileName(name, &why)) {
        error = "'" + name + "': " + why;
        return false;
    }
    return writeFileReplacing(folder / name, bytes, error);
}

bool removeUnlisted(const fs::path& folder, const std::function<bool(const std::string&)>& keep,
                    const std::function<void(const std::string&)>& onDelete, std::string& error) {
    std::error_code ec;
    if (fs::symlink_status(folder, ec).type() != fs::file_type::directory) {
        error = folder.string() + " is not a folder";
        return false;
    }
    fs::directory_iterator it(folder, ec), end;
    if (ec) {
        error = "cannot list " + folder.string() + ": " + ec.message();
        return false;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            error = "cannot list " + folder.string() + ": " + ec.message();
            return false;
        }
        const fs::path p = it->path();
        std::error_code sec;
        if (fs::symlink_status(p, sec).type() != fs::file_type::regular) continue;
        const std::string name = p.filename().string();
        if (keep(name)) continue;
        // The name is reported before the deletion is tried, so it is heard even when unlink then
        // fails.
        if (onDelete) onDelete(name);
        // unlink removes the directory entry; it never follows a link.
        if (::unlink(p.c_str()) != 0) {
            error = "cannot delete " + p.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    // A failed increment turns the iterator into the end one, which stops the loop; the error is
    // picked up here.
    if (ec) {
        error = "cannot list " + folder.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace dravio
