#include "shell/startup/sequence/occupancy.h"

#include <optional>

#include "runtime/disk/host_file.h"
#include "runtime/disk/host_path.h"
#include "runtime/error/runtime_error.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/util/text.h"

namespace zarn::startup {
namespace {

using runtime::disk::File;

struct Flag {
  File file;
  std::string path;
};
std::optional<Flag> g_flag;

// A few rounds: between opening the file and locking it, the holder may have deleted it at its
// end; the lock then sits on a file that has no name any more.
constexpr int kRounds = 3;

}  // namespace

Occupancy take_occupancy(const std::string& host_dir) {
  release_occupancy();
  const std::string path = host_dir + (host_dir.ends_with('/') ? "" : "/") + std::string(kOccupancyFile);
  for (int round = 0; round < kRounds; ++round) {
    File file;
    try {
      file = File::open(path, runtime::disk::OpenMode::kCreateOrOpen);
    } catch (const runtime::RuntimeError&) {
      return Occupancy::kCannotCreate;
    }
    if (!file.try_lock(0, 1, runtime::disk::LockKind::kExclusive)) return Occupancy::kHeldElsewhere;
    try {
      File named = File::open(path, runtime::disk::OpenMode::kReadOnly);
      if (!(named.id() == file.id())) continue;
    } catch (const runtime::RuntimeError&) {
      continue;
    }
    g_flag = Flag{std::move(file), path};
    return Occupancy::kHeldHere;
  }
  return Occupancy::kCannotCreate;
}

void release_occupancy() {
  if (!g_flag) return;
  try {
    runtime::disk::remove_file(g_flag->path);
  } catch (const runtime::RuntimeError&) {
    // the end reports nothing; the lock still goes with the file
  }
  g_flag.reset();
}

bool holds_occupancy() { return g_flag.has_value(); }

void wo_obsad() {
  Session& s = publics();
  const std::string& z7 = s.zarn.text(7);
  const char mode = z7.empty() ? 'I' : z7[0];
  if (!s.zarn.logical(5) || mode == 'I') return;
  const int icon = mode == 'C' ? 16 : 64;
  auto tell = [&](std::string_view text) {
    mess_box(t1250(text), "", "", "", "", "", icon, t1250("systém ZARNUC: správa o chybe"));
  };
  const std::string work_dir = s.pathik(4);
  if (!s.disk().is_directory(work_dir)) {
    if (at(z7, 5) == "N") tell("váš pracovný work neexistuje");
    return;
  }
  switch (take_occupancy(s.disk().host_path(work_dir).string())) {
    case Occupancy::kHeldHere:
      s.zarn.put(7, 2, "N");
      break;
    case Occupancy::kHeldElsewhere:
      s.zarn.put(7, 2, "A");
      tell("váš pracovný work je už obsadený");
      break;
    case Occupancy::kCannotCreate:
      s.zarn.put(7, 2, "A");
      tell("work sa nedá obsadiť");
      break;
  }
}

}  // namespace zarn::startup
