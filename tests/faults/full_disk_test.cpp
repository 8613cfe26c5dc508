// A disk that is full while a report's file or the SIESA transfer file is written: the clerk is
// told why, and the file an earlier run left under the same name stays as it was, with nothing
// left beside it. The disk is a small memory file system that the test mounts and fills to the
// last byte; mounting needs root, which is how CI runs, and without it these cases fail.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/report_shell.hpp"
#include "deliveries/transfer/siesa_transfer.hpp"
#include "runtime/db/records.hpp"
#include "runtime/report/export.hpp"
#include "runtime/report/files.hpp"
#include "runtime/report/run.hpp"
#include "runtime/report/text_file.hpp"
#include "runtime/report/wmf_pages.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/endowment.hpp"
#include "support.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

namespace fs = std::filesystem;
using values::Date;

constexpr const char* kFull = "el disco está lleno";
constexpr const char* kEarlier = "de la corrida anterior\r\n";

// A disk of 1 MiB of the test's own, mounted on a fresh folder and unmounted with the object.
class SmallDisk {
  public:
    SmallDisk() {
        std::string pattern = (fs::temp_directory_path() / "dotacion-disk-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error{"mkdtemp"};
        path_ = pattern;
        if (::mount("dotacion-disk", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0777") !=
            0) {
            int error = errno;
            fs::remove(path_);
            throw std::runtime_error{
                "a full disk is a small tmpfs that the test mounts, which takes root: mount: " +
                std::string{std::strerror(error)}};
        }
    }
    ~SmallDisk() {
        ::umount2(path_.c_str(), MNT_DETACH);
        std::error_code error;
        fs::remove_all(path_, error);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    fs::path operator/(const std::string& name) const { return path_ / name; }

    // A file takes every free byte, until the disk refuses even one more.
    void fill() {
        int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) throw std::runtime_error{"cannot create the filler"};
        std::string block(std::size_t{64} * 1024, 'x');
        for (std::size_t size = block.size(); size > 0; size /= 2)
            while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        bool full = ::write(fd, "x", 1) < 0 && errno == ENOSPC;
        ::close(fd);
        if (!full) throw std::runtime_error{"the disk did not fill"};
    }
    void empty() { fs::remove(filler()); }

    // The names in the folder, the filler's aside.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator{path_})
            if (entry.path() != filler()) out.insert(entry.path().filename().string());
        return out;
    }

  private:
    fs::path filler() const { return path_ / "relleno"; }
    fs::path path_;
};

// What `attempt` threw, or "(sin error)".
std::string failureOf(const std::function<void()>& attempt) {
    try {
        attempt();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(sin error)";
}

// Pages of a report long enough to fill a few pages.
report::Document pages() {
    report::Layout layout;
    layout.details = {report::Band{"linea", 200, {report::Value{"LOC:TEXTO", 0, 0, "@s60"}}}};
    report::Run run{layout};
    for (int i = 0; i < 200; ++i) run.set("LOC:TEXTO", "Línea número " + std::to_string(i)).print("linea");
    return run.finish();
}

report::ExportTable table() {
    report::ExportTable t;
    t.title = "Existencias";
    t.columns = {report::ExportColumn::fromPicture("CLASE", "@s12"),
                 report::ExportColumn::fromPicture("CANTIDAD", "@n10.2")};
    for (int i = 0; i < 2000; ++i) t.rows.push_back({"CAM" + std::to_string(i), i * 1.5});
    return t;
}

class FullDisk : public ::testing::Test {
  protected:
    void TearDown() override { app.closeEverything(); }
    SmallDisk disk;
    testsupport::ModuleDatabase data{db::Engine::Sqlite};
    ui::Driver app;
};

TEST_F(FullDisk, EachFileIsToldAndTheEarlierOneStays) {
    suite::Dle line;
    line.cnsdlc = "2026030100000001";
    line.empleado = "E001";
    line.clase_dota = "CAMISA";
    line.fch_etg = Date::fromYmd(2026, 3, 10);
    line.cnt_etg = 2;
    db::insert(data.db(), line);
    const report::Document document = pages();
    struct Case {
        const char* name;  // of the file, which tells what writes it
        std::function<void(const fs::path&)> write;
    } cases[] = {
        {"informe.pdf", [&](const fs::path& f) { report::writePdf(document, f.string()); }},
        {"pagina.png", [&](const fs::path& f) { report::writePng(document.pages.at(0), f.string()); }},
        {"informe.syt",
         [](const fs::path& f) {
             report::TextFileWriter text{f};
             for (int i = 0; i < 5000; ++i) text.line(report::TextLine{}.text("CAM01").number(i));
             text.close();
         }},
        {"informe.wsy",
         [&](const fs::path& f) {
             report::writePageSet(document.pages, (f.parent_path() / "informe").string(), "#REPORT");
         }},
        {"exportado.html",
         [](const fs::path& f) { report::writeExport(table(), report::ExportFormat::Html, f); }},
        {"exportado.xlsx",
         [](const fs::path& f) { report::writeExport(table(), report::ExportFormat::Excel, f); }},
        {"exportado.rtf",
         [](const fs::path& f) { report::writeExport(table(), report::ExportFormat::Word, f); }},
        {"exportado.txt",
         [](const fs::path& f) { report::writeExport(table(), report::ExportFormat::Ascii, f); }},
        {"exportado.xml",
         [](const fs::path& f) { report::writeExport(table(), report::ExportFormat::Xml, f); }},
        {"SIESA.TXT",
         [&](const fs::path& f) {
             qvdt::siesa::Parameters p{"001", "GEN", "ESA", "062", "602", "DOT", Date::fromYmd(2026, 3, 1)};
             qvdt::siesa::writeTransfer(data.db(), p, Date::fromYmd(2026, 3, 1), Date::fromYmd(2026, 3, 31),
                                        f, false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = disk / c.name;
        output_test::writeBytes(file, kEarlier);
        disk.fill();
        std::string said = failureOf([&] { c.write(file); });
        EXPECT_NE(said.find(kFull), std::string::npos) << said;
        EXPECT_NE(said.find(file.parent_path().string()), std::string::npos) << "the file is named: " << said;
        EXPECT_EQ(output_test::readBytes(file), kEarlier);
        EXPECT_EQ(disk.names(), std::set<std::string>{c.name}) << "nothing is left beside it";

        // With room again the same write goes through: it was the disk that failed.
        disk.empty();
        EXPECT_EQ(failureOf([&] { c.write(file); }), "(sin error)");
        EXPECT_NE(output_test::readBytes(file), kEarlier);
        for (const auto& name : disk.names()) fs::remove(disk / name);
    }
}

TEST_F(FullDisk, TheReportShellTellsTheClerkAndShowsThePagesAnyway) {
    constexpr const char* kKey = "Qvdt:RptPrueba";
    data.grant({kKey});
    // Rows enough that the text file meets the full disk in mid-run, not only when it closes.
    auto report = [kKey](qvdt::Context& ctx) {
        qvdt::ReportShell shell{ctx, {.key = kKey, .title = "Informe de Prueba", .geometry = "#REPORT"}};
        if (!shell) return;
        report::Layout layout;
        layout.details = {report::Band{"linea", 200, {report::Value{"LOC:TEXTO", 0, 0, "@s40"}}}};
        report::Run& run = shell.start(layout);
        for (int i = 0; i < 5000 && shell.next(); ++i) {
            run.set("LOC:TEXTO", "Línea " + std::to_string(i));
            shell.print("linea");
            shell.row({std::string{"Línea"}, static_cast<double>(i)});
        }
        shell.finish();
    };
    for (auto [destination, name] :
         {std::pair{"Archivo de texto", "informe.syt"}, {"Disco (PDF)", "informe.pdf"}}) {
        SCOPED_TRACE(destination);
        fs::path file = disk / name;
        output_test::writeBytes(file, kEarlier);
        disk.fill();
        qvdt::startProcedure(kKey, report);
        testsupport::sendReportTo(app, destination, (disk / "informe").string());
        app.expectMessage("No se pudo escribir el archivo " + file.string() + ": " + kFull);
        app.answer("Aceptar").expectWindow("Informe de Prueba").press("Cerrar");
        ui::waitForAllOptions();
        EXPECT_EQ(output_test::readBytes(file), kEarlier);
        EXPECT_EQ(disk.names(), std::set<std::string>{name});
        disk.empty();
        fs::remove(file);
    }
}

}  // namespace
