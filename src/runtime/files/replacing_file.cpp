/*
 * Writes a file's new content to a uniquely named temporary beside the target and swaps it in by a
 * rename. Bytes pass from write() through a buffer and flush() to the descriptor, and commit()
 * finishes the job. An open descriptor means the object can still be written; failures while
 * writing or committing go through discard(), after which further calls throw. The helpers turn
 * system error numbers into the messages thrown.
 */
#include "runtime/files/replacing_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>

namespace files {
namespace {

constexpr std::size_t bufferSize = std::size_t{64} * 1024;
constexpr std::size_t longestName = 255;  // of one name within a folder

// A name for the temporary file that no other writer picks: a random part, and the target's own
// name in front when it leaves room (a long name is never cut, so the random part stands alone).
std::filesystem::path temporaryName(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%d.%u.%08llx.tmp", static_cast<int>(getpid()), counter++,
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
    // The temporary stays in the target's own folder because a rename cannot cross file systems.
    std::string name = target.filename().string();
    std::string candidate = "." + name + suffix;
    if (candidate.size() > longestName) candidate = std::string{"."} + suffix;
    return target.parent_path() / candidate;
}

}  // namespace

std::string reasonOf(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "permiso denegado";
        case ENOENT:
            return "la carpeta no existe";
        case ENOTDIR:
            return "una parte de la ruta no es una carpeta";
        case ENOSPC:
            return "el disco está lleno";
        case EDQUOT:
            return "se superó la cuota del disco";
        case EROFS:
            return "el disco es de solo lectura";
        case EFBIG:
            return "el archivo supera el tamaño permitido";
        case EISDIR:
            return "es una carpeta";
        case ENAMETOOLONG:
            return "el nombre es demasiado largo";
        case EIO:
            return "error de entrada y salida del disco";
        case EBUSY:
        case ETXTBSY:
            return "el archivo está en uso";
        case 0:
            return "error desconocido";
        default:
            return "error del sistema " + std::to_string(error);
    }
}

FileError createError(const std::filesystem::path& path, int error) {
    return FileError{"No se pudo crear el archivo " + path.string() + ": " + reasonOf(error), error};
}

FileError writeError(const std::filesystem::path& path, int error) {
    return FileError{"No se pudo escribir el archivo " + path.string() + ": " + reasonOf(error), error};
}

// errno is copied before the message is built, since building strings may change it.
void removeFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        int error = errno;
        throw FileError{"No se pudo borrar el archivo " + path.string() + ": " + reasonOf(error), error};
    }
}

ReplacingFile::ReplacingFile(std::filesystem::path target) : target_{std::move(target)} {
    // A path that is empty or ends in a slash names no file to replace, and is reported as a
    // folder.
    if (target_.empty() || !target_.has_filename()) throw createError(target_, EISDIR);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryName(target_);
        // O_EXCL makes open fail with EEXIST instead of taking over an existing file. Such a clash
        // draws a new name, up to 22 tries in all; any other error ends the loop at once.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 20)) throw createError(target_, errno);
    }
    buffer_.reserve(bufferSize);
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : target_{std::move(other.target_)},
      temporary_{std::move(other.temporary_)},
      fd_{other.fd_},
      buffer_{std::move(other.buffer_)} {
    // The source gives up both the descriptor and the name, so its destructor neither closes the
    // file nor deletes the temporary that now belongs to this object.
    other.fd_ = -1;
    other.temporary_.clear();
}

ReplacingFile::~ReplacingFile() {
    discard();
}

void ReplacingFile::write(std::string_view bytes) {
    if (fd_ < 0) throw writeError(target_, EBADF);
    // Flushing first keeps the bytes in order: with 60000 held and 10000 arriving, the 60000 go
    // out and the 10000 wait in the buffer.
    if (buffer_.size() + bytes.size() > bufferSize) flush();
    // The buffer is empty by now, as anything held would have been flushed above, so assign()
    // loses nothing.
    if (bytes.size() >= bufferSize) {
        buffer_.assign(bytes);
        flush();
    } else {
        buffer_.append(bytes);
    }
}

// One write may take fewer bytes than asked, so the loop goes on from what was done, and an
// interrupted call is repeated. The error number is saved before discard(), whose close and unlink
// may overwrite errno.
void ReplacingFile::flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            discard();
            throw writeError(target_, error);
        }
        done += static_cast<std::size_t>(written);
    }
    buffer_.clear();
}

void ReplacingFile::commit() {
    if (fd_ < 0) throw writeError(target_, EBADF);
    flush();
    int error = 0;
    // The data reach the disk before the name points at them, so a crash leaves the old file or
    // the new one, never an empty one.
    if (::fsync(fd_) != 0 && errno != EINVAL) error = errno;
    // The descriptor is closed even after a failed sync, and the first error is the one reported.
    // It is then set to -1 whatever close returned, so that discard() does not close it a second
    // time.
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error != 0) {
        discard();
        throw writeError(target_, error);
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = errno;
        discard();
        throw FileError{"No se pudo reemplazar el archivo " + target_.string() + ": " + reasonOf(error),
                        error};
    }
    // The temporary name no longer exists after the rename; clearing it leaves the destructor
    // nothing to unlink.
    temporary_.clear();
}

// Can be called repeatedly, since each resource is marked as gone once released; target_ is kept
// for the error messages that follow.
void ReplacingFile::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    buffer_.clear();
}

}  // namespace files
