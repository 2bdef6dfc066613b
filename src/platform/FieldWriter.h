#pragma once
// Little-endian stores into a buffer of fixed size, the writing counterpart
// of ByteView's checked reads: a store outside the buffer is a programming
// error and throws instead of writing past it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

namespace tsl {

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
