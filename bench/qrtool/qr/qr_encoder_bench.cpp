// qr_encode_symbol against libqrencode on the same texts, level L, automatic version.
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <random>
#include <string>

#include "qrtool/qr/qr_symbol.h"

namespace {

// base32hex texts as the tool encodes them, long enough for versions 3, 10 and 40 at level L.
std::string base32hex_text(int version) {
  const int length = version == 3 ? 70 : version == 10 ? 380 : 4200;
  const char* alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  std::mt19937 rng(static_cast<unsigned>(version));
  std::string text;
  for (int i = 0; i < length; ++i) text += alphabet[rng() % 32];
  return text;
}

void BM_QuorvexEncoder(benchmark::State& state) {
  const int version = static_cast<int>(state.range(0));
  const std::string text = base32hex_text(version);
  unsigned char out[QR_MATRIX_BYTES];
  if (qr_encode_symbol(0, 0, text.c_str(), 0, out) != 4 * version + 17) {
    state.SkipWithError("unexpected version");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(qr_encode_symbol(0, 0, text.c_str(), 0, out));
    benchmark::ClobberMemory();
  }
}

void BM_Libqrencode(benchmark::State& state) {
  const int version = static_cast<int>(state.range(0));
  const std::string text = base32hex_text(version);
  QRcode* probe = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
  const bool same = probe && probe->version == version;
  QRcode_free(probe);
  if (!same) {
    state.SkipWithError("unexpected version");
    return;
  }
  for (auto _ : state) {
    QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    benchmark::DoNotOptimize(code->data);
    QRcode_free(code);
  }
}

BENCHMARK(BM_QuorvexEncoder)->Arg(3)->Arg(10)->Arg(40);
BENCHMARK(BM_Libqrencode)->Arg(3)->Arg(10)->Arg(40);

}  // namespace
