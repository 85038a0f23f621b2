#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_PROFILE
#error "crc32.h is private to its module: include platform/profile/profile_store.h instead"
#endif
// CRC-32 (the IEEE 802.3 / zlib polynomial, reflected, initial and final value 0xFFFFFFFF), used
// by the profile file to notice truncation, disk damage and hand edits. It is not a security
// measure: anyone can recompute it.

#include <cstdint>
#include <string_view>

namespace kestrel {

// Checksum of `bytes`. crc32("123456789") == 0xCBF43926.
std::uint32_t crc32(std::string_view bytes);

}  // namespace kestrel
