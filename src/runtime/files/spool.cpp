#include "runtime/files/spool.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "runtime/files/replacing_file.hpp"

namespace files {
namespace {

std::mutex folderMutex;
std::filesystem::path folderSet;
std::atomic<std::size_t> threshold{std::size_t{16} << 20};

// Once spilled, what is appended is written in pieces of this size.
constexpr std::size_t kWriteBuffer = std::size_t{1} << 20;

}  // namespace

void setSpoolFolder(std::filesystem::path folder) {
    std::lock_guard lock{folderMutex};
    folderSet = std::move(folder);
}

std::filesystem::path spoolFolder() {
    {
        std::lock_guard lock{folderMutex};
        if (!folderSet.empty()) return folderSet;
    }
    std::error_code error;
    auto folder = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path{"."} : folder;
}

void setSpoolThreshold(std::size_t bytes) {
    threshold = bytes;
}

std::size_t spoolThreshold() {
    return threshold;
}

struct Spool::File {
    int fd = -1;
    std::filesystem::path shownAs;  // the name it had, for the clerk's message
    ~File() {
        if (fd >= 0) ::close(fd);
    }
};

Spool::Spool() = default;
Spool::~Spool() = default;
Spool::Spool(Spool&&) noexcept = default;
Spool& Spool::operator=(Spool&&) noexcept = default;

bool Spool::spilled() const {
    return file_ != nullptr;
}

void Spool::append(std::string_view record) {
    starts_.push_back(end_);
    memory_.append(record);
    end_ += record.size();
    if (file_ ? memory_.size() >= kWriteBuffer : memory_.size() > spoolThreshold()) spill();
}

void Spool::spill() {
    if (!file_) {
        auto file = std::make_unique<File>();
        std::string name = (spoolFolder() / "dotacion-XXXXXX").string();
        file->fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (file->fd < 0) throw createError(name, errno);
        file->shownAs = name;
        // Gone from the folder at once: the space is freed when the spool closes it, whatever ends
        // the run.
        ::unlink(name.c_str());
        file_ = std::move(file);
    }
    const char* data = memory_.data();
    std::size_t left = memory_.size();
    while (left > 0) {
        ssize_t wrote = ::write(file_->fd, data, left);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) throw writeError(file_->shownAs, wrote < 0 ? errno : ENOSPC);
        data += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
    memoryStart_ += memory_.size();
    // What stayed in memory before the spill is given back; from now on memory holds one piece.
    if (memory_.capacity() > 2 * kWriteBuffer) {
        memory_ = std::string{};
        memory_.reserve(kWriteBuffer);
    } else {
        memory_.clear();
    }
}

void Spool::read(std::size_t index, std::string& out) const {
    if (index >= starts_.size()) throw std::out_of_range{"no such record in the spool"};
    std::uint64_t start = starts_[index];
    std::uint64_t end = index + 1 < starts_.size() ? starts_[index + 1] : end_;
    out.resize(static_cast<std::size_t>(end - start));
    if (start >= memoryStart_) {
        std::memcpy(out.data(), memory_.data() + (start - memoryStart_), out.size());
        return;
    }
    // Records are appended whole to memory and the memory is written whole, so a record lies
    // either in the file or in memory.
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t got =
            ::pread(file_->fd, out.data() + done, out.size() - done, static_cast<off_t>(start + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            int error = got < 0 ? errno : EIO;
            throw FileError{"No se pudo leer el archivo " + file_->shownAs.string() + ": " + reasonOf(error),
                            error};
        }
        done += static_cast<std::size_t>(got);
    }
}

void Encoder::count(std::uint64_t value) {
    while (value >= 0x80) {
        bytes_.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    bytes_.push_back(static_cast<char>(value));
}

void Encoder::integer(std::int64_t value) {
    // Small negative numbers take as few bytes as small positive ones.
    count((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void Encoder::number(double value) {
    // Most numbers of a report are whole and small: those take a byte or two.
    // The range is checked before the number is made whole: an infinite, undefined or huge number
    // (a column of the server may hold any of them) has no whole value to take.
    constexpr double kWholeLimit = 4503599627370496.0;  // 2^52
    if (std::isfinite(value) && std::fabs(value) < kWholeLimit && std::trunc(value) == value &&
        !(value == 0 && std::signbit(value))) {
        integer(static_cast<std::int64_t>(value) * 2);
        return;
    }
    std::uint64_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    count(1);
    bytes_.append(reinterpret_cast<const char*>(&raw), sizeof raw);
}

void Encoder::text(std::string_view text) {
    count(text.size());
    bytes_.append(text);
}

namespace {
[[noreturn]] void cutShort() {
    throw std::runtime_error{"a spooled record is cut short"};
}
}  // namespace

std::uint64_t Decoder::count() {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        if (rest_.empty() || shift > 63) cutShort();
        auto b = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return value;
    }
}

std::int64_t Decoder::integer() {
    std::uint64_t raw = count();
    return static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
}

double Decoder::number() {
    // Whole numbers were written as even integers (twice their value, zigzagged); 1 marks the
    // eight raw bytes of any other.
    std::uint64_t raw = count();
    if (raw != 1) {
        std::int64_t twice = static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
        return static_cast<double>(twice / 2);
    }
    if (rest_.size() < sizeof(double)) cutShort();
    double value;
    std::memcpy(&value, rest_.data(), sizeof value);
    rest_.remove_prefix(sizeof value);
    return value;
}

std::uint8_t Decoder::byte() {
    if (rest_.empty()) cutShort();
    auto b = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
}

std::string_view Decoder::text() {
    std::uint64_t size = count();
    if (size > rest_.size()) cutShort();
    std::string_view out = rest_.substr(0, static_cast<std::size_t>(size));
    rest_.remove_prefix(static_cast<std::size_t>(size));
    return out;
}

}  // namespace files
