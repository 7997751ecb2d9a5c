#include "qrtool/image/logo_cache.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>

#include "qrtool/image/cairo_library.h"
#include "qrtool/image/image_settings.h"

namespace {

void release_entries(LogoCache& c) {
  if (!c.entries) return;
  for (LogoCacheEntry& entry : *c.entries) cairo().surface_destroy(entry.surface);
  delete c.entries;
  c.entries = nullptr;
}

// Taken from the directory entry: a FIFO or device is never opened (nor cached).
long file_size(const char* path) {
  struct stat status;
  if (stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return static_cast<long>(status.st_size);
}

void evict_one(LogoCache& c) {
  auto& entries = *c.entries;
  auto victim = entries.begin();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->use_count < victim->use_count) victim = it;
  }
  c.remaining_budget += static_cast<int>(victim->file_size);
  cairo().surface_destroy(victim->surface);
  entries.erase(victim);
}

}  // namespace

LogoCache::~LogoCache() { release_entries(*this); }

LogoCache& logo_cache() { return image_settings().logo_cache; }

void set_logo_cache_budget(int bytes) {
  LogoCache& cache = logo_cache();
  release_entries(cache);
  cache.remaining_budget = 0;
  if (bytes <= 0) return;
  cache.entries = new (std::nothrow) std::vector<LogoCacheEntry>();
  if (!cache.entries) {
    std::fputs("warning cache tool memory is not used", stderr);
    return;
  }
  cache.remaining_budget = bytes;
}

void clear_logo_cache() { set_logo_cache_budget(0); }

cairo_surface_t* logo_cache_find(const char* path) {
  LogoCache& cache = logo_cache();
  if (!cache.entries) return nullptr;
  for (LogoCacheEntry& entry : *cache.entries) {
    if (entry.path == path) {
      ++entry.use_count;
      return cairo().surface_reference(entry.surface);
    }
  }
  return nullptr;
}

void logo_cache_offer(const char* path, cairo_surface_t* surface) {
  LogoCache& cache = logo_cache();
  if (!cache.entries) return;
  const long size = file_size(path);
  if (size < 0) return;
  while (cache.remaining_budget <= size && !cache.entries->empty()) evict_one(cache);
  if (cache.remaining_budget <= size) return;
  try {
    cache.entries->push_back({path, surface, 1, size});
  } catch (const std::bad_alloc&) {
    return;  // an image that cannot be recorded is simply not cached
  }
  cairo().surface_reference(surface);
  cache.remaining_budget -= static_cast<int>(size);
}
