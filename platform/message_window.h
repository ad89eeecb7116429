// The modal message window: one OK button, no icon, captioned with the
// host program's name. It is the only way the library speaks to the user.
#pragma once

namespace platform {

// Shows cp1251Text (NUL-terminated, code page 1251, lines broken by CR LF)
// and returns once the user has closed the window. Returns false when no
// window could be shown and the text reached nobody.
bool ShowMessageWindow(const char* cp1251Text);

}  // namespace platform
