// MD5 through libmd's implementation (the browser build, which has no OpenSSL).
#if defined(__EMSCRIPTEN__)
#include "sdk/core/net/Md5Digest.h"

#include <md5.h>

namespace Mox::SDK {

std::optional<std::array<uint8_t, 16>> Md5Digest(std::string_view data) {
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const uint8_t*>(data.data()), data.size());
  std::array<uint8_t, 16> out{};
  MD5Final(out.data(), &context);
  return out;
}

}  // namespace Mox::SDK
#endif
