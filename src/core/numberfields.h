#pragma once

namespace dx {
// A number field (a line edit with a number validator, or one aligned to the right as every
// amount and count field is) selects its text when it takes the focus, so that typing 12 into a
// field showing 0 gives 12, not 012. Installed once on the application.
void InstallNumberFieldSelection();
} // namespace dx
