#pragma once
// The recovery folder as the toolkit names the application's data folder
// (QStandardPaths::AppDataLocation for Kestrelworks / Tessellate) plus
// "recovery/". The command-line tool computes the same folder without the
// toolkit (recoveryFolderFromEnvironment); a test checks they agree.
#include <string>

namespace tsl {

std::string appRecoveryFolder();

} // namespace tsl
