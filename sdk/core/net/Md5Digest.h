// The MD5 digest that request signing uses, behind one function so that each platform links
// its own implementation: OpenSSL on the desktop (Md5DigestOpenSsl.cpp), libmd's MD5 in the
// browser build (Md5DigestLibmd.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Mox::SDK {

// The 16 digest bytes of `data`; none when the digest could not be computed.
std::optional<std::array<uint8_t, 16>> Md5Digest(std::string_view data);

}  // namespace Mox::SDK
