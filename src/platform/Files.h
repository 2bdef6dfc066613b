#pragma once
// The file layer: whole-file reads, safe saves, the program folder and the
// case-insensitive lookup of file names stored in levels and configuration.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tsl {

// Reads a whole file. Throws FileError.
std::vector<std::uint8_t> readFileBytes(const std::string& path);

// Writes a file the user owns so that a failed or interrupted save never
// damages the file that was there: the bytes go to a temporary file in the
// same folder, are flushed, and the temporary replaces the target only when
// complete. Throws FileError (the target untouched, the temporary removed).
void writeFileSafely(const std::string& path, const std::uint8_t* data, std::size_t size);
inline void writeFileSafely(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    writeFileSafely(path, bytes.data(), bytes.size());
}

// Test hook: when set, writeFileSafely calls it after writing the temporary
// and before renaming; throwing from it simulates a save failing midway.
void setSafeWriteFaultHook(std::function<void(const std::string& tempPath)> hook);

bool fileExists(const std::string& path);      // a file, not a folder
bool folderExists(const std::string& path);
bool isReadOnly(const std::string& path);      // exists and cannot be written
// Makes a read-only file writable; returns an empty string or the system's error text.
std::string makeWritable(const std::string& path);

// The folder of the running executable, with a trailing '/'.
std::string programFolder();

// folder + name when that file exists; otherwise the first entry of folder
// whose name matches ignoring ASCII case; otherwise folder + name.
// Backslashes in name are taken as separators.
std::string resolveFileIgnoringCase(const std::string& folder, const std::string& name);

// The last component of a path (after the last '/' or '\').
std::string fileNameOf(const std::string& path);

} // namespace tsl
