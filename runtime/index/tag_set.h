// The tag set of one open table: its structural .cdx (opened with the table), further .cdx and
// .idx files opened on request, the definitions of their tags, and the upkeep of every tag on
// each append, replace, pack and zap of the table. One tag set belongs to a table handle and
// lives as long as the handle (TagSet::of); the cursors of several users read its tags.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/expr/context.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/table_source.h"
#include "runtime/expr/value.h"
#include "runtime/index/entry_sorter.h"
#include "runtime/index/index_file.h"
#include "runtime/index/key_forms.h"

namespace runtime::index {

struct TagDefinition {
  TagDefinition() = default;
  TagDefinition(std::string name, std::string key, std::string filter = {}, bool unique = false,
                bool descending = false)
      : name(std::move(name)), key(std::move(key)), filter(std::move(filter)), unique(unique),
        descending(descending) {}
  std::string name;    // tag name; ignored for a single .idx file
  std::string key;     // key expression
  std::string filter;  // FOR condition; empty for none
  bool unique = false;
  bool descending = false;
};

class TagSetListener;

// The key type of an expression's value type.
KeyType key_type_of(zarn::expr::Type type);

class TagSet : public dbf::TableObserver {
 public:
  struct OpenFile;
  struct Tag {
    OpenFile* file;
    std::string name;  // upper case; "" for a single file
    TagDefinition def;
    KeyType type = KeyType::kCharacter;
    uint16_t length = 0;
    zarn::expr::Expression key;
    zarn::expr::Expression filter;
    // Why the tag cannot be used in this open (a read-only open lacking a function its key
    // calls); empty when it can.
    std::string unusable;
    TagTree& tree();
    // "<file> tag <name>" for messages.
    std::string where() const;
  };
  struct OpenFile {
    std::string path;
    std::unique_ptr<IndexFile> index;
    std::vector<std::unique_ptr<Tag>> tags;
  };
  struct KeyOf {
    bool in = false;  // passes the FOR condition
    std::string key;
    bool operator==(const KeyOf&) const = default;
  };
  // The tag set of the table handle: the one kept with it (made when the table was opened for
  // writing), else a new one that is then kept with it. context as for the constructor; it
  // counts only when the set is made here.
  static TagSet& of(dbf::Table& table, const zarn::expr::Context* context = nullptr);
  // Settings, variables and functions for the key and FOR expressions of the tag sets that
  // tables opened for writing make (the run's context; null: built-in functions only).
  static void set_default_context(const zarn::expr::Context* context);

  // context supplies variables, added functions and settings to key and FOR expressions (its
  // work areas are replaced by the table itself). Opens the structural index file when present.
  explicit TagSet(dbf::Table& table, const zarn::expr::Context* context = nullptr);
  ~TagSet() override;
  TagSet(const TagSet&) = delete;
  TagSet& operator=(const TagSet&) = delete;

  dbf::Table& table() { return table_; }
  // The structural index file's host path: the table's name with .cdx (or .CDX).
  std::string structural_path() const;
  bool has_structural() const;

  // Opens the structural index file when it exists and is not open.
  void open_structural();
  // .idx files open as single index files, everything else as compound files.
  void open_index(const std::string& path);
  void close_index(const std::string& path);
  void close_all();
  std::vector<std::string> open_files() const;
  const std::vector<std::unique_ptr<OpenFile>>& files() const { return files_; }

  // Makes a tag in a compound file (the structural one for an empty path; created when it is
  // missing) or rebuilds the tag of that name; builds it from every record. A new file, or
  // the file of a table open exclusively by this handle alone, is written anew beside the old
  // one and replaces it only when whole; with others sharing the file the tag is added in it.
  void create_tag(const TagDefinition& def, const std::string& cdx_path = {});
  // Writes a single index file at path (replacing one there) and opens it.
  void create_idx(const std::string& path, const TagDefinition& def);
  // Removes a tag of a compound file (written anew, or in the file, as create_tag does).
  void remove_tag(std::string_view name);
  // Rebuilds every tag of every open file from its definition, each file into a new one that
  // replaces it when whole (the old file's nodes are never reused). The table must be open
  // exclusively by this handle alone (110, 3).
  void reindex();
  std::vector<TagDefinition> tags() const;
  std::vector<Tag*> all_tags() const;
  Tag& find_tag(std::string_view name);  // 1683 when no open file has it
  OpenFile* file_at(const std::string& path);
  // Picks up what other handles changed in the tag's file.
  void refresh(Tag& tag);

