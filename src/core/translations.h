#pragma once

namespace dx {
// The texts Qt draws itself (its dialogs' buttons and captions, the print and file dialogs, the
// context menus of edit fields) in Korean, and Korean the default locale. Call once at start-up,
// after the application object exists; true when Qt's Korean translations were found.
bool InstallKoreanTranslations();
} // namespace dx
