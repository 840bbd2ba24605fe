#pragma once
#include <functional>

class QWidget;

namespace dx {

// The print dialog every label print falls back to: the index (platform/report/printers.h) of the
// installed printer the user chose, -1 when the dialog was cancelled or chose no installed printer.
int prnt_dg(QWidget* parent);
// Replaces the dialog (tests); an empty function restores it.
void setPrintDialog(std::function<int(QWidget* parent)> dialog);

// The printer for a screen's box and location-number labels. screenIndex is the index the
// screen keeps: -1 at first and after the printer setup was confirmed. While it is -1 the label
// printer of Login.ini is looked up by the end of its name, and the print dialog asks when that
// is empty or matches no printer; what was found is kept in screenIndex. -1 means print nothing.
int LabelPrinterIndex(int& screenIndex, QWidget* parent);

} // namespace dx
