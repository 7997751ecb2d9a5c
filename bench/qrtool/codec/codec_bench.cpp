// The transport encoding of one document, step by step: the whole XML-to-text encoding, the
// LZMA compression alone (which dominates it) and the whole way back.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qrtool/codec/compression.h"
#include "qrtool/codec/decode.h"
#include "qrtool/codec/encode.h"
#include "qrtool/document/xml_writer.h"

namespace {

const char* const kSamples[] = {"pay", "invoice", "invoice-items"};

std::string sample(int index) {
  std::ifstream in(std::string(ZARN_SOURCE_DIR) + "/samples/" + kSamples[index] + ".xml", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string encoded(const std::string& xml) {
  char* text = nullptr;
  size_t length = 0;
  if (encode_xml(xml.data(), xml.size(), &text, &length)) std::abort();
  std::string result(text, length);
  std::free(text);
  return result;
}

void EncodeXml(benchmark::State& state) {
  const std::string xml = sample(static_cast<int>(state.range(0)));
  state.SetLabel(kSamples[state.range(0)]);
  for (auto _ : state) {
    char* text = nullptr;
    size_t length = 0;
    benchmark::DoNotOptimize(encode_xml(xml.data(), xml.size(), &text, &length));
    std::free(text);
  }
}
BENCHMARK(EncodeXml)->DenseRange(0, 2);

// A payload of the largest size the default limit allows.
void CompressPayload(benchmark::State& state) {
  std::vector<unsigned char> payload(554);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<unsigned char>("A1\tEUR\t12.5\t"[i % 12]);
  std::vector<unsigned char> tail(frame_bound(550));
  for (auto _ : state) {
    size_t capacity = tail.size();
    benchmark::DoNotOptimize(compress_payload(payload.data(), payload.size(), tail.data(), &capacity));
  }
}
BENCHMARK(CompressPayload);

void DecodeToXml(benchmark::State& state) {
  const std::string text = encoded(sample(static_cast<int>(state.range(0))));
  state.SetLabel(kSamples[state.range(0)]);
  for (auto _ : state) {
    Document* document = nullptr;
    if (decode_document(text.data(), text.size(), &document)) std::abort();
    char* xml = nullptr;
    benchmark::DoNotOptimize(write_xml_document(document, &xml, nullptr));
    destroy_document(document);
    std::free(xml);
  }
}
BENCHMARK(DecodeToXml)->DenseRange(0, 2);

}  // namespace
