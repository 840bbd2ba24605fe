#pragma once
// The label forms that the inspection, packing, combined-packing and location screens print on
// the label printer. They hold the layout only: the calling screen fills the texts and barcodes,
// sets QuickRep1.PrinterIndex (see labelprinter.h) and calls QuickRep1.Print() once per label.
#include "platform/report/formreport.h"

namespace dx {

// The parts the two box labels share; the layouts differ in where they put them.
class TBoxLabelForm {
public:
    TBoxLabelForm(const TBoxLabelForm&) = delete;
    TBoxLabelForm& operator=(const TBoxLabelForm&) = delete;

    FormReport QuickRep1;
    ReportLabel* ql_cust_name = nullptr; // partner's name, or the recipient's for a home delivery
    ReportLabel* ql_hp = nullptr;        // partner's region, or the recipient's mobile number
    ReportLabel* ql_page_no = nullptr;   // box number
    ReportLabel* ql_tel_num = nullptr;
    ReportLabel* ql_lump = nullptr; // boxes of the slip
    ReportLabel* ql_pub_name = nullptr;
    ReportLabel* ql_course_no = nullptr; // delivery course number, or the courier's text
    ReportLabel* ql_qty = nullptr;       // the slip's total quantity, "##,###"
    ReportLabel* ql_slip_num = nullptr;  // date-publisher-number
    ReportLabel* ql_comments = nullptr;  // the slip's note, or the delivery address

protected:
    // frameWidthMm: the frame's width; the barcode of the older label takes the rest.
    explicit TBoxLabelForm(double frameWidthMm);
};

// The box label of an outbound slip, printed once per box.
class TFLabelNew : public TBoxLabelForm {
public:
    TFLabelNew();
    const QString Caption;
};

// The older box label: the slip's barcode along the right edge, the course number's in the lower
// left corner.
class TFLabel : public TBoxLabelForm {
public:
    TFLabel();
    ReportBarcode* psQrBarcode1 = nullptr; // slip barcode number, "-", box number
    ReportBarcode* psQrBarcode2 = nullptr; // course number; disabled for home deliveries
};

// A warehouse location number in very large type, always stretched to the label's width.
class TFLocPrt {
public:
    TFLocPrt();
    TFLocPrt(const TFLocPrt&) = delete;
    TFLocPrt& operator=(const TFLocPrt&) = delete;

    const QString Caption;
    FormReport QuickRep1;
    ReportLabel* ql_loc_name = nullptr; // the location number, e.g. "402-A99"

    // The width of text in the painter's current font, in the painter's logical units.
    static double GetTextExtentPoint32Width(const QPainter& dc, const QString& text);
    // Draws value scaled horizontally to fill the label's width at the font's own height and
    // empties it, so the report does not print it again.
    static void ql_loc_namePrint(QPainter& painter, const ReportLabel& label, const QRectF& rect,
                                 QString& value);
};

// A small Code 128 label of a location code.
class TFLocation3 {
public:
    TFLocation3();
    TFLocation3(const TFLocation3&) = delete;
    TFLocation3& operator=(const TFLocation3&) = delete;

    FormReport QuickRep1;
    ReportBarcode* psQrBarcode1 = nullptr;
    ReportLabel* ql_loc_code = nullptr;
};

} // namespace dx
