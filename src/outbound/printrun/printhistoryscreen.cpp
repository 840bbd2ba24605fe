/*
 * Lists one day of print history, read-only, on the shared list screen. The constructor hides the
 * editing and printing buttons and puts a date field into the criteria bar. FormShowMember fills
 * that date before the user searches; each search then goes through BuildSearch, which hands the
 * login group and the chosen day to PrintHistorySql. The names in Columns must match the fields
 * that query returns, and the footers are set through ShowQueueFooters, shared with the queue
 * screen.
 */
#include "outbound/printrun/printhistoryscreen.h"

#include "core/dmf.h"
#include "core/registry.h"
#include "core/session.h"
#include "outbound/printrun/printqueue.h"
#include "outbound/printrun/printqueuescreen.h"
#include "platform/grid/gridview.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

namespace dx {

using namespace pattern;

TPBP0230F::TPBP0230F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PBP0230F"));
    setWindowTitle(QStringLiteral("명세서출력 현황"));
    options.publisherCriterion = false;
    for (QToolButton* b : {btn_ins, btn_edit, btn_del, btn_post, btn_cancel, btn_print, btn_all}) b->hide();

    edt_prt_date = new QDateEdit(pnl_view);
    edt_prt_date->setObjectName(QStringLiteral("edt_prt_date"));
    edt_prt_date->setCalendarPopup(true);
    edt_prt_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(QStringLiteral("출력일자"), pnl_view));
    c->addWidget(edt_prt_date);
    c->addStretch();
}

void TPBP0230F::BuildSearch(mw::SqlRequest& sql) {
    // The date is read from the field at each search, so a changed day takes effect with the next
    // one.
    sql = outbound::PrintHistorySql(LoginGrpCode, edt_prt_date->date());
}

QList<ListColumn> TPBP0230F::Columns() const {
    const auto centre = Qt::AlignHCenter;
    const QString money = QStringLiteral(",0.;-,0.");
    QList<ListColumn> c;
    c << pattern::MakeListColumn("CRE_DATE", QStringLiteral("출력시간"), 140, centre);
    c << pattern::MakeListColumn("USER_NAME", QStringLiteral("출력사원"), 80, centre);
    c << pattern::MakeListColumn("TRX_DATE", QStringLiteral("출고일자"), 85, centre);
    // c.last() is the column appended just above, so a mask, check box or format has to be set
    // before the next column is added.
    c.last().editMask = QStringLiteral("9999-99-99");
    c << pattern::MakeListColumn("TRX_NUM", QStringLiteral("전표번호"), 65, centre);
    c << pattern::MakeListColumn("JIP_YN", QStringLiteral("명세서"), 50, centre);
    c.last().checkBox = true;
    c << pattern::MakeListColumn("END_YN", QStringLiteral("검수"), 45, centre);
    c.last().checkBox = true;
    c << pattern::MakeListColumn("PUB_NAME", QStringLiteral("출판사"), 140);
    c << pattern::MakeListColumn("CUST_NAME", QStringLiteral("거래처명"), 180);
    c << pattern::MakeListColumn("TOT_QTY", QStringLiteral("합계부수"), 80, Qt::AlignRight);
    c.last().displayFormat = money;
    c << pattern::MakeListColumn("TOT_AMT", QStringLiteral("합계금액"), 100, Qt::AlignRight);
    c.last().displayFormat = money;
    return c;
}

QStringList TPBP0230F::KeyFields() const {
    return {QStringLiteral("HEADER_ID")};
}

QWidget* TPBP0230F::FirstCriterion() const {
    return edt_prt_date;
}

void TPBP0230F::FormShowMember() {
    // CRE_DATE is the first column here, so it carries the row count; the queue screen passes R_NO
    // for the same purpose.
    ShowQueueFooters(gridView(), QStringLiteral("CRE_DATE"));
    edt_prt_date->setDate(ServerDay());
}

DX_REGISTER_SCREEN(TPBP0230F)

} // namespace dx
