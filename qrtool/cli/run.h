#pragma once

// One run of quorvexqr: options, standard input, the quorvex text, the image. Writes the success
// line or the one error line and returns the exit status (the error code).
int run_quorvexqr(int argc, char** argv);
