#pragma once

// One run of quorvexdecode: a quorvex base32hex text on standard input, or with --image FILE the
// QR code of a PNG or JPEG picture (standard input is then not read), the document as XML on
// standard output. Failures write the one error line to standard error, as quorvexqr does, and
// return the error code as the exit status.
int run_quorvexdecode(int argc, char** argv);
