// A fingerprint of a status block, so that any change in the arithmetic of a
// whole run shows as a changed number.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kordun_test {

// 64-bit FNV-1a over the bytes.
inline uint64_t Fnv1a(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint64_t hash = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace kordun_test
