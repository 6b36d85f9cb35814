/*
 * Deletes and copies files through the std::filesystem calls that report by error_code, and turns
 * a failure into an HRESULT with a sentence naming the item. Names become file name bytes in
 * PathOf before the disk is touched. Both entry points work through their list in order and return
 * at the first failure, and what was done before it is not undone. Links are handled as links
 * throughout, except for the paste destination and the test for a folder being copied into itself,
 * which follow them.
 */
#include "platform/shell/ShellContextMenuFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/rtl/Unicode.h"

namespace {

namespace fs = std::filesystem;

fs::path PathOf(const String& path) { return fs::path(StringToFileName(path)); }

// Looks at the entry itself, so a link whose target is gone still exists. A path that cannot be
// examined counts as absent.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// Codes without a match here become E_FAIL; the system's own wording still reaches the person
// through the message.
HRESULT CodeOf(const std::error_code& error) {
  if (error == std::errc::no_such_file_or_directory) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
    return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
  if (error == std::errc::file_exists) return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
  return E_FAIL;
}

// Gives, for example: Cannot delete "/": not an item of a folder.
TFileWorkResult Failure(HRESULT code, const char16_t* doing, const String& name, const String& reason) {
  return {code, String(doing) + u" \"" + name + u"\": " + reason + u"."};
}

TFileWorkResult Failure(const std::error_code& error, const char16_t* doing, const String& name) {
  return Failure(CodeOf(error), doing, name, Utf8ToString(error.message()));
}

// ---- delete ----

TFileWorkResult DeleteItem(const String& name) {
  const fs::path path = PathOf(name);
  // "/" is absolute but has no relative part, so the root is refused here, as is a relative name,
  // which would depend on the current directory.
  if (!path.is_absolute() || !path.has_relative_path())
    return Failure(E_INVALIDARG, u"Cannot delete", name, u"not an item of a folder");
  // remove_all treats a missing path as success, so absence has to be found first.
  if (!Exists(path)) return Failure(std::make_error_code(std::errc::no_such_file_or_directory), u"Cannot delete", name);
  std::error_code error;
  // A link is removed without touching its target. When this fails part way through a folder, the
  // contents already removed stay removed.
  fs::remove_all(path, error);
  if (error) return Failure(error, u"Cannot delete", name);
  return {};
}

// ---- paste ----

// An absolute path whose parts are all names (no "." or ".."), without a trailing "/".
bool IsPlainAbsolute(const fs::path& path) {
  // The last name is empty for "/" and for "/a/b/", and PasteFile needs one to name the copy.
  if (!path.is_absolute() || path.filename().empty()) return false;
  for (const fs::path& part : path.relative_path())
    if (part == "." || part == ".." || part.empty()) return false;
  return true;
}

// leaf when it is free in folder, else "stem - Copy.ext", "stem - Copy (2).ext", ...
fs::path FreeTarget(const fs::path& folder, const fs::path& leaf, bool isFolder) {
  if (!Exists(folder / leaf)) return folder / leaf;
  // A folder's dots are part of its name: "v1.2" becomes "v1.2 - Copy", while the file "a.txt"
  // becomes "a - Copy.txt" and then "a - Copy (2).txt".
  const std::string stem = isFolder ? leaf.string() : leaf.stem().string();
  const std::string extension = isFolder ? std::string() : leaf.extension().string();
  for (int number = 1;; ++number) {
    std::string name = stem + " - Copy";
    if (number > 1) name += " (" + std::to_string(number) + ")";
    const fs::path target = folder / (name + extension);
    if (!Exists(target)) return target;
  }
}

// True when inner is outer or lies inside it, both taken with their links
// resolved; also when that cannot be told, so nothing is copied into itself.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  std::error_code innerError;
  std::error_code outerError;
  const fs::path innerReal = fs::weakly_canonical(inner, innerError);
  const fs::path outerReal = fs::weakly_canonical(outer, outerError);
  if (innerError || outerError) return true;
  // Compares whole path parts, not characters: "/a/b/c" uses up all of "/a/b" and is inside it,
  // while "/a/bc" differs at the last part and is not.
  return std::mismatch(outerReal.begin(), outerReal.end(), innerReal.begin(), innerReal.end()).first == outerReal.end();
}

// A new folder, filled with the source's contents; never merged into one that exists.
std::error_code CopyFolder(const fs::path& source, const fs::path& target) {
  std::error_code error;
  // create_directory answers false without an error when the folder is already there; that becomes
  // file_exists, so that nothing is merged.
  if (!fs::create_directory(target, source, error) && !error) error = std::make_error_code(std::errc::file_exists);
  if (error) return error;
  // Links inside are copied as links, so the copy neither follows them out of the folder nor runs
  // in circles. A failure leaves the part already copied in place.
  fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  return error;
}

std::error_code CopyItem(const fs::path& source, const fs::path& target) {
  std::error_code error;
  // The status of the entry itself, so the link case can be told apart first. Pipes, sockets and
  // devices match none of the cases and are refused without being read.
  const fs::file_status status = fs::symlink_status(source, error);
  if (error) return error;
  if (fs::is_symlink(status)) fs::copy_symlink(source, target, error);
  else if (fs::is_directory(status)) error = CopyFolder(source, target);
  else if (fs::is_regular_file(status)) fs::copy_file(source, target, fs::copy_options::none, error);
  else error = std::make_error_code(std::errc::operation_not_supported);
  return error;
}

TFileWorkResult PasteFile(const String& name, const fs::path& folder) {
  const fs::path source = PathOf(name);
  if (!IsPlainAbsolute(source)) return Failure(E_INVALIDARG, u"Cannot copy", name, u"not a plain absolute path");
  if (!Exists(source)) return Failure(std::make_error_code(std::errc::no_such_file_or_directory), u"Cannot copy", name);
  std::error_code error;
  // A link to a folder does not count as a folder here: it is copied as a link, so it cannot
  // contain the destination.
  const bool isFolder = fs::is_directory(fs::symlink_status(source, error));
  // Must come before the target is made: copying "/a" into "/a/b" would put the copy inside the
  // very tree being read.
  if (isFolder && IsWithin(folder, source))
    return Failure(E_INVALIDARG, u"Cannot copy", name, u"the destination folder is inside it");
  const fs::path target = FreeTarget(folder, source.filename(), isFolder);
  error = CopyItem(source, target);
  if (error) return Failure(error, u"Cannot copy", name);
  return {};
}

}  // namespace

TFileWorkResult DeleteItems(const std::vector<String>& paths) {
  for (const String& path : paths) {
    TFileWorkResult result = DeleteItem(path);
    if (FAILED(result.Code)) return result;
  }
  return {};
}

TFileWorkResult PasteFiles(const std::vector<String>& sources, const String& folder) {
  const fs::path target = PathOf(folder);
  std::error_code error;
  // Follows links, so a link to a folder is accepted as a destination.
  if (!fs::is_directory(target, error))
    return Failure(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), u"Cannot paste into", folder, u"not a folder");
  if (sources.empty()) return Failure(E_FAIL, u"Cannot paste into", folder, u"no files are on the clipboard");
  for (const String& source : sources) {
    TFileWorkResult result = PasteFile(source, target);
    if (FAILED(result.Code)) return result;
  }
  return {};
}
