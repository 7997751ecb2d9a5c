#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qrtool/qr/matrix.h"
#include "qrtool/qr/qr_symbol.h"
#include "qrtool/qr/symbol_encoder.h"
#include "tests/qrtool/qr/decoders.h"

namespace {

using qr::EncoderState;

// The state is about 90 KB: keep it off the test's stack.
struct Encoded {
  std::unique_ptr<EncoderState> state = std::make_unique<EncoderState>();
  std::vector<unsigned char> out = std::vector<unsigned char>(QR_MATRIX_BYTES, 0xFF);
  int result = 0;
};

Encoded encode(int level, int version, const std::string& text) {
  Encoded e;
  e.result = qr::encode_symbol(level, version, text.data(), static_cast<int>(text.size()), e.out.data(),
                               e.state.get());
  return e;
}

std::vector<int> bytes_of(const uint8_t* p, int n) { return std::vector<int>(p, p + n); }

TEST(QrEncoder, HelloWorldAtLevelMMatchesTheWorkedExample) {
  const Encoded e = encode(1, 0, "HELLO WORLD");
  ASSERT_EQ(e.result, 21);
  EXPECT_EQ(e.state->version, 1);
  const std::vector<int> data = {0x20, 0x5B, 0x0B, 0x78, 0xD1, 0x72, 0xDC, 0x4D,
                                 0x43, 0x40, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  const std::vector<int> ec = {0xC4, 0x23, 0x27, 0x77, 0xEB, 0xD7, 0xE7, 0xE2, 0x5D, 0x17};
  EXPECT_EQ(bytes_of(e.state->codewords, 16), data);
  EXPECT_EQ(bytes_of(e.state->codewords + 16, 10), ec);
  EXPECT_EQ(e.state->mask, 0);
  EXPECT_EQ(zxing_decode_matrix(e.out.data(), e.result), "HELLO WORLD");
}

TEST(QrEncoder, HelloWorldAtLevelLIsVersion1) {
  const Encoded e = encode(0, 0, "HELLO WORLD");
  EXPECT_EQ(e.result, 21);
  EXPECT_EQ(zxing_decode_matrix(e.out.data(), e.result), "HELLO WORLD");
}

}  // namespace
