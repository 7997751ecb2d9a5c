// Making, rebuilding and removing tags. A file is changed by writing it anew beside the old one
// (a copy with the change, or every tag built afresh) and putting it in the old one's place
// once whole, unless others share it (tag_set.h).
#include <algorithm>
#include <functional>

#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"
#include "runtime/index/disk_block_file.h"
#include "runtime/index/index_error.h"
#include "runtime/index/tag_set.h"

namespace runtime::index {

namespace {

TagHeader header_of(const TagDefinition& def, uint16_t length) {
  if (def.key.size() + def.filter.size() + 2 > EXPRESSION_POOL_SIZE)
    throw RuntimeError(error::kInvalidArgument,
                       "key and FOR expressions longer than " +
                           std::to_string(EXPRESSION_POOL_SIZE - 2) + " characters");
  TagHeader h;
  h.key_length = length;
  h.key_expression = def.key;
  h.for_expression = def.filter;
  h.descending = def.descending;
  h.options = kOptionCompact;
  if (def.unique) h.options |= kOptionUnique;
  if (!def.filter.empty()) h.options |= kOptionFor;
  return h;
}

}  // namespace

namespace {

// Runs fn as one change of the file (its update lock and change counter).
template <class F>
void as_change(IndexFile& file, F&& fn) {
  file.begin_change();
  try {
    fn();
  } catch (...) {
    file.end_change();
    throw;
  }
  file.end_change();
}

}  // namespace

// A new or rebuilt index file is written under a temporary name and put in place of the old
// one only when it is whole, so that a full disk or a crash leaves the previous file as it was,
// and no node of the old file, damaged or not, is ever freed or reused.
void TagSet::replace_index_file(const std::string& path,
                                const std::function<void(std::unique_ptr<BlockFile>)>& fill) {
  disk::replace_file(path, [&](disk::File& temp) {
    disk::File writer = temp.reopen(true);
    writer.set_write_budget_for_testing(write_budget_);
    fill(std::make_unique<DiskBlockFile>(std::move(writer), false));
  });
}

// Another handle's descriptor of a replaced file would go on writing the old one.
void TagSet::require_sole_writer(const std::string& path) const {
  if (!table_.exclusive())
    throw RuntimeError(error::kExclusiveRequired, path + " (rebuilt only with its table open exclusively)");
  if (!table_.sole_handle())
    throw RuntimeError(error::kFileInUse, path + " (its table is open again in this process)");
}

TagSet::OpenFile& TagSet::add_open_file(const std::string& path, IndexFile::Kind kind) {
  auto f = std::make_unique<OpenFile>();
  f->path = path;
  f->index = open_file(path, kind);
  load_tags(*f);
  files_.push_back(std::move(f));
  return *files_.back();
}

// After its file was replaced: the file opened again and its tags read anew; a cursor on an
// old tag moves to the new one of its name.
void TagSet::reopen_file(OpenFile& f) {
  OpenFile fresh;
  fresh.path = f.path;
  fresh.index = open_file(f.path, f.index->kind());
  load_tags(fresh);
  for (auto& old : f.tags) {
    Tag* now = nullptr;
    for (auto& t : fresh.tags)
      if (t->name == old->name) now = t.get();
    tell_replaced(old.get(), now);
  }
  f.index = std::move(fresh.index);
  f.tags = std::move(fresh.tags);
  for (auto& t : f.tags) t->file = &f;
}

// The open file's bytes copied into block, opened as an index file of its kind.
std::unique_ptr<IndexFile> TagSet::copy_of(OpenFile& f, std::unique_ptr<BlockFile> block) {
  BlockFile& old = f.index->block_file();
  std::vector<char> chunk(64 * 1024);
  for (uint64_t at = 0, size = old.size(); at < size; at += chunk.size()) {
    size_t n = size_t(std::min<uint64_t>(chunk.size(), size - at));
    if (!old.read_at(at, chunk.data(), n)) throw_damaged(f.path, at, "cut short while copied");
    block->write_at(at, chunk.data(), n);
  }
  return IndexFile::open(std::move(block), f.index->kind());
}

// Others may have the file open (a shared table, or this process's other handle of it): they
// would go on with the old file if it were replaced, so the tag is added in the file itself,
// under its update lock, and they pick the change up by its change counter.
void TagSet::add_in_place(OpenFile& f, const std::string& name, const TagDefinition& def) {
  std::unique_ptr<Tag> t = make_tag(f, name, def, nullptr);
  as_change(*f.index, [&] {
    f.index->add_tag(name, header_of(t->def, t->length), key_pad(t->type));
    build(*t);
  });
  for (auto& old : f.tags) {
    if (old->name != name) continue;
    tell_replaced(old.get(), t.get());
    old = std::move(t);
    return;
  }
  f.tags.push_back(std::move(t));
}

// Adds one tag to the file's tags, in a copy of the file (so that the tags already there keep
// their nodes as they are).
void TagSet::create_tag(const TagDefinition& def, const std::string& cdx_path) {
  std::string path = cdx_path.empty() ? structural_path() : cdx_path;
  std::string name = IndexFile::normalize_tag_name(def.name);
  OpenFile* f = file_at(path);
  if (!f && file_exists(path)) f = &add_open_file(path, IndexFile::Kind::kCompound);
  if (f && !table_.sole_handle()) return add_in_place(*f, name, def);
  replace_index_file(path, [&](std::unique_ptr<BlockFile> block) {
    OpenFile scratch;
    scratch.path = path;
    if (f) {
      scratch.index = copy_of(*f, std::move(block));
    } else {
      scratch.index = IndexFile::create_compound(std::move(block));
    }
    std::unique_ptr<Tag> t = make_tag(scratch, name, def, nullptr);
    as_change(*scratch.index, [&] {
      scratch.index->add_tag(name, header_of(t->def, t->length), key_pad(t->type));
      build(*t);
    });
  });
  if (f) reopen_file(*f);
  else add_open_file(path, IndexFile::Kind::kCompound);
}

// Builds the file's tags anew from their definitions into a new file (the single file's one
// tag, or every tag of a compound file in the order they were made).
void TagSet::rebuild_file(OpenFile& f) {
  replace_index_file(f.path, [&](std::unique_ptr<BlockFile> block) {
    OpenFile scratch;
    scratch.path = f.path;
    std::vector<std::unique_ptr<Tag>> tags;
    if (f.index->kind() == IndexFile::Kind::kSingle) {
      const Tag& old = *f.tags.at(0);
      TagHeader h = header_of(old.def, old.length);
      scratch.index = IndexFile::create_single(std::move(block), h, key_pad(old.type));
      tags.push_back(make_tag(scratch, "", old.def, &h));
    } else {
      scratch.index = IndexFile::create_compound(std::move(block));
      for (auto& old : f.tags) {
        TagHeader h = header_of(old->def, old->length);
        tags.push_back(make_tag(scratch, old->name, old->def, &h));
      }
    }
    as_change(*scratch.index, [&] {
      for (auto& t : tags) {
        if (scratch.index->kind() == IndexFile::Kind::kCompound)
          scratch.index->add_tag(t->name, header_of(t->def, t->length), key_pad(t->type));
        build(*t);
      }
    });
  });
  reopen_file(f);
}

void TagSet::create_idx(const std::string& path, const TagDefinition& def) {
  close_index(path);
  replace_index_file(path, [&](std::unique_ptr<BlockFile> block) {
    OpenFile scratch;
    scratch.path = path;
    std::unique_ptr<Tag> t = make_tag(scratch, "", def, nullptr);
    scratch.index = IndexFile::create_single(std::move(block), header_of(t->def, t->length), key_pad(t->type));
    as_change(*scratch.index, [&] { build(*t); });
  });
  add_open_file(path, IndexFile::Kind::kSingle);
}

void TagSet::remove_tag(std::string_view name) {
  Tag& t = find_tag(name);
  if (t.file->index->kind() != IndexFile::Kind::kCompound)
    throw IndexError(error::kTagNotFound, "a single index file has no tag " + std::string(name));
  OpenFile& f = *t.file;
  if (!table_.sole_handle()) {  // in the file itself, as add_in_place
    as_change(*f.index, [&] { f.index->remove_tag(t.name); });
    tell_replaced(&t, nullptr);
    f.tags.erase(std::find_if(f.tags.begin(), f.tags.end(), [&](auto& p) { return p.get() == &t; }));
    return;
  }
  // In a copy, like every change of the tag set: the nodes the tag leaves are never reused,
  // whatever other tag a damaged file lets reach them.
  const std::string tag_name = t.name;
  replace_index_file(f.path, [&](std::unique_ptr<BlockFile> block) {
    std::unique_ptr<IndexFile> copy = copy_of(f, std::move(block));
    as_change(*copy, [&] { copy->remove_tag(tag_name); });
  });
  reopen_file(f);
}

void TagSet::reindex() {
  for (auto& f : files_) require_sole_writer(f->path);
  tell_rebuilt();
  for (auto& f : files_) rebuild_file(*f);
}

}  // namespace runtime::index
