#pragma once
// Where the editor keeps QMP.ini, its tilesets, their sources (Tiles/), the
// help pages (TSLHelp/) and the sample levels: "the program folder".
//
// In the build folder, and in an install into a folder the user owns, the
// executable's own folder holds them. An installed package puts the
// programs in PREFIX/bin and what they ship in PREFIX/share/tessellate,
// which the user cannot write; the editor writes QMP.ini and builds tilesets
// in its program folder, so there the program folder is the user's own
// (~/.local/share/Kestrelworks/Tessellate/), and the installed files are its
// defaults: at every start what the package ships and the user's folder
// lacks is copied into it (QMP.ini, the tilesets, Tiles/ and levels/, which
// the user edits and rebuilds), and TSLHelp/ is a link to the installed help,
// so the help always matches the program. What the user has is never
// replaced.
#include <string>

namespace tsl {

// The folder the executable runs from, with a trailing '/'.
std::string executableFolder();

// The program folder for an executable in `executableFolder` (trailing
// '/'), with `userFolder` (trailing '/') as the user's own: the executable's
// folder when it holds QMP.ini or when no installed files are found beside
// it (PREFIX/share/tessellate/QMP.ini); otherwise the user's folder, filled
// as above. A user's folder that cannot be made or filled falls back to the
// installed files (read-only: the editor then says QMP.ini cannot be written).
std::string resolveProgramFolder(const std::string& executableFolder, const std::string& userFolder);

// The folder of installed files for an executable folder ("PREFIX/bin/" ->
// "PREFIX/share/tessellate/").
std::string installedDataFolder(const std::string& executableFolder);

} // namespace tsl
