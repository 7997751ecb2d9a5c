// Printing a PDF document: the PDF module of Qt has no printing of its own, so every page is
// rendered to an image at the printer's resolution and painted onto a page of the printer.
#pragma once

class QPdfDocument;
class QPrinter;

namespace zarnpdf {

// Pages first..last, counted from 0 as the document counts; each fitted to the printer's page
// with its proportions kept. False when the printer could not be started or a page not rendered.
bool print_pages(QPdfDocument& document, QPrinter& printer, int first, int last);

}  // namespace zarnpdf
