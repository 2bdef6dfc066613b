/*
 * Shared output helpers for the command-line tool. outputAllowed turns an exception from
 * checkOutputFile into one line on standard error through printCurrentError. printCurrentError
 * rethrows the exception being handled to tell its kind. levelInputs lists the files that an
 * output must not overwrite.
 */
#include "cli/CliOutputs.h"

#include "platform/FileError.h"
#include "platform/Files.h"
#include "tileset/TilesetReader.h"

#include <cstdio>
#include <exception>
#include <new>

namespace tsl {

bool outputAllowed(const std::string& output, std::span<const std::string> inputs)
{
    try {
        checkOutputFile(output, inputs);
        return true;
    } catch (...) {
        printCurrentError();
        return false;
    }
}

std::vector<std::string> levelInputs(const std::string& levelPath, const std::string& tilesetName)
{
    std::vector<std::string> inputs{levelPath, programFolder() + "QMP.ini"};
    if (!tilesetName.empty())
        inputs.push_back(resolveFileIgnoringCase(levelTilesetFolder(levelPath, programFolder(), tilesetName), tilesetName));
    return inputs;
}

void printCurrentError(const std::string& context)
{
    const std::string prefix = context.empty() ? std::string() : context + ": ";
    try {
        // A bare throw rethrows the exception being handled; an exception not derived from
        // std::exception leaves this function unhandled.
        throw;
    } catch (const FileError& error) {
        std::fprintf(stderr, "%s%s: %s\n", prefix.c_str(), error.fileName().c_str(), fileErrorReason(error.cause()));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%sOut of memory\n", prefix.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s%s\n", prefix.c_str(), error.what());
    }
}

} // namespace tsl
