#pragma once
// Bounds-checked access to bytes that came from a file. Two styles share one
// view, so every reader of untrusted bytes works from the same bounds rule:
//  - the read* functions check each access themselves and throw OutOfBytes,
//    so a reader of fixed layouts (levels, tilesets) can treat any short or
//    lying file as one failure;
//  - has() followed by the unchecked accessors, for the image decoders' hot
//    loops, which check a whole run once instead of every byte.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

namespace tsl {

class ByteView {
public:
    struct OutOfBytes : std::runtime_error {
        OutOfBytes() : std::runtime_error("read past the end of the data") {}
    };

    ByteView() = default;
    ByteView(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteView(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}

    std::size_t size() const { return size_; }
    const std::uint8_t* data() const { return data_; }

    // True when `count` bytes from `offset` lie inside the view (no overflow).
    bool has(std::size_t offset, std::size_t count) const
    {
        return offset <= size_ && count <= size_ - offset;
    }

    // --- checked reads: little-endian, throwing OutOfBytes outside the view ---
    std::span<const std::uint8_t> slice(std::size_t offset, std::size_t count) const
    {
        check(offset, count);
        return {data_ + offset, count};
    }
    std::uint8_t readU8(std::size_t offset) const
    {
        check(offset, 1);
        return data_[offset];
    }
    std::uint16_t readU16(std::size_t offset) const
    {
        check(offset, 2);
        return le16(offset);
    }
    std::uint32_t readU32(std::size_t offset) const
    {
        check(offset, 4);
        return le32(offset);
    }
    std::int32_t readI32(std::size_t offset) const { return static_cast<std::int32_t>(readU32(offset)); }
    // A zero-padded text field: at most `size` characters, up to the first zero byte.
    std::string readText(std::size_t offset, std::size_t size) const
    {
        check(offset, size);
        const auto* start = reinterpret_cast<const char*>(data_ + offset);
        const void* zero = std::memchr(start, 0, size);
        return std::string(start, zero ? static_cast<const char*>(zero) - start : size);
    }

    // --- unchecked reads: the caller has checked `has` for the bytes ---
    ByteView sub(std::size_t offset, std::size_t count) const { return {data_ + offset, count}; }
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

    // True when the bytes at `at` spell `tag`; false also when they are not there.
    bool matches(std::size_t at, const char* tag, std::size_t length) const
    {
        return has(at, length) && std::memcmp(data_ + at, tag, length) == 0;
    }

private:
    void check(std::size_t offset, std::size_t count) const
    {
        if (!has(offset, count))
            throw OutOfBytes();
    }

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
