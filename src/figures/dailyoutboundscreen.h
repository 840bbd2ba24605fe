#pragma once
// The daily outbound figures the firm bills its publishers by, "일자별 출고현황(청구)": for one
// publisher and a period (normally a month) a row per calendar day with the copies out by delivery
// and settlement kind, the amounts and the stock at the end of the day; the footer's plain and
// converted totals with the average daily stocks; the books whose conversion factor is not 1 on a
// second tab; preview, print and an image file of the printed form.
#include "bases/inquiryframe/inquiryframe.h"
#include "reports/dailyoutboundreport.h"

#include <functional>
#include <memory>

class QDateEdit;
class QTabWidget;

namespace dx {

class TCalendarMonth;

namespace grid {
class Grid;
}

namespace figures {
// The save dialog of the image file: title, filter, proposed name; the chosen path, empty when
// cancelled. Tests replace it and get the previous one back.
using SaveFileAsker = std::function<QString(QWidget* parent, const QString& title, const QString& filter,
                                            const QString& proposed)>;
SaveFileAsker SetSaveFileAsker(SaveFileAsker asker);
QString AskSaveFile(QWidget* parent, const QString& title, const QString& filter, const QString& proposed);
} // namespace figures

class TPCP0190F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPCP0190F(QWidget* parent = nullptr);
    ~TPCP0190F() override;

    TCalendarMonth* dtm_trx_mon;
    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;
    QTabWidget* cxPageControl1;
    grid::Grid* gr_main02;
    grid::GridView* gr_main02DBTableView1;
    QToolButton* btn_image;

    pattern::PatternDataset& qr_main02() const { return *m_books; }

    // The period of the last search, "YYYY-MM-DD ~ YYYY-MM-DD".
    QString v_print_date;
    // The period's converted outbound and converted direct copies, from the footer.
    double v_tot_qty = 0;
    double v_jiksong_qty = 0;

    // "화면" (V) and "인쇄" (P): the print dialog first, then the preview or the print.
    void PrintBillingReport(const QString& how);
    void btn_previewClick() override;
    void btn_printClick() override;
    void btn_imageClick();

    // The printed form as the screen fills it: every total as the footers show it.
    DailyOutboundPrint ReportData() const;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* EscTarget() const override;
    void ScreenShow() override;
    void Export() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AfterOpen();
    void ComputeFooter();
    void SetFooterText(const QString& field, int footerRow, const QString& text);
    QString FooterText(const QString& field, int footerRow) const;

    std::unique_ptr<pattern::PatternDataset> m_books;
    QString m_pubCode, m_pubName; // of the last search
    bool m_bandsSet = false;
};

} // namespace dx
