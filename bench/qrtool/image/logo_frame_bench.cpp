// Composing a framed code from the shipped logos, loading the logo file every time (as the
// command line does) and with the logo cache on (as a program rendering many codes would).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "qrtool/image/logo_cache.h"
#include "qrtool/image/logo_frame.h"

namespace {

// A pay document's text as the command line hands it on (header 0x00 0x00, 159 characters).
const char* const pay_text =
    "0006I000AMT95APVCPEAKC1Q7FEI56GBDT8LQ4M61FDOK2V2TLNST4MFSN4SRN7BJ39T7M3SVRQ6HNOIT1AFKDPC"
    "5FAB7T18C17DMQJ1RQ4LMNE46836I017F8HFTJULBLLA1VPJ5DONU8N13L22PE2PI931C00";

void compose(benchmark::State& state, int cache_budget) {
  set_logo_cache_budget(cache_budget);
  for (auto _ : state) {
    cairo_surface_t* s = nullptr;
    if (compose_logo_surface(&s, pay_text, 0, 0, true, ZARN_BIN_DIR "/logo/")) {
      state.SkipWithError("compose_logo_surface failed");
      break;
    }
    cairo_surface_destroy(s);
  }
  clear_logo_cache();
}

void BM_ComposeLoadingTheLogo(benchmark::State& state) { compose(state, 0); }
void BM_ComposeWithTheCache(benchmark::State& state) { compose(state, 1 << 20); }

void BM_RenderPngMemoryWithTheCache(benchmark::State& state) {
  set_logo_cache_budget(1 << 20);
  for (auto _ : state) {
    unsigned char* bytes = nullptr;
    size_t length = 0;
    if (render_logo_png_memory(pay_text, 0, 0, true, ZARN_BIN_DIR "/logo/", &bytes, &length)) {
      state.SkipWithError("render_logo_png_memory failed");
      break;
    }
    std::free(bytes);
  }
  clear_logo_cache();
}

}  // namespace

BENCHMARK(BM_ComposeLoadingTheLogo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeWithTheCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPngMemoryWithTheCache)->Unit(benchmark::kMillisecond);
