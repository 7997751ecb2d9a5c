// Code pages of the tables and the conversion of texts between a table's code page and the
// shell's own (1250). The DBF header's byte 29 names the code page by a mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace runtime::dbf {

constexpr int kShellCodePage = 1250;

// The code page a mark stands for; 0 for no mark or one we do not know.
int code_page_of_mark(uint8_t mark);
// The mark of a code page; 0 when it has none.
uint8_t mark_of_code_page(int code_page);
// True for the code pages whose texts the engine converts (1250, 852, 895).
bool code_page_convertible(int code_page);

// Texts of a table in code_page to 1250 and back. A code page that is not convertible (or 0)
// passes bytes through unchanged. A character with no equivalent becomes '?'.
std::string to_shell(std::string_view text, int code_page);
std::string from_shell(std::string_view text, int code_page);
// In place, for record buffers (same length by construction).
void to_shell_in_place(char* text, size_t size, int code_page);
void from_shell_in_place(char* text, size_t size, int code_page);

// UTF-8 at the edges of the tools; invalid UTF-8 input and characters the code page lacks
// become '?'. Code page 0 is read as 1250.
std::string to_utf8(std::string_view text, int code_page);
// lost (when given) tells whether any character became '?'.
std::string from_utf8(std::string_view text, int code_page, bool* lost = nullptr);

// Unicode of one byte in a convertible code page (0xFFFD for an unassigned byte).
char32_t unicode_of(uint8_t byte, int code_page);

}  // namespace runtime::dbf
