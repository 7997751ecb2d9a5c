// The pause that follows table writes and screen changes, so that keys typed ahead of a screen
// do not land in the next one.
#pragma once

#include <optional>
#include <string>

namespace zarn::dialogs {

// Clears the wait window and the type-ahead, then:
// * waiting for a key: shows the text and waits up to `seconds` for a key, which goes into the
//   public k_hod (its character, or an empty text for a key without one, a click or no key);
// * otherwise: pauses `seconds` (0.02 when not given; a key or click ends the pause and is used
//   up), then shows a non-empty text and waits for a key.
// Clears the type-ahead again: no key typed before or during the pause reaches the next screen.
void zadrz(std::optional<double> seconds = std::nullopt, bool wait_for_key = false, const std::string& text = {});

}  // namespace zarn::dialogs
