#pragma once
// Progress texts for status pane 0. An empty text restores "Ready".
#include <string>

namespace tsl {

class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void setStatus(const std::string& text) = 0;
};

// For headless runs where nobody watches the progress.
class NullStatusSink : public StatusSink {
public:
    void setStatus(const std::string&) override {}
};

} // namespace tsl
