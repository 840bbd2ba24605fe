#pragma once
// A statistics grid (the master) over a second grid (the detail) that breaks down the master's
// current row, in a splitter. The detail follows the master half a second after its current row
// changed: the first change arms the timer and further changes do not postpone it, so scrolling
// sends at most two detail requests a second and the detail always ends on the row the user
// stopped on. Before the first search the detail stays empty. "엑셀" offers the master, the detail
// or both; both loads each master row's detail at once while it is written.
#include "bases/inquiryframe/inquiryframe.h"

#include <memory>

class QSplitter;
class QTimer;

namespace dx::statistics {

class TMasterDetailScreen : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TMasterDetailScreen(QWidget* parent = nullptr);
    ~TMasterDetailScreen() override;

    QWidget* pnl_base;
    QSplitter* Splitter1;
    grid::Grid* gr_main02;
    grid::GridView* gr_main02DBTableView1;
    QTimer* Timer1;
    pattern::PatternDataset& qr_main02() const { return *m_detail; }

    // The detail of the master's current row, now (an empty detail without one).
    void LoadDetail();
    // How many detail loads ran since the screen was made (what the tests count).
    int detailLoads() const { return m_loads; }

protected:
    // What a member states besides the frame's: the detail's columns and its statement for the
    // master's current row.
    virtual QList<inquiry::InquiryColumn> DetailColumns() const = 0;
    virtual mw::SqlRequest DetailSql() = 0;
    // The master's period of the last search, which the detail loads read ("YYYYMMDD").
    QString v_fdate, v_tdate;

    void Export() override;

private:
    void ArmDetailTimer();
    void ApplyDetailColumns();

    std::unique_ptr<pattern::PatternDataset> m_detail;
    bool m_immediate = false; // the two-grid export: each row change loads its detail at once
    bool m_detailColumnsApplied = false;
    int m_loads = 0;
};

} // namespace dx::statistics
