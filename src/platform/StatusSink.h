#pragma once
// Progress texts for status pane 0. An empty text restores "Ready".
#include <string>

namespace tsl {

class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void setStatus(const std::string& text) = 0;
    // A long step, `fraction` (0 to 1) of it done. Saves call it every few
    // milliseconds while workers compress, so a window can show it and keep
    // drawing; by default only the text is shown.
    virtual void setProgress(const std::string& text, double fraction)
    {
        (void)fraction;
        setStatus(text);
    }
};

// For headless runs where nobody watches the progress.
class NullStatusSink : public StatusSink {
public:
    void setStatus(const std::string&) override {}
    void setProgress(const std::string&, double) override {}
};

} // namespace tsl
