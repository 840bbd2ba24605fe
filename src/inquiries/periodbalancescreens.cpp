/*
 * Puts the criteria for the period balances on an inquiry frame and turns them into a request and
 * a column list. One constructor flag, kept for the life of the screen, switches title, labels and
 * query between partners and groups; the two registered classes differ in that flag and their
 * object name. BuildSearch reads the fields afresh through Criteria at each call.
 */
#include "inquiries/periodbalancescreens.h"

#include "bases/inquiryframe/inquirytexts.h"
#include "bases/pattern/patternservices.h"
#include "core/commontexts.h"
#include "core/registry.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace dx {

TPeriodBalancesScreen::TPeriodBalancesScreen(bool groups, QWidget* parent) : TInquiryFrame(parent), m_groups(groups) {
    setWindowTitle(groups ? QStringLiteral("기간별 거래현황(그룹)") : QStringLiteral("기간별 거래현황"));
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = commontexts::choosePublisherBang;
    frame.criteriaInRow = true;
    // The period starts on the first of the server's month and ends on the server's day.
    const PeriodEdits period = AddPeriod(QStringLiteral("조회일자"));
    dtm_fdate = period.from;
    dtm_tdate = period.to;
    edt_name = AddText(groups ? QStringLiteral("그룹명") : QStringLiteral("거래처명"), groups ? "edt_grp_name" : "edt_cust_name");
    // Groups get no tick box; chk_sale then stays null, which Criteria tests before reading it.
    if (!groups) {
        chk_sale = new QCheckBox(QStringLiteral("거래있는 거래처만 조회"), pnl_view);
        chk_sale->setObjectName(QStringLiteral("chk_sale"));
        criteriaLayout()->addWidget(chk_sale);
    }
    criteriaLayout()->addStretch();
}

periodbalances::Criteria TPeriodBalancesScreen::Criteria() const {
    periodbalances::Criteria c;
    c.groups = m_groups;
    c.pubCode = v_pub_code();
    c.from = dtm_fdate->date();
    c.to = dtm_tdate->date();
    c.name = edt_name->text();
    c.withMovesOnly = chk_sale && chk_sale->isChecked();
    // Looked up at each call because it depends on the publisher chosen at that moment.
    c.split = periodbalances::SplitsAdjustments(c.pubCode);
    return c;
}

void TPeriodBalancesScreen::BuildSearch(mw::SqlRequest& sql) {
    sql = periodbalances::SearchSql(Criteria());
}

QList<inquiry::InquiryColumn> TPeriodBalancesScreen::InquiryColumns() const {
    return periodbalances::Columns(m_groups);
}

QWidget* TPeriodBalancesScreen::EscTarget() const {
    return edt_name;
}

QWidget* TPeriodBalancesScreen::FirstCriterion() const {
    // isHidden tells whether the field itself was hidden; isVisible would also be false before the
    // window is shown.
    return pn_pub_name->isHidden() ? static_cast<QWidget*>(edt_name) : edt_pub_name->edit();
}

TPCP0060F::TPCP0060F(QWidget* parent) : TPeriodBalancesScreen(false, parent) {
    setObjectName(QStringLiteral("PCP0060F"));
}
TPCP0240F::TPCP0240F(QWidget* parent) : TPeriodBalancesScreen(true, parent) {
    setObjectName(QStringLiteral("PCP0240F"));
}

DX_REGISTER_SCREEN(TPCP0060F)
DX_REGISTER_SCREEN(TPCP0240F)

} // namespace dx
