// MD5 through OpenSSL's EVP interface (desktop builds).
#if !defined(__EMSCRIPTEN__)
#include "sdk/core/net/Md5Digest.h"

#include <openssl/evp.h>

namespace Mox::SDK {

std::optional<std::array<uint8_t, 16>> Md5Digest(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16)
    return std::nullopt;
  std::array<uint8_t, 16> out{};
  for (unsigned int i = 0; i < 16; ++i) out[i] = digest[i];
  return out;
}

}  // namespace Mox::SDK
#endif
