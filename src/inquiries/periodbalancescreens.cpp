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
    auto date = [this](const char* name) {
        auto* d = new QDateEdit(pnl_view);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    dtm_fdate = date("dtm_fdate");
    dtm_tdate = date("dtm_tdate");
    edt_name = new QLineEdit(pnl_view);
    edt_name->setObjectName(groups ? QStringLiteral("edt_grp_name") : QStringLiteral("edt_cust_name"));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(QStringLiteral("조회일자"), pnl_view));
    c->addWidget(dtm_fdate);
    c->addWidget(new QLabel(QStringLiteral("~"), pnl_view));
    c->addWidget(dtm_tdate);
    c->addWidget(new QLabel(groups ? QStringLiteral("그룹명") : QStringLiteral("거래처명"), pnl_view));
    c->addWidget(edt_name);
    if (!groups) {
        chk_sale = new QCheckBox(QStringLiteral("거래있는 거래처만 조회"), pnl_view);
        chk_sale->setObjectName(QStringLiteral("chk_sale"));
        c->addWidget(chk_sale);
    }
    c->addStretch();
    // The period starts on the first of the server's month and ends on the server's day.
    try {
        const QDate today = ServerDate();
        if (today.isValid()) {
            dtm_fdate->setDate(FirstOfMonth(today));
            dtm_tdate->setDate(today);
        }
    } catch (const std::exception& e) {
        pattern::Inform(pattern::FailureText(e));
    }
}

periodbalances::Criteria TPeriodBalancesScreen::Criteria() const {
    periodbalances::Criteria c;
    c.groups = m_groups;
    c.pubCode = v_pub_code();
    c.from = dtm_fdate->date();
    c.to = dtm_tdate->date();
    c.name = edt_name->text();
    c.withMovesOnly = chk_sale && chk_sale->isChecked();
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
    return pn_pub_name->isHidden() ? static_cast<QWidget*>(edt_name) : edt_pub_name->edit();
}

TPCP0060F::TPCP0060F(QWidget* parent) : TPeriodBalancesScreen(false, parent) {
    setObjectName(QStringLiteral("TPCP0060F"));
}
TPCP0240F::TPCP0240F(QWidget* parent) : TPeriodBalancesScreen(true, parent) {
    setObjectName(QStringLiteral("TPCP0240F"));
}

DX_REGISTER_SCREEN(TPCP0060F)
DX_REGISTER_SCREEN(TPCP0240F)

} // namespace dx
