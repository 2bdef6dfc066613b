#pragma once
// Bounds-checked access to the bytes of an image file. Every reader asks
// `has` before it reads, so a count or offset taken from a file can never
// lead a read outside the data.
#include <cstddef>
#include <cstdint>

namespace tsl {

class ByteView {
public:
    ByteView() = default;
    ByteView(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t size() const { return size_; }
    const std::uint8_t* data() const { return data_; }

    // True when `count` bytes from `offset` lie inside the view (no overflow).
    bool has(std::size_t offset, std::size_t count) const
    {
        return offset <= size_ && count <= size_ - offset;
    }

    // The bytes [offset, offset + count); the caller has checked `has`.
    ByteView sub(std::size_t offset, std::size_t count) const { return {data_ + offset, count}; }

    // Readers of fixed-size numbers; the caller has checked `has`.
    std::uint8_t u8(std::size_t at) const { return data_[at]; }
    std::uint16_t le16(std::size_t at) const
    {
        return static_cast<std::uint16_t>(data_[at] | data_[at + 1] << 8);
    }
    std::uint32_t le32(std::size_t at) const
    {
        return static_cast<std::uint32_t>(le16(at)) | static_cast<std::uint32_t>(le16(at + 2)) << 16;
    }
    std::uint16_t be16(std::size_t at) const
    {
        return static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1]);
    }
    std::uint32_t be32(std::size_t at) const
    {
        return static_cast<std::uint32_t>(be16(at)) << 16 | be16(at + 2);
    }
    bool matches(std::size_t at, const char* tag, std::size_t length) const
    {
        if (!has(at, length))
            return false;
        for (std::size_t i = 0; i < length; ++i)
            if (data_[at + i] != static_cast<std::uint8_t>(tag[i]))
                return false;
        return true;
    }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// A read cursor over a ByteView for the run-length decoders: each take
// reports whether the bytes were there, so running out of data is one check.
class ByteCursor {
public:
    explicit ByteCursor(ByteView view, std::size_t position = 0) : view_(view), position_(position) {}

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return view_.size() - position_; }
    bool atEnd() const { return position_ >= view_.size(); }

    bool takeU8(std::uint8_t& value)
    {
        if (!view_.has(position_, 1))
            return false;
        value = view_.u8(position_++);
        return true;
    }
    bool takeLe16(std::uint16_t& value)
    {
        if (!view_.has(position_, 2))
            return false;
        value = view_.le16(position_);
        position_ += 2;
        return true;
    }
    // Hands out `count` bytes in place and moves past them.
    bool takeBytes(std::size_t count, const std::uint8_t*& bytes)
    {
        if (!view_.has(position_, count))
            return false;
        bytes = view_.data() + position_;
        position_ += count;
        return true;
    }

private:
    ByteView view_;
    std::size_t position_;
};

} // namespace tsl
