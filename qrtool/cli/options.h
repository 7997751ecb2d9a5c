// The settings of one quorvexqr run and their reading from the command line.
#pragma once

#include <string>

struct Options {
  std::string file_name = "qrImage.png";
  int input_type = 0;  // index into kInputTypes
  std::string logo_dir = "./logo/";
  int rotation = 0;   // index into kRotations
  int variation = 0;  // index into kVariations
  bool frame = true;
  bool logo = true;
  int size = 0;
};

enum InputType { kInputXml = 0, kInputBase32hex = 1 };

// Value tables of -i, -r and -v; an option's value is stored as the index of its name.
inline constexpr const char* kInputTypes[] = {"xml", "base32hex"};
inline constexpr const char* kRotations[] = {"bottom", "top", "left", "right"};
inline constexpr const char* kVariations[] = {"dark", "medium", "light", "gray"};

// Examines every argument, the program name included; later options override earlier ones and
// unknown arguments are ignored. An illegal -v, -r or -i value records -1 and returns it.
// Splits each argument at its first "=" in place, as the tool always has.
int parse_options(int argc, char** argv, Options* options);
