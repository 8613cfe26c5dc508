#pragma once
// A spool: records of bytes appended one after another and read back by their number, for runs
// that make more than memory should hold (the pages of a long report, the result rows of a
// generation). The first records stay in memory; once they pass the spool's threshold they go to
// a temporary file in the spool folder, and every record after them follows.
//
// The temporary file is nobody else's: it is removed from its folder as soon as it is created
// and lives on only as long as the spool holds it open, so a run that fails, is cancelled or is
// killed never leaves it behind. A write that fails (a full disk) throws files::FileError.
//
// Records are read back from any thread while nothing is appended; appending belongs to the
// spool's owner alone.
//
// Encoder and Decoder write and read the compact form that spooled records take: whole numbers
// in as few bytes as their size needs, texts by their length.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// Where spools put their temporary files: the system's temporary folder unless set.
void setSpoolFolder(std::filesystem::path folder);
std::filesystem::path spoolFolder();
// How many bytes a spool keeps in memory before it spills to its file (16 MiB unless set).
void setSpoolThreshold(std::size_t bytes);
std::size_t spoolThreshold();

class Spool {
  public:
    Spool();
    ~Spool();
    Spool(Spool&&) noexcept;
    Spool& operator=(Spool&&) noexcept;

    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    // Appends a record; throws FileError when the spill file cannot be created or written.
    void append(std::string_view record);
    // Record `index` (0 for the first) into `out`; throws FileError when the file cannot be read.
    void read(std::size_t index, std::string& out) const;
    std::string read(std::size_t index) const {
        std::string out;
        read(index, out);
        return out;
    }
    // True once the records went to the temporary file.
    bool spilled() const;
    // The bytes that all records take.
    std::uint64_t bytes() const { return end_; }

  private:
    struct File;
    void spill();
    std::vector<std::uint64_t> starts_;  // where each record starts; the next one's start is its end
    std::uint64_t end_ = 0;
    std::string memory_;  // the records from memoryStart_ on, not yet in the file
    std::uint64_t memoryStart_ = 0;
    std::unique_ptr<File> file_;
};

class Encoder {
  public:
    void integer(std::int64_t value);
    void count(std::uint64_t value);
    void number(double value);
    void byte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void text(std::string_view text);
    const std::string& bytes() const { return bytes_; }
    void clear() { bytes_.clear(); }

  private:
    std::string bytes_;
};

// Reads what an Encoder wrote, in the same order; a record cut short throws std::runtime_error.
class Decoder {
  public:
    explicit Decoder(std::string_view bytes) : rest_{bytes} {}
    std::int64_t integer();
    std::uint64_t count();
    double number();
    std::uint8_t byte();
    std::string_view text();
    bool done() const { return rest_.empty(); }

  private:
    std::string_view rest_;
};

}  // namespace files
