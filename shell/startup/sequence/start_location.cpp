#include "shell/startup/sequence/start_location.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "shell/util/text.h"

namespace zarn::startup {
namespace {

QStringList components(const std::string& host) {
  const QString path = QString::fromStdString(host);
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return QDir::cleanPath(canonical.isEmpty() ? path : canonical).split('/', Qt::SkipEmptyParts);
}

// The components of `inner` below `outer`, or nothing when it is not inside.
std::optional<QStringList> below(const QStringList& outer, const QStringList& inner) {
  if (inner.size() < outer.size()) return std::nullopt;
  for (qsizetype i = 0; i < outer.size(); ++i)
    if (outer[i] != inner[i]) return std::nullopt;
  return inner.mid(outer.size());
}

}  // namespace

StartLocation locate_start(const std::string& host_dir,
                           const std::vector<std::pair<std::string, std::string>>& drives) {
  const QStringList here = components(host_dir);
  StartLocation best;
  best.drive = host_dir;
  best.directory = "\\";
  qsizetype best_depth = -1;
  for (const auto& [name, host] : drives) {
    const QStringList root = components(host);
    const auto rest = below(root, here);
    if (!rest || root.size() <= best_depth) continue;
    best_depth = root.size();
    best.one_letter = name.size() == 1;
    best.drive = best.one_letter ? upper(name) + ":" : upper(name);
    best.directory = "\\" + upper(rest->join('\\').toStdString());
  }
  return best;
}

}  // namespace zarn::startup
