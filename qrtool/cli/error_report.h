#pragma once

// Writes the one error line of the recorded error to standard error and returns code, so that
// both programs end a failed run with "return report_error(status);".
int report_error(int code);
