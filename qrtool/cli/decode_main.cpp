#include "qrtool/cli/decode_run.h"

int main(int argc, char** argv) { return run_quorvexdecode(argc, argv); }
