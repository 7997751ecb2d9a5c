#include "shell/tables/catalogue.h"

#include <array>

#include "shell/util/text.h"

namespace zarn::tables {

namespace {

// The audit fields that end almost every table.
#define AUDIT {"kodik", 'C', 8}, {"datik", 'D', 0}, {"casik", 'C', 8}

constexpr FieldDef kUzivatel[] = {
    {"meno", 'C', 30},     {"kod", 'C', 8},         {"heslo", 'C', 8},  {"firma", 'C', 8},
    {"work", 'C', 8},      {"privilegia", 'C', 42}, {"zoznam", 'L', 0}, {"ukonc", 'L', 0},
    {"datumzarad", 'D', 0}, {"vymazat", 'L', 0},    {"maz_dat", 'D', 0}, {"vymazane", 'L', 0},
    AUDIT,
};

constexpr FieldDef kUzivjour[] = {
    {"n_verz", 'N', 6, 2}, {"n_cislo", 'N', 9}, {"dat_spus", 'D', 0}, {"cas_spus", 'C', 8},
    {"firma", 'C', 8},     {"work", 'C', 8},    AUDIT,
};

constexpr FieldDef kZarndate[] = {
    {"nazov", 'C', 8}, {"rok", 'N', 4}, {"mesiac", 'N', 2}, {"mesiacblok", 'N', 2}, {"aktivita", 'L', 0},
};

constexpr FieldDef kValdev[] = {
    {"datum", 'D', 0},          {"mena", 'C', 3},           {"mnoz", 'N', 6},
    {"dev_nak", 'N', 15, 6},    {"dev_pred", 'N', 15, 6},   {"dev_stred", 'N', 15, 6},
    {"val_nak", 'N', 15, 6},    {"val_pred", 'N', 15, 6},   {"val_stred", 'N', 15, 6},
    {"bnk_nak", 'N', 15, 6},    {"bnk_pred", 'N', 15, 6},   {"bnk_stred", 'N', 15, 6},
    {"smer", 'L', 0},           AUDIT,
};

// Widths of pof1 .. pof132, as runs of field numbers.
struct WidthRun {
  int first, last, width;
};
constexpr WidthRun kPofWidths[] = {
    {1, 5, 80},     {6, 8, 15},     {9, 12, 80},    {13, 13, 15},   {14, 14, 40},   {15, 15, 3},
    {16, 16, 80},   {17, 17, 10},   {18, 20, 2},    {21, 21, 3},    {22, 22, 6},    {23, 23, 80},
    {24, 29, 40},   {30, 31, 20},   {32, 35, 40},   {36, 39, 80},   {40, 40, 15},   {41, 41, 10},
    {42, 42, 80},   {43, 44, 40},   {45, 46, 80},   {47, 47, 5},    {48, 48, 80},   {49, 49, 15},
    {50, 85, 80},   {86, 87, 20},   {88, 90, 80},   {91, 91, 20},   {92, 93, 10},   {94, 94, 1},
    {95, 104, 40},  {105, 108, 20}, {109, 109, 80}, {110, 111, 15}, {112, 112, 10}, {113, 113, 6},
    {114, 115, 80}, {116, 117, 40}, {118, 118, 80}, {119, 119, 3},  {120, 120, 80}, {121, 121, 20},
    {122, 124, 40}, {125, 126, 1},  {127, 128, 15}, {129, 129, 80}, {130, 130, 3},  {131, 132, 1},
};
constexpr int kPofFields = 132;

// "pof1" .. "pof132", made once at compile time.
struct PofNames {
  std::array<std::array<char, 8>, kPofFields> text{};
  constexpr PofNames() {
    for (int n = 1; n <= kPofFields; ++n) {
      auto& t = text[static_cast<size_t>(n - 1)];
      t[0] = 'p', t[1] = 'o', t[2] = 'f';
      int i = 3;
      if (n >= 100) t[i++] = static_cast<char>('0' + n / 100);
      if (n >= 10) t[i++] = static_cast<char>('0' + n / 10 % 10);
      t[i] = static_cast<char>('0' + n % 10);
    }
  }
};
constexpr PofNames kPofNames{};

constexpr int pof_width(int n) {
  for (const WidthRun& r : kPofWidths)
    if (n >= r.first && n <= r.last) return r.width;
  return 0;
}

struct GeNazov {
  std::array<FieldDef, kPofFields + 12> fields{};
  constexpr GeNazov() {
    for (int n = 1; n <= kPofFields; ++n) {
      const auto& t = kPofNames.text[static_cast<size_t>(n - 1)];
      fields[static_cast<size_t>(n - 1)] = {std::string_view(t.data()), 'C', pof_width(n)};
    }
    constexpr FieldDef rest[] = {
        {"pofa", 'N', 15, 2}, {"pofb", 'N', 15, 2}, {"pofc", 'D', 0},  {"pofd", 'D', 0},
        {"poznam1", 'C', 80}, {"poznam2", 'C', 80}, {"zastup", 'N', 1}, {"dat_od", 'D', 0},
        {"dat_do", 'D', 0},   AUDIT,
    };
    for (size_t i = 0; i < std::size(rest); ++i) fields[kPofFields + i] = rest[i];
  }
};
constexpr GeNazov kGeNazov{};

constexpr FieldDef kArFi[] = {
    {"firma", 'C', 8},  {"cesta", 'C', 40},    {"pozn", 'C', 40},   {"poradie", 'N', 3},
    {"work_a", 'C', 8}, {"zmena_fir", 'L', 0}, {"zmenaruc", 'L', 0}, AUDIT,
};

// geexpimp, gejour46, arexpimp, arjour03: parameter rows of a module.
constexpr FieldDef kParameterRows[] = {
    {"riad1", 'N', 3}, {"por_min", 'N', 10}, {"por_max", 'N', 10}, AUDIT,
};

constexpr FieldDef kSkEuro[] = {
    {"pocit", 'L', 0}, {"typ_kurzu", 'N', 1}, {"k_euro", 'N', 15, 4}, {"k_mena", 'C', 3},
    {"k_desb", 'N', 2}, AUDIT,
};

constexpr FieldDef kArZozar[] = {
    {"mod_ar", 'C', 4}, {"rok_od", 'N', 4},  {"rok_do", 'N', 4},   {"cas_od", 'T', 0},
    {"cas_do", 'T', 0}, {"rozdiel", 'C', 8}, {"bat", 'L', 0},      {"mazat", 'L', 0},
    {"kompres", 'L', 0}, {"mail", 'L', 0},   {"stav_ar", 'C', 1},  {"stopa", 'C', 16},
    {"cesta", 'C', 160}, AUDIT,
};

#undef AUDIT

// The user table's records: users (not zoznam, not vymazane), active list entries (zoznam, not
// ukonc, not vymazane) and shelved list entries (zoznam, not ukonc, vymazane).
#define USERS "!zoznam .AND. !vymazane"
#define ACTIVE "zoznam .AND. !ukonc .AND. !vymazane"
#define SHELVED "zoznam .AND. !ukonc .AND. vymazane"
constexpr TagDef kUzivTags[] = {
    {"_kod", "csx(odhes(kod, 2))", USERS},
    {"_meno", "csx(odhes(meno, 1))", USERS, true},
    {"_firmaw", "firma", ACTIVE, true},
    {"_workw", "firma + work", ACTIVE},
    {"_kodw", "kod", USERS},
    {"_hesl", "heslo", USERS, true},
    {"_firma_x", "firma", SHELVED, true},
    {"_work_x", "firma + work", SHELVED},
    {"_firma", "csx(odhes(firma, 6))", ACTIVE, true},
    {"_work", "csx(odhes(firma, 6) + odhes(work, 7))", ACTIVE},
    {"_firma_xc", "csx(odhes(firma, 6))", SHELVED, true},
    {"_work_xc", "csx(odhes(firma, 6) + odhes(work, 7))", SHELVED},
    {"_kod2", "odhes(kod, 2)", USERS},
    {"_wzoz", "odhes(work, 7)", ACTIVE, true},
};
#undef USERS
#undef ACTIVE
#undef SHELVED

constexpr TagDef kUzjrTags[] = {
    {"_f1", "recno()"},
    {"_f2", "n_cislo"},
    {"_f3", "kodik"},
    {"_f4", "dtos(dat_spus) + cas_spus"},
    {"_f5", "dtos(dat_spus) + cas_spus", "empty(datik)"},
};

constexpr TagDef kValdevTags[] = {
    {"jedna", "dtos(datum) + upper(mena)"},
    {"dva", "upper(mena)", {}, true},
};

constexpr TagDef kArFiTags[] = {
    {"_a1", "str(poradie, 3) + firma", "empty(work_a)"},
    {"_a2", "work_a + str(poradie, 3) + firma", "!empty(work_a)"},
    {"_a3", "firma", "empty(work_a)"},
    {"_a4", "work_a + firma", "!empty(work_a)"},
};

using C = Creation;
using R = FileRule;
constexpr std::span<const FieldDef> kGeFields{kGeNazov.fields};

const TableDef kCatalogue[] = {
    // alias      rule              file         slot ix  redirect     slot?  creation  template        upgrade fields          index file           tags         order
    {"uzivatel", R::kFixed,          "UZIVATEL.DBF", 0, 0, "",          false, C::kFromTemplate, "", -1,   kUzivatel,      "UZIV.CDX",          kUzivTags,   "_kod"},
    {"uzivjour", R::kInstallation,   "UZIV",         0, 0, "",          false, C::kEmpty, "",            9,   kUzivjour,      "UZJR.CDX",          kUzjrTags,   "_f1"},
    {"zarndate", R::kModuleDate,    "DATE",         1, 1, "date",      false, C::kEmpty, "",            5,   kZarndate,      "",                  {},          ""},
    {"valdev",   R::kYear,           "VALDEV",       0, 0, "valuty",    true,  C::kEmpty, "",            16,  kValdev,        "VALDEVyyC.CDX",     kValdevTags, "jedna"},
    {"ge_nazov", R::kFixed,          "GE_NAZOV.DBF", 1, 2, "firma",     false, C::kEmpty, "",            144, kGeFields,      "",                  {},          ""},
    {"gejour27", R::kFixed,          "GEJOUR27.DBF", 8, 8, "",          false, C::kEmpty, "",            144, kGeFields,      "",                  {},          ""},
    {"_ar_fi",   R::kFixed,          "_AR_FI.DBF",   0, 0, "ar_fi",     true,  C::kEmpty, "",            10,  kArFi,          "AR_FI_.CDX",        kArFiTags,   "_a1"},
    {"geexpimp", R::kFixed,          "GEEXPIMP.DBF", 1, 2, "geexpimp",  false, C::kFromTemplate, "geexpimp.dbo", 6, kParameterRows, "", {},          ""},
    {"gejour46", R::kFixed,          "GEJOUR46.DBF", 8, 8, "",          false, C::kEmpty, "",            6,   kParameterRows, "",                  {},          ""},
    {"sk_euro",  R::kFixed,          "SK_EURO.DBF",  1, 2, "",          false, C::kEmpty, "",            8,   kSkEuro,        "",                  {},          ""},
    {"ar_zozar", R::kFixed,          "AR_ZOZAR.DBF", 1, 2, "",          false, C::kEmpty, "",            16,  kArZozar,       "",                  {},          ""},
    {"arexpimp", R::kFixed,          "AREXPIMP.DBF", 1, 2, "arexpimp",  false, C::kEmpty, "",            6,   kParameterRows, "",                  {},          ""},
    {"arjour03", R::kFixed,          "ARJOUR03.DBF", 8, 8, "",          false, C::kEmpty, "",            6,   kParameterRows, "",                  {},          ""},
    {"_sysuziv", R::kSystemTemplate, "_sys",        6, 6, "",          false, C::kNever, "",            0,   kUzivatel,      "",                  {},          ""},
};

bool same_alias(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

}  // namespace

std::span<const TableDef> catalogue() { return kCatalogue; }

const TableDef* find_table(std::string_view alias) {
  for (const TableDef& d : kCatalogue)
    if (same_alias(d.alias, alias)) return &d;
  // The date table's variants: "zarndated", "zarndatet".
  if (alias.size() == 9 && same_alias(alias.substr(0, 8), "zarndate")) return find_table("zarndate");
  return nullptr;
}

std::vector<runtime::dbf::FieldSpec> structure_of(const TableDef& def) {
  std::vector<runtime::dbf::FieldSpec> out;
  out.reserve(def.fields.size());
  for (const FieldDef& f : def.fields)
    out.push_back({std::string(f.name), f.type, f.width, f.decimals});
  return out;
}

std::vector<runtime::index::TagDefinition> tags_of(const TableDef& def) {
  std::vector<runtime::index::TagDefinition> out;
  for (const TagDef& t : def.tags)
    out.emplace_back(std::string(t.name), std::string(t.key), std::string(t.filter), t.unique);
  return out;
}

namespace {

std::string two_digit_year(int year) {
  const int yy = ((year % 100) + 100) % 100;
  return std::string(1, static_cast<char>('0' + yy / 10)) + static_cast<char>('0' + yy % 10);
}

// The modules whose date table carries "W".
bool module_with_w(std::string_view code) {
  for (std::string_view m : {"IM", "PO", "JA", "MY", "SD", "GE"})
    if (m == code) return true;
  return false;
}

}  // namespace

std::string file_name(const TableDef& def, const NameContext& ctx, std::string_view alias_variant) {
  switch (def.rule) {
    case FileRule::kFixed:
      return std::string(def.file);
    case FileRule::kInstallation:
      return upper(std::string(def.file) + ctx.installation_number + ".DBF");
    case FileRule::kYear:
      return std::string(def.file) + two_digit_year(ctx.year) + ".DBF";
    case FileRule::kModuleDate: {
      const std::string code = upper(ctx.module_code);
      const char variant = alias_variant.size() == 9 ? static_cast<char>(alias_variant.back() | 0x20) : 0;
      std::string name = code + "DATE";
      if (variant == 't') name += "T";
      else if (variant != 'd' && module_with_w(code)) name += "W";
      return name + ".DBF";
    }
    case FileRule::kSystemTemplate: {
      std::string suffix = trim(ctx.template_suffix);
      if (suffix.empty()) suffix = "zarn";
      return "_sys" + suffix + ".dbo";
    }
  }
  return {};
}

std::string index_file_name(const TableDef& def, const NameContext& ctx) {
  std::string name(def.index_file);
  if (const auto at = name.find("yy"); at != std::string::npos) name.replace(at, 2, two_digit_year(ctx.year));
  return name;
}

}  // namespace zarn::tables
