#pragma once
// A level document for the frame tests: records what the frame asked of it
// and answers from scripted results.
#include "app/DocumentSession.h"
#include "app/FrameDocument.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tsl::test {

class FakeFrameDocument : public FrameDocument {
public:
    std::string path;
    std::string documentTitle = "Untitled";
    bool modified = false;
    bool saveResult = true;   // false: a check was cancelled or the write failed
    bool openResult = true;
    std::uint32_t hash = 0xBABE;
    bool undoAvailable = false;
    // Zero-based, so 3 is the fourth layer, the one the menus show checked at start.
    int current = 3;
    // One line for each newLevel, openLevel or saveLevel call, in call order; the line is logged
    // before the scripted result is checked, so failed attempts appear too.
    std::vector<std::string> calls;
    // Runs inside saveLevel, as the window's events do while a save runs.
    std::function<void()> duringSave;

    std::string pathName() const override { return path; }
    std::string title() const override { return documentTitle; }
    bool isModified() const override { return modified; }
    void newLevel() override
    {
        calls.push_back("new");
        path.clear();
        documentTitle = "Untitled";
        modified = false;
        current = 3;
    }
    bool openLevel(const std::string& p) override
    {
        calls.push_back("open " + p);
        // A failed open leaves path, title and modified flag exactly as they were.
        if (!openResult)
            return false;
        path = p;
        // With no '/', find_last_of returns npos and npos + 1 wraps to 0, so the whole name
        // becomes the title; "/levels/castle.qmp" gives "castle.qmp".
        documentTitle = p.substr(p.find_last_of('/') + 1);
        modified = false;
        return true;
    }
    bool saveLevel(const std::string& p) override
    {
        calls.push_back("save " + p);
        // Runs before the result is applied, so the callback still sees the old path and modified
        // flag.
        if (duringSave)
            duringSave();
        if (!saveResult)
            return false;
        path = p;
        modified = false;
        return true;
    }
    std::uint32_t passwordHash() const override { return hash; }
    void setPasswordHash(std::uint32_t h) override { hash = h; }
    LayerInfo layerInfo(int index) const override
    {
        // Names are one-based ("Layer name 8" for index 7); only index 7 sets the last two fields,
        // which gives layer 8's caption its "[Tile X]  [Tile Y]" parts in the tests.
        return {"Layer name " + std::to_string(index + 1), 20, 10, index == 7, index == 7};
    }
    bool canUndo() const override { return undoAvailable; }
    int currentLayer() const override { return current; }
    void setCurrentLayer(int index) override { current = index; }
};

class FakeFileChooser : public FileChooser {
public:
    std::deque<std::optional<std::string>> toOpen;
    std::deque<std::optional<std::string>> toSave;
    std::vector<std::string> suggested;
    // Counts every call, including those answered with nullopt.
    int openRequests = 0;

    std::optional<std::string> chooseLevelToOpen() override
    {
        ++openRequests;
        if (toOpen.empty())
            return std::nullopt;
        auto answer = toOpen.front();
        toOpen.pop_front();
        return answer;
    }
    std::optional<std::string> chooseLevelToSave(const std::string& name) override
    {
        // Records the suggested name even when the queue is empty and the answer is nullopt.
        suggested.push_back(name);
        if (toSave.empty())
            return std::nullopt;
        auto answer = toSave.front();
        toSave.pop_front();
        return answer;
    }
};

} // namespace tsl::test
