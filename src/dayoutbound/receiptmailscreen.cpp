/*
 * Lists the delivery receipts of a period and mails the list as a workbook. BuildSearch() turns
 * the criteria into the request and also keeps the delivery class and the sales class name of that
 * search. btn_locClick() later relies on those two: the first decides whether the list may be
 * mailed, the second goes into the file name. Mailing then runs in strict order, from the question
 * to the user over the folder and the workbook to the sending, and stops at the first step that
 * fails.
 */
#include "dayoutbound/receiptmailscreen.h"

#include "bases/pattern/patternservices.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/excelexport.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "dayoutbound/dayouttexts.h"
#include "dayoutbound/mailing.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace dx {

using inquiry::Col;
namespace t = dayoutbound::texts;

TPCP0200F::TPCP0200F(QWidget* parent) : inquiry::TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PCP0200F"));
    setWindowTitle(t::receiptListCaption);
    options.publisherCriterion = false;
    // The base frame's extra button becomes the mail button; its click arrives in btn_locClick().
    frame.locCaption = t::btnMail;

    auto combo = [this](const char* name) {
        auto* c = new QComboBox(pnl_view);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    auto date = [this](const char* name) {
        auto* d = new QDateEdit(pnl_view);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    cmb_day_gub = combo("cmb_day_gub");
    // The stored value picks the date column: "2" makes Criteria() set bySlipDate, so TRX_DATE is
    // searched, while "1" leaves it at INV_DATE.
    cmb_day_gub->addItem(QStringLiteral("배본일자"), QStringLiteral("1"));
    cmb_day_gub->addItem(QStringLiteral("출고일자"), QStringLiteral("2"));
    dtm_fdate = date("dtm_fdate");
    dtm_tdate = date("dtm_tdate");
    cmb_sal_type = combo("cmb_sal_type");
    cmb_deli_gubun = combo("cmb_deli_gubun");
    cmb_store_gb = combo("cmb_store_gb");
    edt_email = new QLineEdit(pnl_view);
    edt_email->setObjectName(QStringLiteral("edt_email"));
    edt_email->setMinimumWidth(220);
    // Only a preset: the address is read from this field again when the mail is sent, so the user
    // may change it for one mailing.
    edt_email->setText(AppSettings().smtpRecipients);

    QBoxLayout* c = criteriaLayout();
    c->addWidget(cmb_day_gub);
    c->addWidget(dtm_fdate);
    c->addWidget(new QLabel(QStringLiteral("~"), pnl_view));
    c->addWidget(dtm_tdate);
    c->addWidget(new QLabel(QStringLiteral("배본구분"), pnl_view));
    c->addWidget(cmb_sal_type);
    c->addWidget(new QLabel(QStringLiteral("배송"), pnl_view));
    c->addWidget(cmb_deli_gubun);
    c->addWidget(new QLabel(QStringLiteral("창고구분"), pnl_view));
    c->addWidget(cmb_store_gb);
    c->addWidget(new QLabel(QStringLiteral("메일주소"), pnl_view));
    c->addWidget(edt_email);
    c->addStretch();

    // Without DMF the lookup combos stay empty. The delivery class is then bound as an empty
    // string, and btn_locClick() refuses to mail because it is not kMailedDeliveryClass.
    if (DMF) {
        FillLookupImageComboAll(QStringLiteral("전체"), QStringLiteral("SAL_TYPE2"), cmb_sal_type);
        FillLookupImageComboAll(QString(), QStringLiteral("DELI_GUBUN2"), cmb_deli_gubun);
        FillLookupImageComboAll(QStringLiteral("전체"), QStringLiteral("STORE_GB"), cmb_store_gb);
    }
    for (QComboBox* b : {cmb_sal_type, cmb_deli_gubun})
        if (b->count() > 0) b->setCurrentIndex(0);
    const int dept = cmb_store_gb->findData(LoginDeptCode);
    // An unknown department gives -1 and selects the first entry.
    if (cmb_store_gb->count() > 0) cmb_store_gb->setCurrentIndex(dept > 0 ? dept : 0);
    const QDate today = ServerToday();
    if (today.isValid()) {
        dtm_fdate->setDate(today);
        dtm_tdate->setDate(today);
    }
}

dayoutbound::ReceiptMailCriteria TPCP0200F::Criteria() const {
    dayoutbound::ReceiptMailCriteria c;
    c.grpCode = LoginGrpCode;
    c.bySlipDate = cmb_day_gub->currentData().toString() == u"2";
    c.fromDate = Ymd(dtm_fdate->date());
    c.toDate = Ymd(dtm_tdate->date());
    c.salType = cmb_sal_type->currentData().toString();
    c.deliGubun = cmb_deli_gubun->currentData().toString();
    c.storeGb = cmb_store_gb->currentData().toString();
    return c;
}

void TPCP0200F::BuildSearch(mw::SqlRequest& sql) {
    // Taken at search time, so changing the combos afterwards does not alter what btn_locClick()
    // assumes about the list on screen.
    m_deliGubun = cmb_deli_gubun->currentData().toString();
    m_salName = cmb_sal_type->currentText();
    sql = dayoutbound::ReceiptMailSql(Criteria());
}

QList<inquiry::InquiryColumn> TPCP0200F::InquiryColumns() const {
    using inquiry::fmtQtyZero;
    QList<inquiry::InquiryColumn> c;
    c << Col("TRX_DATE", u"출고일자", 90).centre().count();
    c << Col("PUB_OLD", u"출판사코드", 80).centre();
    c << Col("OLD_CODE", u"거래처코드", 80).centre();
    c << Col("TOT_QTY", u"부수", 70).right().format(fmtQtyZero).sum();
    c << Col("LUMP", u"덩이수", 60).right().format(fmtQtyZero).sum();
    c << Col("PUB_NAME", u"출판사", 140);
    c << Col("REGION", u"지역", 70);
    c << Col("CUST_NAME", u"거래처명", 180);
    c << Col("SLIP_NUM", u"전표번호", 110).centre();
    c << Col("HWNA_QTY", u"환산부수", 80).right().format(inquiry::fmtRate).sum();
    return c;
}

QWidget* TPCP0200F::EscTarget() const {
    return dtm_fdate;
}

QWidget* TPCP0200F::FirstCriterion() const {
    return dtm_fdate;
}

void TPCP0200F::btn_locClick() {
    // Without a current row there is no list to mail.
    if (CurrentRow() < 0) return;
    // Checked against the class that was searched, not the one now shown in the combo.
    if (m_deliGubun != dayoutbound::kMailedDeliveryClass) {
        pattern::Inform(t::onlyNouvel);
        return;
    }
    if (!pattern::Ask(t::askMail)) return;
    const QString folder = dayoutbound::ReceiptWorkbookFolder();
    // mkpath() creates missing parent folders too and also succeeds when the folder is already
    // there, so only a real failure ends here.
    if (!QDir().mkpath(folder)) {
        pattern::Inform(t::folderNotMade + QDir::toNativeSeparators(folder));
        return;
    }
    const QString path =
        GridToExcelFile(gridView(), QDir(folder).filePath(dayoutbound::ReceiptWorkbookName(dtm_fdate->date(), m_salName)));
    // An empty path means no workbook was produced, so there is nothing to send. Otherwise the
    // path returned by the export is used from here on, not the one proposed to it.
    if (path.isEmpty()) return;
    const QString failure = dayoutbound::MailAndRemove(edt_email->text(), t::receiptMailSubject, path);
    // An empty result stands for success; any other text is the reason and is shown to the user as
    // it is.
    pattern::Inform(failure.isEmpty() ? t::mailDone : failure);
}

DX_REGISTER_SCREEN(TPCP0200F)

} // namespace dx
