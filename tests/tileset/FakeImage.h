#pragma once
// A source picture held in memory, served to the compiler through its image
// opener as if an image reader had read it from the tiles folder.
#include "image/ImageReader.h"

#include <iostream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tsl::test {

struct Picture {
    int width = 320;
    int height = 0;
    std::vector<std::vector<std::uint8_t>> frames; // width x height indices each
    std::array<std::uint8_t, 768> palette{};

    Picture(int w, int h, int frameCount = 1) : width(w), height(h)
    {
        frames.assign(frameCount, std::vector<std::uint8_t>(std::size_t(w) * h, 0));
        for (int i = 0; i < 256; ++i) // a grey ramp unless a test sets colours
            setColour(i, std::uint8_t(i), std::uint8_t(i), std::uint8_t(i));
    }
    void setColour(int i, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        palette[3 * i] = r;
        palette[3 * i + 1] = g;
        palette[3 * i + 2] = b;
    }
    // Fills tile block (c, r) of a frame with one index.
    void fillTile(int tile, std::uint8_t index, int frame = 0)
    {
        int c = tile % 10, r = tile / 10;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                at(32 * c + x, 32 * r + y, frame) = index;
    }
    std::uint8_t& at(int x, int y, int frame = 0) { return frames[frame][std::size_t(y) * width + x]; }
};

class FakeImageReader : public ImageReader {
public:
    explicit FakeImageReader(const Picture& picture) : ImageReader("Fake", std::cerr), picture_(picture)
    {
        width = picture.width;
        height = picture.height;
        palette = picture.palette;
    }
    int frameCount() const override { return static_cast<int>(picture_.frames.size()); }
    void nextFrame() override
    {
        const auto& frame = picture_.frames[static_cast<std::size_t>(next_++)];
        pixels.assign(frame.begin(), frame.end());
    }

private:
    const Picture& picture_;
    int next_ = 0;
};

// Pictures by path; a path not in the map cannot be opened (and says so as a reader would).
struct PictureShelf {
    std::map<std::string, Picture> pictures;
    std::function<std::unique_ptr<ImageReader>(const std::string&, std::ostream&)> opener()
    {
        return [this](const std::string& path, std::ostream& errors) -> std::unique_ptr<ImageReader> {
            auto found = pictures.find(path);
            if (found == pictures.end()) {
                errors << "The Fake file \"" << path << "\" couldn't be opened - File not found\n";
                return nullptr;
            }
            return std::make_unique<FakeImageReader>(found->second);
        };
    }
};

} // namespace tsl::test
