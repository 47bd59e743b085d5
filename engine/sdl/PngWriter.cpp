// The PNG writer: signature, IHDR, IDAT chunks as deflate produces them, IEND.
#include "engine/sdl/PngWriter.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include <zlib.h>

namespace engine {

namespace {

// Streams a 32-bit surface to disk while holding just one filtered row and one 64 KiB output
// buffer. WritePng checks the surface, writes the fixed header, then feeds the rows from top to
// bottom into a single deflate stream; its pump step drains the compressed bytes, and WriteChunk
// frames each batch with length and CRC. A failed write clears ok, which skips the remaining rows
// and chunks but still reaches deflateEnd.
void PutBigEndian(uint8_t* out, uint32_t v) {
  out[0] = static_cast<uint8_t>(v >> 24);
  out[1] = static_cast<uint8_t>(v >> 16);
  out[2] = static_cast<uint8_t>(v >> 8);
  out[3] = static_cast<uint8_t>(v);
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
bool WriteChunk(FILE* f, const char type[4], const uint8_t* data, size_t size) {
  uint8_t head[8];
  PutBigEndian(head, static_cast<uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  // IEND passes a null pointer here, and crc32 answers null with its starting value, which would
  // throw away the CRC of the type.
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  uint8_t tail[4];
  PutBigEndian(tail, static_cast<uint32_t>(crc));
  return std::fwrite(head, 1, 8, f) == 8 && (size == 0 || std::fwrite(data, 1, size, f) == size) &&
         std::fwrite(tail, 1, 4, f) == 4;
}

}  // namespace

bool WritePng(const SDL_Surface* surface, const std::string& path, std::string& error, PngAlpha alpha) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || surface->w <= 0 || surface->h <= 0) {
    error = "not an ARGB8888 image";
    return false;
  }
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  const int w = surface->w, h = surface->h;
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t header[13];
  PutBigEndian(header, static_cast<uint32_t>(w));
  PutBigEndian(header + 4, static_cast<uint32_t>(h));
  header[8] = 8;   // bits per channel
  header[9] = 6;   // RGBA
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering
  header[12] = 0;  // not interlaced
  bool ok = std::fwrite(kSignature, 1, 8, file.get()) == 8 && WriteChunk(file.get(), "IHDR", header, sizeof header);

  z_stream z{};
  if (ok && deflateInit(&z, Z_BEST_SPEED) != Z_OK) {
    error = "deflate cannot start";
    return false;
  }
  // One filter byte, then four bytes per pixel: a width of 1920 needs 7681.
  std::vector<uint8_t> row(1 + static_cast<size_t>(w) * 4);
  std::vector<uint8_t> out(1 << 16);
  // Runs deflate until it leaves room in the buffer, which means it has taken all the input, so
  // the caller may reuse row. When output fills the buffer exactly, one more call may produce
  // nothing; that is not an error, and no empty chunk is written.
  auto pump = [&](int flush) {
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      if (deflate(&z, flush) == Z_STREAM_ERROR) return false;
      const size_t produced = out.size() - z.avail_out;
      if (produced > 0 && !WriteChunk(file.get(), "IDAT", out.data(), produced)) return false;
    } while (z.avail_out == 0);
    return true;
  };
  const uint32_t alphaOr = alpha == PngAlpha::Opaque ? 0xFF000000u : 0u;
  for (int y = 0; ok && y < h; ++y) {
    // The pitch is in bytes and can exceed w * 4, so the row is found before the cast to pixels.
    const auto* px =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    row[0] = 1;  // Sub: each byte less the same channel of the pixel to its left
    uint8_t prev[4] = {0, 0, 0, 0};
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px[x] | alphaOr;
      const uint8_t rgba[4] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                               static_cast<uint8_t>(p >> 24)};
      uint8_t* o = &row[1 + static_cast<size_t>(x) * 4];
      for (int c = 0; c < 4; ++c) {
        // Wraps modulo 256, as the reader's addition does: 10 after 250 is stored as 16, and 250 +
        // 16 comes back to 10.
        o[c] = static_cast<uint8_t>(rgba[c] - prev[c]);
        prev[c] = rgba[c];
      }
    }
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    ok = pump(Z_NO_FLUSH);
  }
  ok = ok && pump(Z_FINISH);
  deflateEnd(&z);
  ok = ok && WriteChunk(file.get(), "IEND", nullptr, 0);
  // Pushes out what stdio still buffers, so that a full disk can show in the result.
  if (ok && std::fflush(file.get()) != 0) ok = false;
  if (!ok && error.empty()) error = std::strerror(errno);
  return ok;
}

}  // namespace engine
