#pragma once
// The user manual of a screen: a document kept in the file store under a bare file name and
// copied into the manual folder beside the executable. The name comes from the database, so it
// is taken only when it names a document in that folder and nothing else.
#include <QString>

namespace dx::pattern {

// A bare file name (no folder, drive, "..", or control character, not hidden) whose last
// extension is a document type: pdf, doc, docx, xls, xlsx, ppt, pptx, hwp or txt.
bool IsManualFileName(const QString& name);

// "<executable folder>/사용설명서".
QString ManualFolder();

// The manual's local path when name passes IsManualFileName, else empty.
QString ManualFilePath(const QString& name);

// True when path is a regular file (not a link) directly inside the manual folder with a name
// that passes IsManualFileName: the only files the link opens.
bool IsOpenableManual(const QString& path);

// The manual of the screen under the menu entry, copied from the file store when it is not here
// yet: its local path, or empty when it has none or anything fails.
QString FindManual(const QString& menuTag);

// The link label's text for the manual at path.
QString ManualLinkText(const QString& path);

} // namespace dx::pattern
