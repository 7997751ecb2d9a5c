#include "qrtool/base/text_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextBuffer, GrowsByTheWrittenLengthRoundedDownPlusOneStep) {
  TextBuffer b;
  ASSERT_EQ(text_buffer_init(&b), 0);
  EXPECT_EQ(b.capacity, 1024u);
  const std::string k(5000, 'k');
  struct Step { size_t n; size_t capacity; size_t size; };
  const Step steps[] = {
      {1, 1024, 1},        // fits
      {1023, 1024, 1024},  // exactly full
      {1, 2048, 1025},     // 1 rounds down to 0, plus 1024
      {2500, 2048 + 2048 + 1024, 3525},
  };
  for (const Step& s : steps) {
    ASSERT_EQ(text_buffer_write(&b, k.data(), s.n), 0);
    EXPECT_EQ(b.capacity, s.capacity) << "after writing " << s.n;
    EXPECT_EQ(b.size, s.size);
  }
  text_buffer_release(&b);
}

TEST(TextBuffer, RewindOverwritesAndReadStopsAtSize) {
  TextBuffer b;
  ASSERT_EQ(text_buffer_init(&b), 0);
  text_buffer_write(&b, "abcdef", 6);
  text_buffer_rewind(&b);
  text_buffer_write(&b, "XY", 2);
  EXPECT_EQ(b.size, 6u);  // size is the highest position written
  EXPECT_EQ(text_buffer_remaining(&b), 4u);
  char out[16] = {};
  EXPECT_EQ(text_buffer_read(&b, out, sizeof out), 4u);
  EXPECT_STREQ(out, "cdef");
  text_buffer_rewind(&b);
  EXPECT_EQ(text_buffer_read(&b, out, 3), 3u);
  EXPECT_EQ(std::string(out, 3), "XYc");
  text_buffer_release(&b);
}

}  // namespace
