// The first user of an installation whose user table holds no active user.
#pragma once

namespace zarn::startup {

// Under a file lock of the open user table, appends a user from the system-user template's
// first record, or the system user. A template that is there but cannot be opened, or holds
// fewer than two records, ends the start (zarn(2) = 0); without the lock nothing is created.
void first_user();

}  // namespace zarn::startup