  // Keys.
  KeyOf key_of_current(Tag& tag);
  std::string key_bytes(const Tag& tag, const zarn::expr::Value& v) const;
  // The entries a fresh build gives, into sorter (finished here, ready to be read in key
  // order): every record passing the FOR condition with its key.
  void sort_entries(Tag& tag, EntrySorter& sorter);
  void restore_position(uint32_t recno, bool eof);

  // Test seam: the new index files that create_tag, create_idx and reindex write fail as on a
  // full disk after this many bytes (negative: no limit).
  void set_write_budget_for_testing(int64_t bytes) { write_budget_ = bytes; }
  // Test seam: the memory for the sort of a build's keys, past which it spills to a file.
  void set_sort_budget_for_testing(size_t bytes) { sort_budget_ = bytes; }

  void add_listener(TagSetListener* listener);
  void remove_listener(TagSetListener* listener);

  // Upkeep, called by the table.
  void after_append(dbf::Table& table, uint32_t recno) override;
  void before_replace(dbf::Table& table, uint32_t recno) override;
  void after_replace(dbf::Table& table, uint32_t recno) override;
  void after_pack(dbf::Table& table) override;
  void after_zap(dbf::Table& table) override;

 private:
  static bool file_exists(const std::string& path);
  std::unique_ptr<IndexFile> open_file(const std::string& path, IndexFile::Kind kind);
  OpenFile& add_open_file(const std::string& path, IndexFile::Kind kind);
  void replace_index_file(const std::string& path,
                          const std::function<void(std::unique_ptr<BlockFile>)>& fill);
  void require_sole_writer(const std::string& path) const;
  void reopen_file(OpenFile& f);
  std::unique_ptr<IndexFile> copy_of(OpenFile& f, std::unique_ptr<BlockFile> block);
  void rebuild_file(OpenFile& f);
  void add_in_place(OpenFile& f, const std::string& name, const TagDefinition& def);
  void follow_tags(OpenFile& f);
  void adopt_structural();
  void set_entry(Tag& tag, uint32_t recno, const KeyOf& now);
  void load_tags(OpenFile& f);
  std::unique_ptr<Tag> make_tag(OpenFile& f, const std::string& name, const TagDefinition& def,
                                const TagHeader* header);
  void append_key(const Tag& tag, const zarn::expr::Value& v, std::string& out) const;
  void build(Tag& tag);
  void insert(Tag& tag, const std::string& key, uint32_t recno);
  void remove(Tag& tag, const std::string& key, uint32_t recno);
  uint32_t first_other_with_key(Tag& tag, const std::string& key, uint32_t except);
  template <class F>
  void change_all(F&& f);
  void tell_replaced(const Tag* old_tag, Tag* new_tag);
  void tell_rebuilt();

  dbf::Table& table_;
  zarn::expr::TableSource source_;
  zarn::expr::SingleArea area_;
  zarn::expr::Context context_;
  std::vector<std::unique_ptr<OpenFile>> files_;
  std::vector<TagSetListener*> listeners_;
  struct Before {
    std::string file, name;
    KeyOf key;
  };
  std::vector<Before> before_;  // the keys of the record being replaced, by tag
  uint32_t before_recno_ = 0;
  std::set<const Tag*> fresh_;  // tags read again by the change under way
  bool structural_closed_ = false;  // closed by a caller: not adopted again
  int64_t write_budget_ = -1;
  size_t sort_budget_ = EntrySorter::kDefaultBudget;
};

// What the users of a tag set hear of, so that a position they keep in a tag stays right.
class TagSetListener {
 public:
  virtual ~TagSetListener() = default;
  // A tag object was replaced (rebuilt under its name) or removed (new_tag == nullptr).
  virtual void tag_replaced(const TagSet::Tag* old_tag, TagSet::Tag* new_tag) = 0;
  // Record recno now has key in the tag (a replace changed it).
  virtual void key_changed(const TagSet::Tag* tag, uint32_t recno, const std::string& key) = 0;
  // Records were renumbered or every tag rebuilt (pack, zap, reindex).
  virtual void entries_rebuilt() = 0;
  // The tag set is going with its table; the listener must not reach it any more.
  virtual void tag_set_closed() = 0;
};

}  // namespace runtime::index
