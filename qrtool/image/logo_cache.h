// Loaded logo images kept per thread under a byte budget, so that a program that renders many
// codes reads each logo file once. The budget counts PNG file sizes, not decoded images.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

struct LogoCacheEntry {
  std::string path;
  cairo_surface_t* surface;  // one reference held by the cache
  unsigned use_count;
  long file_size;
};

struct LogoCache {
  int remaining_budget = 0;  // 0 while the cache is off
  std::vector<LogoCacheEntry>* entries = nullptr;  // none while the cache is off

  LogoCache() = default;
  LogoCache(const LogoCache&) = delete;
  LogoCache& operator=(const LogoCache&) = delete;
  ~LogoCache();
};

// This thread's cache, part of its image settings.
LogoCache& logo_cache();

// 0 or less turns the cache off; a positive budget starts an empty cache, releasing the
// entries held before.
void set_logo_cache_budget(int bytes);
// Releases every entry and turns the cache off.
void clear_logo_cache();

// The cached image of exactly this path as a new reference (counted as one more use), or null.
cairo_surface_t* logo_cache_find(const char* path);
// Offers a freshly loaded image of path; the cache takes its own reference when the file fits
// the budget, evicting the least-used entries (the earliest cached among equals) to make room.
void logo_cache_offer(const char* path, cairo_surface_t* surface);
