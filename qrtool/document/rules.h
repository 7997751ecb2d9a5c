// The validate operations of the three kinds (each kind's constructor installs its own).
#pragma once

#include "qrtool/document/document.h"

int validate_pay(const Document* document);
int validate_invoice(const Document* document);
int validate_invoice_items(const Document* document);
