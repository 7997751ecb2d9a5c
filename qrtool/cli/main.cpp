#include "qrtool/cli/run.h"

int main(int argc, char** argv) { return run_quorvexqr(argc, argv); }
