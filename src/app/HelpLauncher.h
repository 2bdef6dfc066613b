#pragma once
// Help pages: TSLHelp/<topic>.htm beside the program, opened with the
// desktop's default handler. The compiled-help viewer of the editor's original
// platform does not exist here; with the "HTMLHelp" setting on, help quietly
// does nothing, as it does wherever that viewer is missing.
#include <functional>
#include <string>

namespace tsl {

class Prompter;

class HelpLauncher {
public:
    // Opens a file with the default handler; false when nothing could.
    using Opener = std::function<bool(const std::string& path)>;

    HelpLauncher(std::string programFolder, bool htmlHelp, Prompter& prompter, Opener opener = {});

    std::string helpFolder() const { return programFolder_ + "TSLHelp/"; }
    std::string topicPath(const std::string& topic) const { return helpFolder() + topic + ".htm"; }
    void help(const std::string& topic);

    static std::string browserFailure(const std::string& path);

private:
    std::string programFolder_;
    bool htmlHelp_;
    Prompter& prompter_;
    Opener opener_;
};

// The twelve help topics.
extern const char* const kHelpTopics[12];

} // namespace tsl
