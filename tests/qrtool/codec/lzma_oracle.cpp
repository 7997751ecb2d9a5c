#include "tests/qrtool/codec/lzma_oracle.h"

#include <gtest/gtest.h>
#include <lzma.h>

std::vector<unsigned char> liblzma_raw_decode(const unsigned char* stream, size_t length, size_t size) {
  lzma_options_lzma options{};
  lzma_lzma_preset(&options, 9);
  options.dict_size = 0x20000;
  options.lc = 3;
  options.lp = 0;
  options.pb = 2;
  const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream strm = LZMA_STREAM_INIT;
  std::vector<unsigned char> out(size);
  if (lzma_raw_decoder(&strm, filters) != LZMA_OK) {
    ADD_FAILURE() << "liblzma refused the LZMA1 filter";
    return {};
  }
  strm.next_in = stream;
  strm.avail_in = length;
  strm.next_out = out.data();
  strm.avail_out = out.size();
  // Without an end marker the decoder stops when the exact output size is reached.
  lzma_ret ret = LZMA_OK;
  while (strm.avail_out > 0 && ret == LZMA_OK) ret = lzma_code(&strm, LZMA_RUN);
  const size_t produced = size - strm.avail_out;
  lzma_end(&strm);
  EXPECT_TRUE(ret == LZMA_OK || ret == LZMA_STREAM_END) << "liblzma status " << ret;
  EXPECT_EQ(produced, size);
  out.resize(produced);
  return out;
}
