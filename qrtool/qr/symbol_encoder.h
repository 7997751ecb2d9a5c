// The encoding sequence over a caller-owned state, so that tests can look at its stages.
#pragma once

#include "qrtool/qr/encoder_state.h"

namespace qr {

int encode_symbol(int level, int version, const char* text, int length, unsigned char* out,
                  EncoderState* state);

}  // namespace qr
