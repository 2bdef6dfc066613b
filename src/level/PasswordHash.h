#pragma once
// The level password is kept only as a 24-bit hash; 0xBABE means no password.
#include <cstdint>
#include <string>

namespace tsl {

using PasswordHash = std::uint32_t;

constexpr PasswordHash NoPassword = 0xBABE;

// The low 24 bits of the CRC-32 (start value 0) of the password's bytes.
PasswordHash passwordHashOf(const std::string& password);

} // namespace tsl
