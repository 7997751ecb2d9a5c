// The test seam of the start: "kont" logs the first user of the user table in, "zarnproc" is a
// main window that is one message box ("HLAVNÉ MENU") waiting for its answer.
#pragma once

void script_login_and_main_window();
// Takes the two names out again.
void remove_scripted_login();
