#include "qrtool/codec/field_sequence.h"

#include <algorithm>

namespace {

constexpr int kDefaultSequenceLimit = 550;
thread_local int t_sequence_limit = kDefaultSequenceLimit;

}  // namespace

void sequence_append(FieldSequence* sequence, const char* text) {
  std::string field = text ? text : "";
  std::replace(field.begin(), field.end(), '\t', ' ');
  sequence->fields.push_back(std::move(field));
}

size_t sequence_joined_length(const FieldSequence& sequence) {
  if (sequence.fields.empty()) return 0;
  size_t length = sequence.fields.size() - 1;
  for (const std::string& field : sequence.fields) length += field.size();
  return length;
}

void sequence_join(const FieldSequence& sequence, char* buffer) {
  char* out = buffer;
  for (size_t i = 0; i < sequence.fields.size(); ++i) {
    if (i) *out++ = '\t';
    out = std::copy(sequence.fields[i].begin(), sequence.fields[i].end(), out);
  }
  *out = '\0';
}

void parse_sequence(const char* text, size_t length, uint16_t header, FieldSequence* sequence) {
  sequence->header = header;
  sequence->fields.clear();
  sequence->position = 0;
  const char* end = text + length;
  const char* start = text;
  for (;;) {
    const char* tab = std::find(start, end, '\t');
    sequence->fields.emplace_back(start, tab);
    if (tab == end) break;
    start = tab + 1;
  }
}

const char* sequence_next(FieldSequence* sequence) {
  if (sequence->position >= sequence->fields.size()) return nullptr;
  const std::string& field = sequence->fields[sequence->position++];
  return field.empty() ? nullptr : field.c_str();
}

int sequence_limit() { return t_sequence_limit; }
void set_sequence_limit(int limit) { t_sequence_limit = limit; }
