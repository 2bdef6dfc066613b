/*
 * Hashes a password with zlib's crc32 and keeps the low 24 bits.
 */
#include "level/PasswordHash.h"

#include <zlib.h>

namespace tsl {

PasswordHash passwordHashOf(const std::string& password)
{
    const auto* bytes = reinterpret_cast<const Bytef*>(password.data());
    return static_cast<PasswordHash>(crc32(0L, bytes, static_cast<uInt>(password.size())) & 0xFFFFFFu);
}

} // namespace tsl
