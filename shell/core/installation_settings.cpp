#include "shell/core/installation_settings.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <sstream>

#include "runtime/disk/host_file.h"
#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"

namespace zarn::core {
namespace {

constexpr int kDigestRounds = 100000;

constexpr std::pair<Installation::Kind, std::string_view> kKinds[] = {
    {Installation::Kind::kSingleUser, "single_user"},
    {Installation::Kind::kNetwork, "network"},
    {Installation::Kind::kHosted, "hosted"},
};
constexpr int kCodePages[] = {1250, 852, 895};

std::string trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t\r") - b + 1));
}

std::string hex(const QByteArray& bytes) { return bytes.toHex().toStdString(); }

QByteArray digest_of(std::string_view salt_hex, std::string_view user, std::string_view word, std::string_view number) {
  const QByteArray salt = QByteArray::fromHex(QByteArray(salt_hex.data(), static_cast<qsizetype>(salt_hex.size())));
  std::string secret = std::string(user) + '\t' + std::string(word) + '\t' + std::string(number);
  QByteArray h = QCryptographicHash::hash(salt + QByteArray(secret.data(), static_cast<qsizetype>(secret.size())),
                                          QCryptographicHash::Sha256);
  std::fill(secret.begin(), secret.end(), '\0');
  for (int i = 1; i < kDigestRounds; ++i) h = QCryptographicHash::hash(salt + h, QCryptographicHash::Sha256);
  return h;
}

bool is_hex(std::string_view s) {
  return !s.empty() && s.size() % 2 == 0 &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The reader's position, for errors.
struct Line {
  const std::string& source;
  int number = 0;
  [[noreturn]] void fail(const std::string& what) const {
    throw SettingsError(source + ", line " + std::to_string(number) + ": " + what);
  }
};

int to_int(const Line& at, std::string_view key, std::string_view text) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size()) at.fail(std::string(key) + " is not a whole number: " + std::string(text));
  return v;
}

std::array<int, kScrambleFields> amounts(const Line& at, std::string_view key, const std::string& value) {
  std::array<int, kScrambleFields> out{};
  std::istringstream in(value);
  std::string word;
  std::size_t n = 0;
  while (in >> word) {
    if (n == out.size()) at.fail(std::string(key) + " has more than " + std::to_string(kScrambleFields) + " amounts");
    out[n++] = to_int(at, key, word);
    if (out[n - 1] < 0) at.fail(std::string(key) + " has a negative amount");
  }
  if (n != out.size()) at.fail(std::string(key) + " needs " + std::to_string(kScrambleFields) + " amounts");
  return out;
}

bool is_share(std::string_view s) {
  if (s.size() < 5 || s.substr(0, 2) != "\\\\") return false;
  const auto sep = s.find('\\', 2);
  return sep != std::string_view::npos && sep > 2 && sep + 1 < s.size() && s.find('\\', sep + 1) == std::string_view::npos;
}

std::string drive_key(const Line& at, const std::string& key) {
  if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
  if (is_share(key)) return key;
  at.fail("not a drive letter or a network share: " + key);
}

void set_installation(const Line& at, Installation& inst, const std::string& key, const std::string& value) {
  if (key == "kind") {
    for (auto [kind, name] : kKinds)
      if (value == name) return void(inst.kind = kind);
    at.fail("kind must be single_user, network or hosted: " + value);
  }
  if (key == "code_page") {
    inst.code_page = to_int(at, key, value);
    if (std::find(std::begin(kCodePages), std::end(kCodePages), inst.code_page) == std::end(kCodePages))
      at.fail("code_page must be 1250, 852 or 895: " + value);
    return;
  }
  if (key == "number") {
    if (value.size() != 4 || !std::all_of(value.begin(), value.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      at.fail("number must be four digits: " + value);
    return void(inst.number = value);
  }
  if (key == "root") {
    if (value.size() < 2 || value.front() != '\\' || value.back() == '\\' || value.find('/') != std::string::npos)
      at.fail("root must start with \"\\\" and not end with one: " + value);
    return void(inst.teskdir = value);
  }
  at.fail("unknown key " + key + " in [installation]");
}

}  // namespace

ServiceEntry ServiceEntry::make(std::string user, std::string_view word, std::string_view number) {
  QByteArray salt(16, '\0');
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
  ServiceEntry e;
  e.user = std::move(user);
  e.salt = hex(salt);
  e.digest = hex(digest_of(e.salt, e.user, word, number));
  return e;
}

bool ServiceEntry::matches(std::string_view u, std::string_view word, std::string_view number) const {
  if (u != user) return false;
  const std::string got = hex(digest_of(salt, u, word, number));
  if (got.size() != digest.size()) return false;
  unsigned char diff = 0;  // the same time for every wrong guess
  for (std::size_t i = 0; i < got.size(); ++i) diff |= static_cast<unsigned char>(got[i] ^ digest[i]);
  return diff == 0;
}

runtime::disk::DriveMap InstallationSettings::drive_map() const {
  runtime::disk::DriveMap map;
  for (const auto& [where, host] : drives) {
    if (where.size() == 1) map.map_drive(where[0], host);
    else map.map_share(where, host);
  }
  return map;
}

InstallationSettings parse_settings(std::string_view text, const std::string& source) {
  InstallationSettings out;
  std::string section;
  std::map<std::string, int> seen;  // section + key -> line
  std::optional<ServiceEntry> service;
  Line at{source};
  std::istringstream in{std::string(text)};
  for (std::string raw; std::getline(in, raw);) {
    ++at.number;
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') at.fail("a section header ends with \"]\"");
      section = trim(std::string_view(line).substr(1, line.size() - 2));
      if (section != "installation" && section != "drives" && section != "service" && section != "scramble" &&
          section != "print")
        at.fail("unknown section [" + section + "]");
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) at.fail("a setting is written key = value");
    std::string key = trim(std::string_view(line).substr(0, eq));
    const std::string value = trim(std::string_view(line).substr(eq + 1));
    if (section.empty()) at.fail("a setting before the first section");
    if (section == "drives") key = drive_key(at, key);
    if (auto [it, fresh] = seen.emplace(section + "/" + key, at.number); !fresh)
      at.fail(key + " is set twice (first on line " + std::to_string(it->second) + ")");
    if (value.empty()) at.fail(key + " has no value");

    if (section == "installation") {
      set_installation(at, out.installation, key, value);
    } else if (section == "drives") {
      if (value.front() != '/') at.fail("the host directory of " + key + " must be an absolute path");
      out.drives.emplace_back(key, value);
    } else if (section == "service") {
      if (!service) service.emplace();
      if (key == "user") service->user = value;
      else if (key == "salt" || key == "digest") {
        if (!is_hex(value)) at.fail(key + " must be hexadecimal");
        (key == "salt" ? service->salt : service->digest) = value;
      } else {
        at.fail("unknown key " + key + " in [service]");
      }
    } else if (section == "print") {
      if (key != "pdf_directory") at.fail("unknown key " + key + " in [print]");
      if (value.size() < 3 || value[1] != ':' || value[2] != '\\' || !std::isalpha(static_cast<unsigned char>(value[0])))
        at.fail("pdf_directory must be a path with a drive, as C:\\ZARN\\PDF: " + value);
      out.pdf_directory = value;
    } else if (key == "base" || key == "step") {
      (key == "base" ? out.shifts.base : out.shifts.step) = amounts(at, key, value);
    } else {
      at.fail("unknown key " + key + " in [scramble]");
    }
  }
  if (service && (service->salt.empty() || service->digest.empty()))
    throw SettingsError(source + ": [service] needs both salt and digest");
  out.service = std::move(service);
  return out;
}

