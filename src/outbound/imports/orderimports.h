#pragma once
// The order-import dialogs, registered by class name: the statement print run opens them
// through the registry.
#include <QString>

class QWidget;

namespace dx {

// Opens the import dialog of the class ("TPBP0072F" order text file, "TPBP0073F" education
// publisher's workbook, "TPBP0076F" listed publishers' workbook) on owner, styled, and runs it
// modally. heldPub: the publisher the opener is held to (its own user's), empty for staff.
// mrOk when slips were saved (the caller searches again), else mrCancel.
int RunOrderImport(const QString& className, QWidget* owner, const QString& heldPub);

} // namespace dx
