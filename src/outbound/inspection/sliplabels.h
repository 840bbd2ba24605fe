#pragma once
// The address labels of outbound slips: one label per bundle of an inspected slip on the new
// label form (the inspection's run and the reprint dialog's), and the combined-packing labels on
// the older form with its two Code 128 barcodes.
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace dx {
class FormReport;
class TFLabel;
class TFLabelNew;
} // namespace dx

namespace dx::outbound::labels {

// The label query's row of one slip.
struct LabelSlip {
    QString pubName, custName, telNum1, endYn, jipYn, comments, deliGubun, region, courseNo, salType;
    QString deliveryAddr, deliveryName, deliveryHp, headerId, barNum, slipNum;
    double lump = 0;
    double totQty = 0;
};
// The slip's row; liveOnly: the reprint and packing read (cancelled slips left out).
std::optional<LabelSlip> ReadLabelSlip(const QString& headerId, bool liveOnly);

// Font sizes by the text's length in CP949 bytes.
double ReceiverPoints(const QString& text);
double PublisherPoints(const QString& text);
double PackReceiverPoints(const QString& custName, bool parcel);
double PackPublisherPoints(const QString& pubName);

// The courier's names printed in the course box of parcel labels ([Labels] in Dorvex.conf).
struct LabelSettings {
    QString courier;     // Courier: the inspection's and reprint's labels
    QString packCourier; // PackCourier: the combined-packing labels
};
LabelSettings LoadLabelSettings(const QString& path = {});

// Fills one page of the new label form / the older form.
void FillLabel(TFLabelNew& form, const LabelSlip& slip, double bundles, int page, const QString& courier);
void FillPackLabel(TFLabel& form, const LabelSlip& slip, int page, const QString& courier);

// Where a filled label goes: the printer (default), or a test's collector.
using LabelSink = std::function<void(const FormReport& label, int printerIndex)>;
void SetLabelSink(LabelSink sink); // empty: print

// Prints pages pages of the slip (bundle count shown on each), choosing the printer first through
// the screen's cached index; false when the print dialog was cancelled (nothing printed).
bool PrintLabelPages(const LabelSlip& slip, int pages, double bundles, int& printerIndex, QWidget* parent);

// The inspection's run after its close dialog.
void PrintSlipLabels(const QString& headerId, int& printerIndex, QWidget* parent);
// The combined pack's labels of one slip: LUMP pages, at least one.
void PrintPackLabels(const QString& headerId, int& printerIndex, QWidget* parent);

} // namespace dx::outbound::labels
