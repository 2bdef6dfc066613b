#include "cli/JsonOutput.h"

#include <cstdio>

namespace tsl {

bool printJson(const Json& json)
{
    const std::string text = json.dump() + '\n';
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

} // namespace tsl
