#pragma once

namespace dx {
// The printed forms and screens name Windows fonts; map them to the Nanum families installed here.
// Call once at start-up, after the application object exists.
void InstallFontSubstitutions();
} // namespace dx
