#pragma once
// Files in a download cache folder whose names come from outside (a remote list): every name is
// checked to be a plain file name, a file is written to a temporary name and renamed into place
// only when complete, and the clean-up removes only regular files directly in the folder,
// never following a link.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace dravio {

// True when `name` can only name a file directly inside a folder: not empty, at most 255 bytes,
// no separator ('/' or '\'), not "." and no "..", no NUL or other control character.
// `why` says what is wrong otherwise.
bool isPlainFileName(std::string_view name, std::string* why = nullptr);

// A cache folder that is a real folder (made when missing); false when it is a link or cannot
// be made, with `error` set.
bool prepareCacheFolder(const std::filesystem::path& folder, std::string& error);

// Whether `folder`/`name` is a regular file itself (a link of that name is not).
bool isRegularFileIn(const std::filesystem::path& folder, const std::string& name);

// Writes `bytes` to a new temporary file in `folder` (never through a link) and renames it to
// `name` once everything is written; on failure nothing of it is left and `error` says why.
bool writeFileInto(const std::filesystem::path& folder, const std::string& name, std::string_view bytes,
                   std::string& error);

// Removes every regular file directly in `folder` whose name `keep` refuses; links, folders and
// anything else stay. `onDelete` hears each name before it goes. Returns false (with `error`)
// on the first failure, which ends the clean-up.
bool removeUnlisted(const std::filesystem::path& folder, const std::function<bool(const std::string&)>& keep,
                    const std::function<void(const std::string&)>& onDelete, std::string& error);

}  // namespace dravio
