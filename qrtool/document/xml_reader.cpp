#include "qrtool/document/xml_reader.h"

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qrtool/base/error_state.h"
#include "qrtool/document/decimal_text.h"
#include "qrtool/document/invoice.h"
#include "qrtool/document/invoice_items.h"
#include "qrtool/document/libxml2_library.h"
#include "qrtool/document/pay.h"
#include "qrtool/document/vocabulary.h"
#include "qrtool/document/xml_markup_scan.h"

namespace {

// The parser's messages of the current call, filled by the two hooks installed in libxml2. One
// list for the process: the reader serves one document at a time.
struct ParserMessage {
  std::string text;
  int line;  // 0 for the generic hook's messages, which carry no line
};
std::vector<ParserMessage> g_messages;

void add_message(std::string text, int line) {
  // The hooks are called from C code: nothing may propagate out of them.
  try {
    g_messages.push_back({std::move(text), line});
  } catch (...) {
  }
}

void generic_hook(void*, const char* format, ...) {
  char fixed[1024];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(fixed, sizeof fixed, format, args);
  va_end(args);
  if (needed >= 0 && static_cast<size_t>(needed) >= sizeof fixed) {
    std::string text(static_cast<size_t>(needed), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    add_message(std::move(text), 0);
  } else if (needed >= 0) {
    add_message(fixed, 0);
  }
  va_end(again);
}

#if LIBXML_VERSION >= 21200
void structured_hook(void*, const xmlError* error) {
#else
void structured_hook(void*, xmlErrorPtr error) {
#endif
  if (error) add_message(error->message ? error->message : "", error->line);
}

// Each message followed by " line:", its line and ",\n"; a malloc'd block for the error state.
char* joined_messages() {
  std::string joined;
  for (const ParserMessage& message : g_messages) {
    joined += message.text;
    joined += " line:" + std::to_string(message.line) + ",\n";
  }
  char* block = static_cast<char*>(std::malloc(joined.size() + 1));
  if (block) std::memcpy(block, joined.c_str(), joined.size() + 1);
  return block;
}

struct FreeXmlDoc {
  const Libxml2Library* xml;
  void operator()(xmlDoc* doc) const { xml->free_doc(doc); }
};
using Text = std::optional<std::string>;

// Entity references may stand in texts, and each is replaced by the entity's text, which may hold
// further references: a small document could otherwise stand for gigabytes. A whole quorvex
// document fits into one QR symbol (at most 4 296 characters of its encoded form), so no real
// one comes near a mebibyte of substituted text; the bound keeps reading linear in the input.
constexpr size_t kMaxSubstitution = size_t{1} << 20;

int out_of_memory() { return set_error_message(ERROR_IO, "Not enough memory. "); }

bool has_name(const xmlNode* node, const char* name) {
  return node->name && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The tree walk: leaves, records and lists by element name below one parent.
class Reader {
 public:
  Reader(const Libxml2Library& xml, xmlDoc* doc) : xml_(xml), doc_(doc) {}

  // The first child named name, when it is an element.
  static xmlNode* element(const xmlNode* parent, const char* name) {
    for (xmlNode* child = parent->children; child; child = child->next) {
      if (has_name(child, name)) return child->type == XML_ELEMENT_NODE ? child : nullptr;
    }
    return nullptr;
  }

  // The text and entity-reference nodes of a list, entities substituted, appended to text. False
  // when the document's substitution budget runs out.
  bool append_text(const xmlNode* nodes, std::string* text) const {
    for (const xmlNode* node = nodes; node; node = node->next) {
      if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
        if (!node->content) continue;
        const char* content = reinterpret_cast<const char*>(node->content);
        const size_t length = std::strlen(content);
        if (entity_depth_ > 0 && !spend(length)) return false;
        text->append(content, length);
      } else if (node->type == XML_ENTITY_REF_NODE) {
        // Even an entity of empty text costs its reference, so that empty ones nested deeply
        // cannot make the walk long without making the text long.
        if (!spend(1)) return false;
        const xmlEntity* entity = xml_.get_doc_entity(doc_, node->name);
        if (!entity) {
          if (node->content) text->append(reinterpret_cast<const char*>(node->content));
          continue;
        }
        ++entity_depth_;
        const bool within = append_text(entity->children, text);
        --entity_depth_;
        if (!within) return false;
      }
    }
    return true;
  }

  // The content of a node list as one text (append_text), or the error naming the element.
  int node_text(const xmlNode* nodes, const char* name, std::string* text) const {
    if (append_text(nodes, text)) return 0;
    return set_error(ERROR_XML, name, "Entity references expand beyond 1048576 characters.");
  }

  // The content of the first child element named name; left empty when the element is missing
  // or has no content.
  int content(const xmlNode* parent, const char* name, Text* value) const {
    const xmlNode* child = element(parent, name);
    if (!child || !child->children) return 0;
    std::string text;
    if (int status = node_text(child->children, name, &text)) return status;
    if (!text.empty()) *value = std::move(text);
    return 0;
  }

  int text(const xmlNode* parent, const char* name, char** leaf) const {
    Text value;
    if (int status = content(parent, name, &value)) return status;
    return value ? store_text(leaf, value->c_str()) : 0;
  }

  // As strtol with a 32-bit long: whole text consumed, out-of-range values saturated.
  int integer(const xmlNode* parent, const char* name, int32_t** leaf) const {
    Text value;
    if (int status = content(parent, name, &value)) return status;
    if (!value) return 0;
    char* end = nullptr;
    long long number = std::strtoll(value->c_str(), &end, 10);
    if (end == value->c_str() || *end != '\0')
      return set_error(ERROR_XML, name, "Invalid integer format.");
    if (number > INT32_MAX) number = INT32_MAX;
    if (number < INT32_MIN) number = INT32_MIN;
    return store_integer(leaf, static_cast<int32_t>(number));
  }

  int decimal(const xmlNode* parent, const char* name, double** leaf) const {
    Text value;
    if (int status = content(parent, name, &value)) return status;
    if (!value) return 0;
    double number = 0;
    // strtod also reads "nan", "inf" and overflows to infinity: no amount or rate is either.
    if (!read_decimal(value->c_str(), &number) || !std::isfinite(number))
      return set_error(ERROR_XML, name, "Invalid decimal format. Use dot '.' as a decimal mark.");
    return store_decimal(leaf, number);
  }

  template <size_t N>
  int enumeration(const xmlNode* parent, const char* name,
                  const std::array<const char*, N>& names, int32_t** leaf) const {
    Text value;
    if (int status = content(parent, name, &value)) return status;
    if (!value) return 0;
    for (size_t i = 0; i < N; ++i) {
      if (std::strcmp(value->c_str(), names[i]) == 0)
        return store_integer(leaf, static_cast<int32_t>(i));
    }
    return set_error(ERROR_XML, name, "Invalid enum value.");
  }

  int periodicity(const xmlNode* parent, const char* name, char** leaf) const {
    Text value;
    if (int status = content(parent, name, &value)) return status;
    if (!value) return 0;
    for (const PeriodicityName& entry : kPeriodicities) {
      if (std::strcmp(value->c_str(), entry.name) == 0) return store_text(leaf, entry.code);
    }
    return set_error(ERROR_XML, name, "Invalid enum value.");
  }

  // Names separated by runs of spaces; unknown names are skipped, a repeated one is an error.
  template <size_t N>
  int set(const xmlNode* parent, const char* name, const std::array<const char*, N>& names,
          int32_t** leaf) const {
    Text value;
    if (int status = content(parent, name, &value)) return status;
    if (!value) return 0;
    int32_t mask = 0;
    const std::string& text = *value;
    size_t start = 0;
    while (start < text.size()) {
      if (text[start] == ' ') {
        ++start;
        continue;
      }
      size_t stop = text.find(' ', start);
      if (stop == std::string::npos) stop = text.size();
      const std::string token = text.substr(start, stop - start);
      for (size_t i = 0; i < N; ++i) {
        if (token != names[i]) continue;
        const int32_t bit = int32_t{1} << i;
        if (mask & bit) return set_error(ERROR_XML, name, "Contains duplicate value.");
        mask |= bit;
        break;
      }
      start = stop;
    }
    return store_integer(leaf, mask);
  }

  // A record is present whenever its element is, even when none of its fields are.
  template <typename T>
  int record(const xmlNode* parent, const char* name, T** field, T* (*create)(),
             int (Reader::*read_fields)(const xmlNode*, T*) const) const {
    const xmlNode* node = element(parent, name);
    if (!node) return 0;
    *field = create();
    if (!*field) return out_of_memory();
    return (this->*read_fields)(node, *field);
  }

  // A list is present whenever its wrapper element is; its items are appended once read whole.
  template <typename T>
  int list(const xmlNode* parent, const char* wrapper, const char* item_name, PointerList** field,
           T* (*create)(), void (*release)(T*),
           int (Reader::*read_fields)(const xmlNode*, T*) const) const {
    const xmlNode* node = element(parent, wrapper);
    if (!node) return 0;
    *field = pointer_list_new();
    if (!*field) return out_of_memory();
    for (const xmlNode* child = node->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE || !has_name(child, item_name)) continue;
      T* item = create();
      if (!item) return out_of_memory();
      int status = (this->*read_fields)(child, item);
      if (!status) status = pointer_list_append(*field, item);
      if (status) {
        release(item);
        return status;
      }
    }
    return 0;
  }

  int pay(const xmlNode* root, Pay* pay) const;
  int invoice(const xmlNode* root, Invoice* invoice) const;
  int invoice_items(const xmlNode* root, InvoiceItems* items) const;

 private:
  bool spend(size_t amount) const {
    if (amount > substitution_left_) return false;
    substitution_left_ -= amount;
    return true;
  }

  int payment(const xmlNode* node, Payment* payment) const;
  int bank_account(const xmlNode* node, BankAccount* account) const;
  int standing_order(const xmlNode* node, StandingOrderExt* ext) const;
  int direct_debit(const xmlNode* node, DirectDebitExt* ext) const;
  int supplier(const xmlNode* node, SupplierParty* party) const;
  int postal_address(const xmlNode* node, PostalAddress* address) const;
  int contact(const xmlNode* node, Contact* contact) const;
  int customer(const xmlNode* node, CustomerParty* party) const;
  int single_line(const xmlNode* node, SingleInvoiceLine* line) const;
  int tax_summary(const xmlNode* node, TaxCategorySummary* summary) const;
  int monetary_summary(const xmlNode* node, MonetarySummary* summary) const;
  int invoice_line(const xmlNode* node, InvoiceLine* line) const;
  int order_reference(const xmlNode* node, OrderReference* reference) const;
  int delivery_note_reference(const xmlNode* node, DeliveryNoteReference* reference) const;

  const Libxml2Library& xml_;
  xmlDoc* doc_;
  mutable size_t substitution_left_ = kMaxSubstitution;  // for the whole document
  mutable int entity_depth_ = 0;
};

// Runs one step of a reading sequence and leaves with its code when it fails.
#define READ(call)                             \
  do {                                         \
    if (int status_ = (call)) return status_;  \
  } while (0)

// The reading order below decides which conversion error is reported first. Derived amounts are
// never read: they are skipped like any element the reader does not look for.

int Reader::pay(const xmlNode* root, Pay* pay) const {
  READ(text(root, "InvoiceID", &pay->InvoiceID));
  return list(root, "Payments", "Payment", &pay->Payments, payment_new, payment_free,
              &Reader::payment);
}

int Reader::payment(const xmlNode* node, Payment* p) const {
  READ(set(node, "PaymentOptions", kPaymentOptionNames, &p->PaymentOptions));
  READ(decimal(node, "Amount", &p->Amount));
  READ(text(node, "CurrencyCode", &p->CurrencyCode));
  READ(text(node, "PaymentDueDate", &p->PaymentDueDate));
  READ(text(node, "VariableSymbol", &p->VariableSymbol));
  READ(text(node, "ConstantSymbol", &p->ConstantSymbol));
  READ(text(node, "SpecificSymbol", &p->SpecificSymbol));
  READ(text(node, "OriginatorsReferenceInformation", &p->OriginatorsReferenceInformation));
  READ(text(node, "PaymentNote", &p->PaymentNote));
  READ(list(node, "BankAccounts", "BankAccount", &p->BankAccounts, bank_account_new,
            bank_account_free, &Reader::bank_account));
  READ(record(node, "StandingOrderExt", &p->StandingOrderExt, standing_order_ext_new,
              &Reader::standing_order));
  return record(node, "DirectDebitExt", &p->DirectDebitExt, direct_debit_ext_new,
                &Reader::direct_debit);
}

int Reader::bank_account(const xmlNode* node, BankAccount* account) const {
  READ(text(node, "IBAN", &account->IBAN));
  return text(node, "BIC", &account->BIC);
}

int Reader::standing_order(const xmlNode* node, StandingOrderExt* ext) const {
  READ(integer(node, "Day", &ext->Day));
  READ(set(node, "Month", kMonthNames, &ext->Month));
  READ(periodicity(node, "Periodicity", &ext->Periodicity));
  return text(node, "LastDate", &ext->LastDate);
}

int Reader::direct_debit(const xmlNode* node, DirectDebitExt* ext) const {
  READ(enumeration(node, "DirectDebitScheme", kDirectDebitSchemeNames, &ext->DirectDebitScheme));
  READ(enumeration(node, "DirectDebitType", kDirectDebitTypeNames, &ext->DirectDebitType));
  READ(text(node, "VariableSymbol", &ext->VariableSymbol));
  READ(text(node, "SpecificSymbol", &ext->SpecificSymbol));
  READ(text(node, "MandateID", &ext->MandateID));
  READ(text(node, "CreditorID", &ext->CreditorID));
  READ(text(node, "ContractID", &ext->ContractID));
  READ(text(node, "OriginatorsReferenceInformation", &ext->OriginatorsReferenceInformation));
  READ(decimal(node, "MaxAmount", &ext->MaxAmount));
  return text(node, "ValidTillDate", &ext->ValidTillDate);
}

int Reader::invoice(const xmlNode* root, Invoice* inv) const {
  READ(text(root, "InvoiceID", &inv->InvoiceID));
  READ(text(root, "IssueDate", &inv->IssueDate));
  READ(text(root, "TaxPointDate", &inv->TaxPointDate));
  READ(text(root, "OrderID", &inv->OrderID));
  READ(text(root, "DeliveryNoteID", &inv->DeliveryNoteID));
  READ(text(root, "LocalCurrencyCode", &inv->LocalCurrencyCode));
  READ(text(root, "ForeignCurrencyCode", &inv->ForeignCurrencyCode));
  READ(decimal(root, "CurrRate", &inv->CurrRate));
  READ(decimal(root, "ReferenceCurrRate", &inv->ReferenceCurrRate));
  READ(record(root, "SupplierParty", &inv->SupplierParty, supplier_party_new, &Reader::supplier));
  READ(record(root, "CustomerParty", &inv->CustomerParty, customer_party_new, &Reader::customer));
  READ(integer(root, "NumberOfInvoiceLines", &inv->NumberOfInvoiceLines));
  READ(text(root, "InvoiceDescription", &inv->InvoiceDescription));
  READ(record(root, "SingleInvoiceLine", &inv->SingleInvoiceLine, single_invoice_line_new,
              &Reader::single_line));
  READ(list(root, "TaxCategorySummaries", "TaxCategorySummary", &inv->TaxCategorySummaries,
            tax_category_summary_new, tax_category_summary_free, &Reader::tax_summary));
  READ(record(root, "MonetarySummary", &inv->MonetarySummary, monetary_summary_new,
              &Reader::monetary_summary));
  return set(root, "PaymentMeans", kPaymentMeansNames, &inv->PaymentMeans);
}

int Reader::supplier(const xmlNode* node, SupplierParty* party) const {
  READ(text(node, "PartyName", &party->PartyName));
  READ(text(node, "CompanyTaxID", &party->CompanyTaxID));
  READ(text(node, "CompanyVATID", &party->CompanyVATID));
  READ(text(node, "CompanyRegisterID", &party->CompanyRegisterID));
  READ(record(node, "PostalAddress", &party->PostalAddress, postal_address_new,
              &Reader::postal_address));
  return record(node, "Contact", &party->Contact, contact_new, &Reader::contact);
}

int Reader::postal_address(const xmlNode* node, PostalAddress* address) const {
  READ(text(node, "StreetName", &address->StreetName));
  READ(text(node, "BuildingNumber", &address->BuildingNumber));
  READ(text(node, "CityName", &address->CityName));
  READ(text(node, "PostalZone", &address->PostalZone));
  READ(text(node, "State", &address->State));
  return text(node, "Country", &address->Country);
}

int Reader::contact(const xmlNode* node, Contact* contact) const {
  READ(text(node, "Name", &contact->Name));
  READ(text(node, "Telephone", &contact->Telephone));
  return text(node, "EMail", &contact->EMail);
}

int Reader::customer(const xmlNode* node, CustomerParty* party) const {
  READ(text(node, "PartyName", &party->PartyName));
  READ(text(node, "CompanyTaxID", &party->CompanyTaxID));
  READ(text(node, "CompanyVATID", &party->CompanyVATID));
  READ(text(node, "CompanyRegisterID", &party->CompanyRegisterID));
  return text(node, "PartyIdentification", &party->PartyIdentification);
}

int Reader::single_line(const xmlNode* node, SingleInvoiceLine* line) const {
  READ(text(node, "OrderLineID", &line->OrderLineID));
  READ(text(node, "DeliveryNoteLineID", &line->DeliveryNoteLineID));
  READ(text(node, "ItemName", &line->ItemName));
  READ(text(node, "ItemEANCode", &line->ItemEANCode));
  READ(text(node, "PeriodFromDate", &line->PeriodFromDate));
  READ(text(node, "PeriodToDate", &line->PeriodToDate));
  return decimal(node, "InvoicedQuantity", &line->InvoicedQuantity);
}

int Reader::tax_summary(const xmlNode* node, TaxCategorySummary* summary) const {
  READ(decimal(node, "ClassifiedTaxCategory", &summary->ClassifiedTaxCategory));
  READ(decimal(node, "TaxExclusiveAmount", &summary->TaxExclusiveAmount));
  READ(decimal(node, "TaxAmount", &summary->TaxAmount));
  READ(decimal(node, "AlreadyClaimedTaxExclusiveAmount", &summary->AlreadyClaimedTaxExclusiveAmount));
  return decimal(node, "AlreadyClaimedTaxAmount", &summary->AlreadyClaimedTaxAmount);
}

int Reader::monetary_summary(const xmlNode* node, MonetarySummary* summary) const {
  READ(decimal(node, "PayableRoundingAmount", &summary->PayableRoundingAmount));
  return decimal(node, "PaidDepositsAmount", &summary->PaidDepositsAmount);
}

int Reader::invoice_items(const xmlNode* root, InvoiceItems* items) const {
  READ(text(root, "InvoiceID", &items->InvoiceID));
  READ(text(root, "FirstInvoiceLineID", &items->FirstInvoiceLineID));
  return list(root, "InvoiceLines", "InvoiceLine", &items->InvoiceLines, invoice_line_new,
              invoice_line_free, &Reader::invoice_line);
}

int Reader::invoice_line(const xmlNode* node, InvoiceLine* line) const {
  READ(record(node, "OrderReference", &line->OrderReference, order_reference_new,
              &Reader::order_reference));
  READ(record(node, "DeliveryNoteReference", &line->DeliveryNoteReference,
              delivery_note_reference_new, &Reader::delivery_note_reference));
  READ(text(node, "ItemName", &line->ItemName));
  READ(text(node, "ItemEANCode", &line->ItemEANCode));
  READ(text(node, "PeriodFromDate", &line->PeriodFromDate));
  READ(text(node, "PeriodToDate", &line->PeriodToDate));
  READ(decimal(node, "InvoicedQuantity", &line->InvoicedQuantity));
  READ(decimal(node, "UnitPriceTaxExclusiveAmount", &line->UnitPriceTaxExclusiveAmount));
  READ(decimal(node, "UnitPriceTaxAmount", &line->UnitPriceTaxAmount));
  return decimal(node, "ClassifiedTaxCategory", &line->ClassifiedTaxCategory);
}

int Reader::order_reference(const xmlNode* node, OrderReference* reference) const {
  READ(text(node, "OrderID", &reference->OrderID));
  return text(node, "OrderLineID", &reference->OrderLineID);
}

int Reader::delivery_note_reference(const xmlNode* node, DeliveryNoteReference* reference) const {
  READ(text(node, "DeliveryNoteID", &reference->DeliveryNoteID));
  return text(node, "DeliveryNoteLineID", &reference->DeliveryNoteLineID);
}

#undef READ

// The value of the root's attribute whose local name is type, in any namespace; left empty when
// the root has none (an empty value is an empty text, not absent).
int type_attribute(const Reader& reader, const xmlNode* root, Text* type) {
  for (const xmlAttr* attribute = root->properties; attribute; attribute = attribute->next) {
    if (!has_name(reinterpret_cast<const xmlNode*>(attribute), "type")) continue;
    std::string value;
    if (int status = reader.node_text(attribute->children, "type", &value)) return status;
    *type = std::move(value);
    return 0;
  }
  return 0;
}

int invalid_type() {
  return set_error_message(ERROR_XML, "Attribute 'type' in root element has invalid value.");
}

// Builds and reads the document of the root's kind; *out stays untouched for any other root.
template <typename T>
int read_kind(const Reader& reader, const xmlNode* root, T* (*create)(), int document_type,
              int (Reader::*read)(const xmlNode*, T*) const, Document** out) {
  T* document = create();
  if (!document) return out_of_memory();
  set_document_type(&document->document, document_type);
  if (int status = (reader.*read)(root, document)) {
    destroy_document(&document->document);
    return status;
  }
  *out = &document->document;
  return 0;
}

int read_root(const Libxml2Library& xml, xmlDoc* doc, const xmlNode* root, Document** out) {
  const Reader reader(xml, doc);
  Text type;
  if (int status = type_attribute(reader, root, &type)) return status;
  if (has_name(root, "Pay")) {
    if (type && *type != "Pay") return invalid_type();
    return read_kind(reader, root, pay_new, 0, &Reader::pay, out);
  }
  if (has_name(root, "Invoice")) {
    int document_type = 0;
    if (type) {
      document_type = -1;
      for (size_t i = 0; i < kInvoiceTypeNames.size(); ++i) {
        if (*type == kInvoiceTypeNames[i]) document_type = static_cast<int>(i);
      }
      if (document_type < 0) return invalid_type();
    }
    return read_kind(reader, root, invoice_new, document_type, &Reader::invoice, out);
  }
  if (has_name(root, "InvoiceItems")) {
    if (type && *type != "InvoiceItems") return invalid_type();
    return read_kind(reader, root, invoice_items_new, 0, &Reader::invoice_items, out);
  }
  return 0;
}

int root_element_error() {
  if (g_messages.empty()) return set_error_message(ERROR_XML, "Getting root element error");
  char* joined = joined_messages();
  g_messages.clear();
  if (!joined) return out_of_memory();
  return set_error_owned_detail(ERROR_XML, "Getting root element error\n", joined);
}

}  // namespace

int read_xml_document(const char* xml, size_t length, Document** out_document) {
  if (!xml) return set_error_message(ERROR_NULL_POINTER, "XML cannot be NULL.");
  if (!out_document) return set_error_message(ERROR_NULL_POINTER, "Document cannot be NULL.");
  g_messages.clear();
  // Refused before parsing: the parser's duplicate check makes such an element cost the square
  // of its attributes.
  if (const int line = crowded_start_tag_line(xml, length)) {
    add_message("Element has more than " + std::to_string(kMaxAttributesPerElement) + " attributes\n",
                line);
    return root_element_error();
  }
  const Libxml2Library* xml_library = load_libxml2();
  if (!xml_library) return ERROR_XML;
  xml_library->set_generic_error_func(nullptr, generic_hook);
  xml_library->set_structured_error_func(nullptr, structured_hook);
  // No parser options: external entities and DTDs are not loaded and nothing goes to the network.
  std::unique_ptr<xmlDoc, FreeXmlDoc> doc(nullptr, FreeXmlDoc{xml_library});
  if (length <= static_cast<size_t>(INT_MAX)) {
    doc.reset(xml_library->read_memory(xml, static_cast<int>(length), "noname.xml", nullptr, 0));
  }
  const xmlNode* root = doc ? xml_library->doc_get_root_element(doc.get()) : nullptr;
  if (!root) return root_element_error();
  g_messages.clear();
  return read_root(*xml_library, doc.get(), root, out_document);
}
