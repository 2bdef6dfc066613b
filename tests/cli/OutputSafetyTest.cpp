// Every command that writes a file, over the outputs that must never be
// destroyed or faked: a FIFO, a device node, the command's own input, a file
// name that is not UTF-8, and a disk that is full.
#include "level/RecoveryFiles.h"
#include "platform/Files.h"
#include "support/CliRun.h"
#include "support/HostileFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tsl {
namespace {

const std::string BinFolder = std::string(TESSELLATE_BIN_DIR) + "/";

// A level, a source picture, an exported map and a recovery file in one folder.
struct Inputs {
    Inputs()
    {
        std::filesystem::copy_file(BinFolder + "levels/demo.qmp", dir.file("L.qmp"));
        std::filesystem::copy_file(BinFolder + "Tiles/Caverns.bmp", dir.file("g.bmp"));
        const test::CliRun exported = test::runCli("export-tmx L.qmp M.tmx", dir);
        EXPECT_EQ(exported.exitCode, 0) << exported.err;
        // A recovery pair of an editor that has gone.
        const ProcessIdentity gone{999999905, 1};
        std::filesystem::copy_file(dir.file("L.qmp"), dir.file("autosave-999999905-1.qmp"));
        std::ofstream(dir.file("autosave-999999905-1.note"))
            << formatRecoveryNote({dir.file("L.qmp"), 1700000000, gone});
    }
    test::TempDir dir;
};

// One command: its arguments with OUT as the output, the exit code of a
// refused output, and the argument lists that name one of its own inputs as
// the output (with the input that must survive).
struct Command {
    const char* name;
    std::string (*arguments)(const std::string& out);
    int refusedCode;
    bool printsOutputName; // in its JSON
    std::vector<std::pair<std::string, std::string>> ownInputs; // arguments, input file
};

const Command commands[] = {
    {"render", [](const std::string& out) { return "render L.qmp " + out; }, 1, true,
     {{"render L.qmp L.qmp", "L.qmp"}}},
    {"thumbnail", [](const std::string& out) { return "thumbnail L.qmp " + out; }, 1, true,
     {{"thumbnail L.qmp L.qmp", "L.qmp"}}},
    {"convert", [](const std::string& out) { return "convert L.qmp " + out; }, 4, false, {}},
    {"export-tmx", [](const std::string& out) { return "export-tmx L.qmp " + out; }, 1, true,
     {{"export-tmx L.qmp L.qmp", "L.qmp"}, {"export-tmx L.qmp M.tsx", "M.tsx"}}},
    {"import-tmx", [](const std::string& out) { return "import-tmx M.tmx " + out; }, 1, true,
     {{"import-tmx M.tmx M.tmx", "M.tmx"}, {"import-tmx M.tmx M.tsx", "M.tsx"}}},
    {"image", [](const std::string& out) { return "image g.bmp --ppm " + out; }, 1, false,
     {{"image g.bmp --ppm g.bmp", "g.bmp"}}},
    {"compile", [](const std::string& out) { return "compile --source g.bmp --description Test " + out; }, 1, false,
     {{"compile --source g.bmp --description Test g.bmp", "g.bmp"}}},
    {"recover", [](const std::string& out) { return "recover ./autosave-999999905-1.qmp " + out; }, 4, true,
     {{"recover ./autosave-999999905-1.qmp autosave-999999905-1.qmp", "autosave-999999905-1.qmp"},
      {"recover ./autosave-999999905-1.qmp autosave-999999905-1.note", "autosave-999999905-1.note"}}},
};

void PrintTo(const Command& command, std::ostream* out)
{
    *out << command.name;
}

class OutputSafetyTest : public ::testing::TestWithParam<Command> {};

mode_t typeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// No file of the folder is a temporary a save left behind.
void expectNoTemporaries(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_FALSE(isSafeWriteTemporary(entry.path().filename().string())) << entry.path();
}

TEST_P(OutputSafetyTest, AFifoOrDeviceAsOutputIsRefusedAndKept)
{
    const Command& command = GetParam();
    Inputs in;
    test::makeFifo(in.dir.file("pipe.out"));
    std::vector<std::pair<std::string, mode_t>> outputs{{"pipe.out", S_IFIFO}};
    if (test::makeDeviceNode(in.dir.file("null.out")))
        outputs.push_back({"null.out", S_IFCHR});
    else
        std::printf("not root: the device node case is skipped\n");
    for (const auto& [name, type] : outputs) {
        const test::CliRun run = test::runCli(command.arguments(name), in.dir);
        EXPECT_EQ(run.exitCode, command.refusedCode) << name << ": " << run.err;
        // compile tells it in its log on standard output, the others on standard error.
        EXPECT_NE((run.err + run.out).find("Not a regular file"), std::string::npos) << run.err << run.out;
        EXPECT_EQ(typeOf(in.dir.file(name)), type) << name << " was replaced";
    }
    expectNoTemporaries(in.dir.path());
}

TEST_P(OutputSafetyTest, AnOwnInputAsOutputIsRefusedAndKept)
{
    Inputs in;
    for (const auto& [arguments, input] : GetParam().ownInputs) {
        const std::vector<std::uint8_t> before = readFileBytes(in.dir.file(input));
        const test::CliRun run = test::runCli(arguments, in.dir);
        EXPECT_NE(run.exitCode, 0) << arguments;
        const std::string said = run.err + run.out; // compile tells it in its log
        EXPECT_TRUE(said.find("Is also an input of this command") != std::string::npos
                    || said.find("Two outputs of this command would be the same file") != std::string::npos)
            << arguments << ": " << said;
        EXPECT_EQ(readFileBytes(in.dir.file(input)), before) << arguments << " changed " << input;
    }
}

// Names are bytes: an ISO-8859-1 name works, and the JSON on standard output
// carries it escaped without loss (é is the byte 0xE9, written \udce9).
TEST_P(OutputSafetyTest, ALatin1FileNameWorks)
{
    const Command& command = GetParam();
    Inputs in;
    const std::string name = "sortie_\xe9t\xe9.out";
    const test::CliRun run = test::runCli(command.arguments(test::quoted(name)), in.dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(typeOf(in.dir.file(name)), S_IFREG);
    EXPECT_EQ(run.out.find("sortie_\xe9"), std::string::npos) << "a byte that is not UTF-8 on standard output";
    if (command.printsOutputName) {
        EXPECT_NE(run.out.find("sortie_\\udce9t\\udce9.out"), std::string::npos) << run.out;
        // A script gets the very bytes back (Python's json and os.fsencode).
        std::ofstream(in.dir.file("printed.json"), std::ios::binary) << run.out;
        const test::CliRun decoded = test::runProgram(
            "python3 -c 'import json, os, sys; "
            "names = [os.fsencode(v) for v in json.load(open(\"printed.json\")).values() if isinstance(v, str)]; "
            "sys.exit(0 if b\"sortie_\\xe9t\\xe9.out\" in names else 1)'",
            in.dir);
        EXPECT_EQ(decoded.exitCode, 0) << decoded.err << run.out;
    }
    if (std::string(command.name) == "export-tmx") {
        // The map names its tileset by a name that is not UTF-8: it is read back.
        const test::CliRun lint = test::runProgram("xmllint --noout " + test::quoted(name), in.dir);
        EXPECT_EQ(lint.exitCode, 0) << lint.err;
        const test::CliRun back = test::runCli("import-tmx " + test::quoted(name) + " back.qmp", in.dir);
        EXPECT_EQ(back.exitCode, 0) << back.err;
    }
}

// A disk with no room left: the command fails, the old output stays, and no
// temporary is left behind.
TEST_P(OutputSafetyTest, AFullDiskFailsAndKeepsTheOldOutput)
{
    const Command& command = GetParam();
    test::SmallDisk disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "a full disk needs a small tmpfs, which only root can mount";
    Inputs in;
    const std::string out = disk.path() + "out.out";
    // Every file the command writes there holds "old" before it runs.
    const std::vector<std::string> written = std::string(command.name) == "export-tmx"
        ? std::vector<std::string>{out, disk.path() + "out.tsx", disk.path() + "out-tiles.png"}
        : std::vector<std::string>{out};
    for (const std::string& file : written)
        std::ofstream(file) << "old";
    disk.fill();
    const test::CliRun run = test::runCli(command.arguments(test::quoted(out)), in.dir);
    EXPECT_NE(run.exitCode, 0) << run.out;
    for (const std::string& file : written) {
        std::ifstream kept(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old") << file;
    }
    expectNoTemporaries(disk.path());
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputSafetyTest, ::testing::ValuesIn(commands),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace tsl
