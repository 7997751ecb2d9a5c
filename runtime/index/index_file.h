// One index file: a compound .cdx file with named tags, or a single .idx file with one key.
// In a compound file the tags are found through the tag directory, itself a compact index at
// the start of the file whose keys are the tag names (10 bytes, upper case, blank padded) and
// whose record numbers are the offsets of the tags' headers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/index/block_file.h"
#include "runtime/index/tag_tree.h"

namespace runtime::index {

constexpr size_t MAX_TAG_NAME = 10;

class IndexFile {
 public:
  enum class Kind { kCompound, kSingle };

  // Checks the file's header, and for a compound file its whole tag directory; damage throws
  // IndexError 114, a file of the other kind 19.
  static std::unique_ptr<IndexFile> open(std::unique_ptr<BlockFile> file, Kind kind);
  // An empty compound file, or a single file holding one empty tag of this header.
  static std::unique_ptr<IndexFile> create_compound(std::unique_ptr<BlockFile> file);
  static std::unique_ptr<IndexFile> create_single(std::unique_ptr<BlockFile> file,
                                                  TagHeader header, char pad);

  Kind kind() const { return kind_; }
  const std::string& name() const { return file_->name(); }
  BlockFile& block_file() { return *file_; }

  // Tag names in the order the tags were made (the order of their headers in the file).
  std::vector<std::string> tag_names() const;
  bool has_tag(std::string_view name) const;
  // The header of a tag, read and checked (a single file's one tag has the name "").
  TagHeader tag_header(std::string_view name);
  // The tag's tree; the pad byte follows from the key's type, which only the table knows.
  TagTree& tag(std::string_view name, char pad);
  // Adds a tag or replaces the one of that name (its nodes are released), empty.
  TagTree& add_tag(std::string_view name, TagHeader header, char pad);
  void remove_tag(std::string_view name);

  // Changes are bracketed: begin_change() takes the file's update lock and picks up what other
  // processes changed; end_change() bumps the change counter and releases the lock.
  void begin_change();
  void end_change();
  // Drops every cached node and tag when another process changed the file since we last saw
  // it. Cheap: one read of four bytes.
  void refresh();
  // Checks the tag directory and every tag tree; returns the keys of each tag.
  std::map<std::string, size_t> check(const std::map<std::string, char>& pads);

  static std::string normalize_tag_name(std::string_view name);

 private:
  IndexFile(std::unique_ptr<BlockFile> file, Kind kind);
  void load();
  void keep_loaded_tags();
  void release_tree(uint32_t header_offset, char pad);
  uint32_t read_version();
  uint32_t header_offset(std::string_view name) const;

  std::unique_ptr<BlockFile> file_;
  Kind kind_;
  NodeStore store_;
  uint32_t version_ = 0;
  std::unique_ptr<TagTree> directory_;
  std::map<std::string, uint32_t> offsets_;  // tag name -> header offset
  std::map<std::string, std::unique_ptr<TagTree>> tags_;
};

}  // namespace runtime::index
