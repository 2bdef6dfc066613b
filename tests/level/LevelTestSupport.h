#pragma once
// A level document wired to a scripted prompter, for the level tests.
#include "level/LevelDocument.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"

#include <memory>
#include <string>
#include <vector>

namespace tsl::test {

// Records every status text, so tests can see progress and the final clear.
class RecordingStatus : public StatusSink {
public:
    void setStatus(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

struct DocHarness {
    ScriptedPrompter prompter;
    RecordingStatus status;
    std::unique_ptr<LevelDocument> doc = std::make_unique<LevelDocument>(prompter, status);
};

} // namespace tsl::test
