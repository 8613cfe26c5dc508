#pragma once
// Files are written beside their target and renamed over it when complete, so a reader never sees
// half a file and a failed run leaves the earlier file as it was. Every failed step throws a
// FileError whose message, in Spanish, names the file and the reason, ready to be shown to the
// clerk.
//
// A ReplacingFile belongs to one thread at a time; distinct objects may be used on distinct threads.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace files {

// A failed file operation; what() is the Spanish text for the clerk.
class FileError : public std::runtime_error {
  public:
    FileError(const std::string& message, int error) : std::runtime_error(message), error_{error} {}
    int error() const { return error_; }  // the system's error number, 0 when there is none

  private:
    int error_;
};

// The reason of a system error number in Spanish ("permiso denegado", "el disco está lleno").
std::string reasonOf(int error);

// "No se pudo crear el archivo X: reason", and the like, for the caller's own operations.
FileError createError(const std::filesystem::path& path, int error);
FileError writeError(const std::filesystem::path& path, int error);

// Removes a file; a file that is not there is no error.
void removeFile(const std::filesystem::path& path);

class ReplacingFile {
  public:
    // Creates an empty temporary file in the target's folder. Throws FileError ("No se pudo crear
    // el archivo …") when the folder does not exist or cannot be written; the target is untouched.
    explicit ReplacingFile(std::filesystem::path target);
    ReplacingFile(ReplacingFile&& other) noexcept;
    ReplacingFile& operator=(ReplacingFile&&) = delete;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Without commit() the temporary file is removed and the target stays as it was.
    ~ReplacingFile();

    // Appends bytes (buffered). Throws FileError ("No se pudo escribir el archivo …").
    void write(std::string_view bytes);

    // Flushes, syncs and closes the temporary file, then renames it over the target.
    // Throws FileError; on failure the temporary file is removed and the target is untouched.
    void commit();

    const std::filesystem::path& target() const { return target_; }
    // The temporary file's name, for libraries that write a file by name: they may overwrite it
    // freely before commit().
    const std::filesystem::path& temporary() const { return temporary_; }

  private:
    void flush();
    void discard() noexcept;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace files
