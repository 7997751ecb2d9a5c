// The command file "nastacro.bat" that names the PDF viewer: a text of lines whose first line
// holding two double quotes is the command template, such as "C:\VIEWER\VIEW.EXE" %1; "%1"
// stands for the document. The file keeps this form on every platform, so that files written
// by older installations still work; on Linux its program is a host program, by default the
// suite's own viewer zarnpdf.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zarn::print {

inline constexpr std::string_view kCommandFile = "nastacro.bat";
inline constexpr std::string_view kDefaultTemplateFile = "nastacro.bao";  // read-only, in pathik6
inline constexpr std::string_view kOwnViewer = "zarnpdf";
// The versions the setup knows by their folders; the suite's own viewer and the newest folders
// count as the version after the last probed one.
inline constexpr int kMaxProbedVersion = 11;
inline constexpr double kNewestVersion = 12;

// The template of a command file's text, trimmed; "" when no line holds two double quotes.
std::string command_template(std::string_view file_text);
// The program of a template: the text before "%1" without any double or single quotes, trimmed.
// "" when the template holds no "%1".
std::string template_program(std::string_view tmpl);
// The template written for a program: the path in double quotes, a blank and "%1".
std::string template_for(std::string_view program);

// The viewer's argument vector for a template: "%1" becomes "/A", "Page=N" (only when page > 0)
// and the document's path, each one argument whatever blanks or signs the path holds; words
// after "%1" follow as they stand (a double-quoted part is one word).
std::vector<std::string> viewer_arguments(std::string_view tmpl, int page, const std::string& document);

// The viewer's version as its path tells it: 12 for a path with " DC\" and for zarnpdf, else
// the number after the first "reader", else after the first "acrobat", else 0 (unknown).
double viewer_version(std::string_view program);

}  // namespace zarn::print
