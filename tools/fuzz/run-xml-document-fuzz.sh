#!/usr/bin/env bash
# Builds the XML document fuzzer with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs it for the given number of seconds (default 300), starting from the
# sample documents. Not part of CI (it needs clang, Debian package clang): run it by hand after
# changing the reader or the rules.
#   bash tools/fuzz/run-xml-document-fuzz.sh [seconds] [jobs]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-300}
jobs=${2:-1}
out=build-fuzz
mkdir -p "$out/corpus" "$out/artifacts"
cp samples/*.xml "$out/corpus/"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -ffp-contract=off -I. $(xml2-config --cflags) \
  tools/fuzz/xml_document_fuzz.cpp qrtool/base/error_state.cpp qrtool/base/shared_library.cpp \
  qrtool/document/*.cpp \
  $(xml2-config --libs) -o "$out/xml_document_fuzz"
# From inside build-fuzz/, so that the workers' fuzz-N.log files land there too.
cd "$out"
./xml_document_fuzz -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
  -dict=../tools/fuzz/quorvex.dict -max_len=4096 -artifact_prefix=artifacts/ \
  -print_final_stats=1 corpus
