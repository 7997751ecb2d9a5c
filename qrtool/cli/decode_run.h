#pragma once

// One run of quorvexdecode: a quorvex base32hex text on standard input, the document as XML on
// standard output. Failures write the one error line to standard error, as quorvexqr does, and
// return the error code as the exit status.
int run_quorvexdecode(int argc, char** argv);
