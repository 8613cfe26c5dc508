#pragma once
// What the tests of the report's files share: a scratch folder, running the programs that read the
// files back, and a folder that cannot be written even by the superuser.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace output_test {

// A fresh folder, removed with everything in it when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

struct Ran {
    int status = -1;     // exit code, or -1 when the program did not end normally
    std::string output;  // standard output and standard error together
};

// Runs a program (found on PATH when the name has no slash) and waits for it.
Ran run(const std::vector<std::string>& argv);
// Runs a Python script with the system's interpreter; `args` become sys.argv[1:].
Ran python(const std::string& script, const std::vector<std::string>& args = {});

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

// Makes `folder` read-only, then runs `attempt` in a child process without the privileges that
// would let it write there anyway. Returns the text of the exception that `attempt` threw, or
// "(sin error)" when it threw none. The folder is writable again afterwards.
std::string failureInReadOnlyFolder(const std::filesystem::path& folder,
                                    const std::function<void()>& attempt);

// Runs `attempt` in a child process whose files may not grow past `bytes`, as on a full disk.
// Returns the exception's text, or "(sin error)".
std::string failureWithFilesLimitedTo(long bytes, const std::function<void()>& attempt);

// The test mail server (a Python script on a free loopback port), keeping each message it takes
// in `folder`; `mode` is "plain", "login", "starttls" or "tls", the last ones with the certificate
// and key that `keys` holds. Stopped with the object.
class SmtpSink {
  public:
    SmtpSink(const std::filesystem::path& folder, const std::string& mode,
             const std::filesystem::path& keys = {});
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;
    int port() const { return port_; }

  private:
    int pid_ = 0;
    int port_ = 0;
};

}  // namespace output_test
