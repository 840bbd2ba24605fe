#pragma once
// The printed transaction statement: one A4 page carrying the same statement twice (the
// supplier's copy above the cut line, the receiver's below), up to 14 book lines a page, the page
// subtotal and, on the last page, the running total of the whole document. It has no data of its
// own: the caller fills SalePaperList (core/reportoutput.h), tells the form which rows belong to
// the page and prints it once per page. The returns statement is the same form under another
// title. The supplier's identity is read from the publisher master.
#include "core/reportoutput.h"
#include "platform/report/formreport.h"

#include <QHash>
#include <functional>
#include <vector>

class QPrinter;

namespace dx {

class TPBR0030F {
public:
    static constexpr int kSlots = 14;

    TPBR0030F();
    TPBR0030F(const TPBR0030F&) = delete;
    TPBR0030F& operator=(const TPBR0030F&) = delete;

    FormReport QuickRep1;

    // Set by the caller before each print.
    int prt_Min = 0;   // index in SalePaperList of the page's first row
    int prt_Max = -1;  // index of its last row (inclusive)
    int prt_cpage = 1; // this page, 1-based
    int prt_tPage = 1; // pages of the document
    QString Tot_gub = QStringLiteral("N"); // "Y" on the last page
    // Running totals over the pages this instance has printed.
    double hap_qty = 0;
    double hap_amt = 0;
    double hap_vat = 0;

    // The two titles (upper, lower); "거 래 명 세 서" as designed.
    ReportLabel* QRLabel1 = nullptr;
    ReportLabel* QRLabel27 = nullptr;
    void SetTitle(const QString& title);

    // Fills the page from SalePaperList and the publisher master.
    void QuickRep1BeforePrint();
    // BeforePrint, then one print job of this page on QuickRep1.PrinterIndex.
    void Print();
    // The same on a printer the caller has set up (a file, in tests).
    void PrintOn(QPrinter& printer);

    // A component by name ("A_PRICE3", "B_Total_No", "ql_page"); nullptr when there is none.
    ReportLabel* label(const QString& name) const;
    ReportBarcode* QrBarcode1 = nullptr;
    ReportBarcode* QrBarcode2 = nullptr;

    // The supplier as the form shows it, read by publisher code; replaceable in tests.
    struct Supplier {
        QString name, rep, tel, fax, account, address, taxNum;
    };
    static Supplier ReadSupplier(const QString& pubCode);

private:
    void build();
    void buildCopy(const QString& prefix, double top, const QString& keepCaption);
    ReportLabel* put(const QString& name, QRectF rect, double points, bool bold, Qt::Alignment align,
                     const QString& caption = {});
    void set(const QString& name, const QString& value);

    QHash<QString, ReportLabel*> byName_;
};

// One page of a statement run.
struct StatementFormPage {
    int prtMin = 0;
    int prtMax = -1;
    int cpage = 1;
    QString totGub; // "Y" on the last page
    bool operator==(const StatementFormPage&) const = default;
};
// The pages of a statement of n rows, 14 a page.
std::vector<StatementFormPage> StatementFormPages(int rows);

// Prints the statement of the rows in SalePaperList: one form, one print job per page, running
// totals carried from page to page. title: empty keeps "거 래 명 세 서" (the returns statement passes
// "반 품 명 세 서"). printerIndex: an installed printer (platform/report/printers.h), -1 the default.
// printPage, when given, receives each filled page in place of printing it (PDF files in tests). Throws ReportError when
// a page cannot be printed; the pages before it are printed.
void PrintStatementForm(int printerIndex, const QString& title = {},
                        const std::function<void(TPBR0030F& form)>& printPage = {});

// The rows of one document's statement, read by a query bound by :HEADER_ID that gives one row
// a line in print order with the columns PUB_CODE, LINE_NUM, PRICE, TAX_AMT, QTY, OUT_RATE,
// OUT_PRICE, AMT, BAR_CODE, BOOK_NAME, COMP_YN, COMMENTS, CUST_NAME, TEL_NUM1, FAX, SLIP_NUM and
// the document date under dateColumn; compYn is the document's status (empty: no row).
struct StatementRows {
    QString compYn;
    std::vector<TrSale_Paper> rows;
};
StatementRows ReadStatementRows(const QString& sql, const QString& headerId, const QString& dateColumn);

// The barcode of a page: the document number without its "-", then the page number.
QString StatementBarcode(const QString& saleNo, int page);
// The contact line of the statement's header.
QString StatementContactLine(const QString& tel, const QString& fax);

} // namespace dx