std::string format_settings(const InstallationSettings& s) {
  std::ostringstream out;
  const Installation& inst = s.installation;
  std::string_view kind;
  for (auto [k, name] : kKinds)
    if (k == inst.kind) kind = name;
  out << "# Installation settings of zarn.\n\n[installation]\n"
      << "kind = " << kind << "\ncode_page = " << inst.code_page << "\nnumber = " << inst.number
      << "\nroot = " << inst.teskdir << "\n";
  if (!s.drives.empty()) {
    out << "\n[drives]\n";
    for (const auto& [where, host] : s.drives) out << where << " = " << host << "\n";
  }
  if (s.service) out << "\n[service]\nuser = " << s.service->user << "\nsalt = " << s.service->salt << "\ndigest = " << s.service->digest << "\n";
  const auto list = [&](const std::array<int, kScrambleFields>& a) {
    for (std::size_t i = 0; i < a.size(); ++i) out << (i ? " " : "") << a[i];
    out << "\n";
  };
  if (!s.pdf_directory.empty()) out << "\n[print]\npdf_directory = " << s.pdf_directory << "\n";
  out << "\n[scramble]\nbase = ";
  list(s.shifts.base);
  out << "step = ";
  list(s.shifts.step);
  return out.str();
}

InstallationSettings read_settings(const std::string& host_path) {
  std::string text;
  try {
    const runtime::disk::File f = runtime::disk::File::open(host_path, runtime::disk::OpenMode::kReadOnly);
    text.resize(f.size());
    text.resize(f.read_at(text.data(), text.size(), 0));
  } catch (const runtime::RuntimeError& e) {
    throw SettingsError(host_path + ": cannot be read: " + e.what());
  }
  return parse_settings(text, host_path);
}

void write_settings(const std::string& host_path, const InstallationSettings& settings) {
  const std::string text = format_settings(settings);
  runtime::disk::replace_file(host_path, [&](runtime::disk::File& f) { f.write_at(text.data(), text.size(), 0); });
}

std::optional<std::string> find_settings(const char* variable, const std::string& start_dir) {
  const auto readable = [](const std::string& path) {
    try {
      runtime::disk::File::open(path, runtime::disk::OpenMode::kReadOnly);
      return true;
    } catch (const runtime::RuntimeError&) {
      return false;
    }
  };
  if (variable != nullptr && *variable != '\0') {
    if (!readable(variable)) throw SettingsError(std::string(kSettingsVariable) + " names no readable file: " + variable);
    return std::string(variable);
  }
  std::string dir = start_dir;
  while (!dir.empty()) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const std::string candidate = (dir == "/" ? "" : dir) + "/" + std::string(kSettingsFile);
    if (readable(candidate)) return candidate;
    if (dir == "/") break;
    const auto slash = dir.rfind('/');
    dir = slash == std::string::npos ? std::string() : slash == 0 ? "/" : dir.substr(0, slash);
  }
  return std::nullopt;
}

namespace {
std::optional<ServiceEntry>& run_service_entry() {
  static std::optional<ServiceEntry> entry;
  return entry;
}
std::string& run_pdf_directory() {
  static std::string directory;
  return directory;
}
}  // namespace

void apply_settings(Session& session, const InstallationSettings& settings) {
  session.set_disk(settings.drive_map());
  run_service_entry() = settings.service;
  run_pdf_directory() = settings.pdf_directory;
}

const std::string& pdf_directory_setting() { return run_pdf_directory(); }

const std::optional<ServiceEntry>& service_entry() { return run_service_entry(); }

}  // namespace zarn::core
