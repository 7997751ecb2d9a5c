#include "shell/print/dialog/print_kind.h"

namespace zarn::print {

const PrintKind kReportPrint = {
    .procedure = "tlac",
    .layout = LayoutKind::kReport,
    .second_variant = true,
    .pdf_modes = true,
    .dbo_when_marker_missing = true,
    .year_filter_needs_variant = false,
    .panel_without_layout = true,
    .panel_stored_as_chosen = false,
    .missing_type_2 = "chýba zobrazenie požadovaného typu.",
    .missing_type_4 = "Program je nutné preinštalovať!",
    .preview_caption = "PREVIEW",
    .preview_tip = "Náhľad (preview) tlače - prezeranie tlačových výstupu na obrazovke",
    .header_tip = "",
    .own_caption = "Modifikovaný súbor (report):",
    .modify_caption = "Mod.reportu",
    .new_caption = "Nový report",
    .layout_word = "reportu",
};

const PrintKind kLabelPrint = {
    .procedure = "tlac_lb",
    .layout = LayoutKind::kLabel,
    .second_variant = false,
    .pdf_modes = false,
    .dbo_when_marker_missing = false,
    .year_filter_needs_variant = true,
    .panel_without_layout = false,
    .panel_stored_as_chosen = true,
    .missing_type_2 = "chýba zobrazenie požadovaného typu",
    .missing_type_4 = "Modul je nutné preinštalovať!",
    .preview_caption = "PREWIEV",
    .preview_tip = "Preview tlače - prezeranie tlač. výstupu na obrazovke",
    .header_tip = "Zmena tlačiarne",
    .own_caption = "Modifikovaný súbor (label):",
    .modify_caption = "Mod.labelu",
    .new_caption = "Nový label",
    .layout_word = "labelu",
};

}  // namespace zarn::print
