// The integrity walk of a table's open index files: each tree's structure (key order within
// and across nodes, sibling links, equal depth, no node twice), and that each tag holds exactly
// the records that pass its FOR condition (unique: the first of each key) with their current
// keys.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/index/tag_set.h"

namespace runtime::index {

// Throws IndexError 114 naming the file, the tag and the first fault; returns the number of
// tags checked.
size_t check_tags(TagSet& tags);
// Every fault, one line each naming the file and the tag; empty when every tag is sound.
std::vector<std::string> tag_problems(TagSet& tags);

}  // namespace runtime::index
