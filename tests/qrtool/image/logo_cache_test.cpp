#include "qrtool/image/logo_cache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

namespace {

// A small valid PNG padded after its end chunk to exactly `bytes` bytes: the cache counts file
// sizes, the image itself may be tiny.
void write_png_of_size(const std::string& path, long bytes) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(s);
  std::string png = read_file_bytes(path);
  ASSERT_LT(static_cast<long>(png.size()), bytes);
  png.resize(bytes, '\0');
  write_file_bytes(path, png);
}

class LogoCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "c", "big"}) {
      const std::string path = dir.file(name) + ".png";
      write_png_of_size(path, name == std::string("big") ? 150000 : 40000);
    }
  }
  void TearDown() override { clear_logo_cache(); }

  std::string path(const char* name) const { return dir.file(name) + ".png"; }

  // Loads the logo as the composer does: from the cache, or from the file and offered.
  void load(const char* name) {
    const std::string p = path(name);
    cairo_surface_t* s = logo_cache_find(p.c_str());
    if (!s) {
      s = cairo_image_surface_create_from_png(p.c_str());
      ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
      logo_cache_offer(p.c_str(), s);
    }
    cairo_surface_destroy(s);
  }

  bool cached(const char* name) const {
    const auto* entries = logo_cache().entries;
    if (!entries) return false;
    for (const LogoCacheEntry& e : *entries)
      if (e.path == path(name)) return true;
    return false;
  }

  TempDir dir;
};

TEST_F(LogoCacheTest, EvictsTheLeastUsedAndTheEarliestAmongEquals) {
  struct Case {
    const char* loads;  // logo names in load order
    const char* kept;
    const char* evicted;
  } cases[] = {
      {"aab c", "ac", "b"},  // b has the lower use count
      {"ab c", "bc", "a"},   // a tie: the first cached goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loads);
    set_logo_cache_budget(100000);
    for (const char* p = c.loads; *p; ++p) {
      if (*p != ' ') load(std::string(1, *p).c_str());
    }
    for (const char* p = c.kept; *p; ++p) EXPECT_TRUE(cached(std::string(1, *p).c_str())) << *p;
    EXPECT_FALSE(cached(c.evicted));
    EXPECT_EQ(logo_cache().remaining_budget, 20000);
  }
}

TEST_F(LogoCacheTest, HitsCountUsesAndShareTheCachedImage) {
  set_logo_cache_budget(100000);
  load("a");
  cairo_surface_t* first = logo_cache_find(path("a").c_str());
  cairo_surface_t* second = logo_cache_find(path("a").c_str());
  EXPECT_EQ(first, second);
  EXPECT_EQ(logo_cache().entries->front().use_count, 3u);
  // Only the exact path text matches.
  EXPECT_EQ(logo_cache_find((dir.path() + "//a.png").c_str()), nullptr);
  cairo_surface_destroy(first);
  cairo_surface_destroy(second);
}

TEST_F(LogoCacheTest, BudgetMustExceedTheFileSize) {
  // 80 000 left and a 40 000-byte file fit; the next 40 000 with 40 000 left do not, so the
  // first is evicted to make room.
  set_logo_cache_budget(80000);
  load("a");
  load("b");
  EXPECT_FALSE(cached("a"));
  EXPECT_TRUE(cached("b"));
  EXPECT_EQ(logo_cache().remaining_budget, 40000);

  // A file larger than the whole budget empties the cache and is not kept itself.
  load("big");
  EXPECT_FALSE(cached("big"));
  EXPECT_TRUE(logo_cache().entries->empty());
  EXPECT_EQ(logo_cache().remaining_budget, 80000);
}

TEST_F(LogoCacheTest, OffOrResetCacheHoldsNoReference) {
  const std::string p = path("a");
  cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());

  for (int off : {0, -5}) {
    set_logo_cache_budget(off);
    logo_cache_offer(p.c_str(), s);
    EXPECT_EQ(logo_cache().entries, nullptr);
    EXPECT_EQ(logo_cache().remaining_budget, 0);
    EXPECT_EQ(cairo_surface_get_reference_count(s), 1u);
  }

  set_logo_cache_budget(100000);
  logo_cache_offer(p.c_str(), s);
  EXPECT_EQ(cairo_surface_get_reference_count(s), 2u);
  set_logo_cache_budget(50000);  // a new budget starts empty and lets go of the old entries
  EXPECT_EQ(cairo_surface_get_reference_count(s), 1u);
  EXPECT_FALSE(cached("a"));
  EXPECT_EQ(logo_cache().remaining_budget, 50000);

  logo_cache_offer(p.c_str(), s);
  clear_logo_cache();
  EXPECT_EQ(cairo_surface_get_reference_count(s), 1u);
  EXPECT_EQ(logo_cache().entries, nullptr);
  EXPECT_EQ(logo_cache().remaining_budget, 0);
  cairo_surface_destroy(s);
}

TEST_F(LogoCacheTest, EachThreadHasItsOwnCache) {
  set_logo_cache_budget(100000);
  load("a");
  std::thread([] {
    EXPECT_EQ(logo_cache().entries, nullptr);
    EXPECT_EQ(logo_cache().remaining_budget, 0);
    set_logo_cache_budget(1000);
  }).join();
  EXPECT_TRUE(cached("a"));
  EXPECT_EQ(logo_cache().remaining_budget, 60000);
}

}  // namespace
