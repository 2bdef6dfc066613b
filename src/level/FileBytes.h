#pragma once
// Little-endian reads from bytes that came from a file. Every read checks its
// bounds first and throws OutOfBytes instead of reading past the end, so a
// reader can treat any short or lying file as one failure.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

namespace tsl {

class FileBytes {
public:
    struct OutOfBytes : std::runtime_error {
        OutOfBytes() : std::runtime_error("read past the end of the data") {}
    };

    explicit FileBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    bool contains(std::size_t offset, std::size_t length) const
    {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    std::span<const std::uint8_t> slice(std::size_t offset, std::size_t length) const
    {
        check(offset, length);
        return bytes_.subspan(offset, length);
    }

    std::uint8_t u8(std::size_t offset) const
    {
        check(offset, 1);
        return bytes_[offset];
    }
    std::uint16_t u16(std::size_t offset) const
    {
        check(offset, 2);
        return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
    }
    std::uint32_t u32(std::size_t offset) const
    {
        check(offset, 4);
        return static_cast<std::uint32_t>(bytes_[offset]) | (static_cast<std::uint32_t>(bytes_[offset + 1]) << 8)
               | (static_cast<std::uint32_t>(bytes_[offset + 2]) << 16)
               | (static_cast<std::uint32_t>(bytes_[offset + 3]) << 24);
    }
    std::int32_t i32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }

    // A zero-padded text field: at most `size` characters, up to the first zero byte.
    std::string text(std::size_t offset, std::size_t size) const
    {
        check(offset, size);
        const auto* start = reinterpret_cast<const char*>(bytes_.data() + offset);
        const void* zero = std::memchr(start, 0, size);
        return std::string(start, zero ? static_cast<const char*>(zero) - start : size);
    }

private:
    void check(std::size_t offset, std::size_t length) const
    {
        if (!contains(offset, length))
            throw OutOfBytes();
    }

    std::span<const std::uint8_t> bytes_;
};

// The writing side: little-endian stores into a buffer of fixed size.
class FieldWriter {
public:
    explicit FieldWriter(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

    void u8(std::size_t offset, std::uint32_t v) { at(offset, 1)[0] = static_cast<std::uint8_t>(v); }
    void u16(std::size_t offset, std::uint32_t v)
    {
        std::uint8_t* p = at(offset, 2);
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
    }
    void u32(std::size_t offset, std::uint32_t v)
    {
        std::uint8_t* p = at(offset, 4);
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    // Copies at most `size` characters; the rest of the field stays zero.
    void text(std::size_t offset, std::size_t size, const std::string& s)
    {
        std::uint8_t* p = at(offset, size);
        std::memcpy(p, s.data(), s.size() < size ? s.size() : size);
    }

private:
    std::uint8_t* at(std::size_t offset, std::size_t length)
    {
        if (offset > bytes_.size() || length > bytes_.size() - offset)
            throw std::out_of_range("write past the end of a fixed block");
        return bytes_.data() + offset;
    }

    std::span<std::uint8_t> bytes_;
};

} // namespace tsl
