// Helpers shared by the particle tests: log capture and fixture builders.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"

namespace particles_test {

// The lines logged with the "particles" tag.
struct ParticleLog : testing_support::LogCapture {
  ParticleLog() : LogCapture("particles") {}
};

// <plist><dict>body</dict></plist> with the usual header an editor writes.
inline std::string plistWith(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n" +
         body + "</dict>\n</plist>\n";
}

inline std::string realKey(const std::string& key, const std::string& value) {
  return "<key>" + key + "</key><real>" + value + "</real>\n";
}
inline std::string intKey(const std::string& key, const std::string& value) {
  return "<key>" + key + "</key><integer>" + value + "</integer>\n";
}

// ---- PNG chunks, compression and base64, as editors embed pictures ----

inline void appendChunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
  auto be32 = [&png](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<unsigned char>(v >> shift));
  };
  be32(static_cast<uint32_t>(data.size()));
  std::vector<unsigned char> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  be32(static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A PNG whose header claims width x height RGBA pixels; `idat` is its only
// data chunk (none when empty), so it may be cut short or hold nothing.
inline std::vector<unsigned char> pngWithHeader(uint32_t width, uint32_t height,
                                                const std::vector<unsigned char>& idat = {}) {
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<unsigned char>(v >> shift));
  header.insert(header.end(), {8, 6, 0, 0, 0});
  appendChunk(png, "IHDR", header);
  if (!idat.empty()) appendChunk(png, "IDAT", idat);
  appendChunk(png, "IEND", {});
  return png;
}

// windowBits 15 writes a zlib stream, 15 + 16 a gzip one.
inline std::vector<unsigned char> deflated(const std::vector<unsigned char>& in, int windowBits) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<unsigned char> out(deflateBound(&z, in.size()) + 32);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Wrapped every 60 characters, as editors do.
inline std::string base64(const std::vector<unsigned char>& in) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    uint32_t n = uint32_t(in[i]) << 16;
    if (i + 1 < in.size()) n |= uint32_t(in[i + 1]) << 8;
    if (i + 2 < in.size()) n |= in[i + 2];
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += i + 1 < in.size() ? alphabet[(n >> 6) & 63] : '=';
    out += i + 2 < in.size() ? alphabet[n & 63] : '=';
    if (out.size() % 61 == 60) out += '\n';
  }
  return out;
}

inline std::string textureKey(const std::string& data) {
  return "<key>textureImageData</key>\n<string>" + data + "</string>\n";
}

}  // namespace particles_test
