// The whole quorvexqr process against qrencode on the same text, measured side by side in pairs:
// each pair times a batch of runs of each program, in an order that alternates from pair to
// pair, so that the machine's load drifts over both alike. The usage-only run of quorvexqr (no
// argument: the program's start and end with nothing read or written) is the floor of what
// linking and loading cost. Prints median and range of the ratios over the pairs.
//
// Both the wall time and the CPU time (user and system, from wait4) are given: on a shared
// machine the CPU time is the steadier of the two, since waiting for a processor is not in it.
//
// Usage: process_pairs QUORVEXQR TEXT_FILE [pairs] [runs per batch] [output directory]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  const char* name;
  std::vector<std::string> argv;
};

double seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

// One run: standard input from the text file, output to /dev/null; returns the child's CPU time
// in seconds. Aborts when the program fails, since a failing run would time nothing useful.
double run_once(const Command& command, const char* input) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, input, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& arg : command.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(2);
  }
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed with status %d\n", command.name, status);
    std::exit(2);
  }
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Batch {
  double wall_ms, cpu_ms;  // means of one run
};

Batch batch(const Command& command, const char* input, int runs) {
  double cpu = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) cpu += run_once(command, input);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return {spent.count() / runs, cpu * 1000 / runs};
}

struct Summary {
  double median, low, high;
};

Summary summarize(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

void print(const char* what, const Summary& s, const char* unit) {
  std::printf("%-34s median %7.3f%s  range %.3f - %.3f\n", what, s.median, unit, s.low, s.high);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s QUORVEXQR TEXT_FILE [pairs] [runs per batch] [output directory]\n",
                 argv[0]);
    return 2;
  }
  const std::string quorvexqr = argv[1];
  const char* input = argv[2];
  const int pairs = argc > 3 ? std::atoi(argv[3]) : 30;
  const int runs = argc > 4 ? std::atoi(argv[4]) : 20;
  const std::string out_dir = argc > 5 ? argv[5] : "/tmp";
  const Command ours{"quorvexqr -i=base32hex --no_logo", {quorvexqr, "-i=base32hex", "--no_logo", "-f=" + out_dir + "/process_pairs_q.png"}};
  const Command usage{"quorvexqr (usage only)", {quorvexqr}};
  const Command theirs{"qrencode -o", {"/usr/bin/qrencode", "-o", out_dir + "/process_pairs_r.png"}};

  // Per program: wall and CPU means of each pair's batch; the ratios are taken within a pair.
  std::vector<double> wall[3], cpu[3], wall_ratio[2], cpu_ratio[2];
  const Command* commands[3] = {&ours, &theirs, &usage};
  for (int pair = 0; pair < pairs; ++pair) {
    Batch b[3];
    for (int k = 0; k < 3; ++k) {
      const int which = pair % 2 == 0 ? k : 2 - k;  // the order alternates from pair to pair
      b[which] = batch(*commands[which], input, runs);
    }
    for (int k = 0; k < 3; ++k) {
      wall[k].push_back(b[k].wall_ms);
      cpu[k].push_back(b[k].cpu_ms);
    }
    for (int k : {0, 2}) {
      wall_ratio[k / 2].push_back(b[k].wall_ms / b[1].wall_ms);
      cpu_ratio[k / 2].push_back(b[k].cpu_ms / b[1].cpu_ms);
    }
  }
  std::printf("%d pairs, %d runs per batch; wall time, then CPU time (user + system)\n", pairs, runs);
  for (int k = 0; k < 3; ++k) print(commands[k]->name, summarize(wall[k]), " ms");
  print("ratio quorvexqr / qrencode", summarize(wall_ratio[0]), "x");
  print("ratio usage only / qrencode", summarize(wall_ratio[1]), "x");
  for (int k = 0; k < 3; ++k) print(commands[k]->name, summarize(cpu[k]), " ms");
  print("CPU ratio quorvexqr / qrencode", summarize(cpu_ratio[0]), "x");
  print("CPU ratio usage only / qrencode", summarize(cpu_ratio[1]), "x");
  return 0;
}
