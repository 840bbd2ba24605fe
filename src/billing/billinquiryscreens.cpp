#include "billing/billinquiryscreens.h"

#include "billing/billingtexts.h"
#include "billing/billsql.h"
#include "billing/taxsheet.h"
#include "core/guard.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "dialogs/calendarmonth.h"
#include "platform/modelroles.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace dx {

using namespace pattern;
namespace bt = billing::texts;

QWidget* AsWidget(TCalendarMonth* edit) {
    return edit;
}

namespace {

const QString kAmount = QStringLiteral(",0.;-,0.");

TCalendarMonth* monthEdit(QWidget* parent, const char* name) {
    auto* e = new TCalendarMonth(parent);
    e->setObjectName(QString::fromLatin1(name));
    Guarded([e] { e->setText(PatternServices().getSqlValue(billing::PreviousMonthSql())); });
    return e;
}

QLineEdit* nameEdit(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("edt_cust_name"));
    return e;
}

ListColumn col(const QString& field, const QString& caption, int width, bool number = false) {
    ListColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    if (number) {
        c.displayFormat = kAmount;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    return c;
}

void hideEditing(TListScreen* s) {
    for (QToolButton* b : {s->btn_ins, s->btn_edit, s->btn_del, s->btn_post, s->btn_cancel, s->btn_print, s->btn_all})
        b->hide();
}

} // namespace

// ---- the bill inquiry --------------------------------------------------------------------------

TPDP0060F::TPDP0060F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("TPDP0060F"));
    setWindowTitle(QStringLiteral("청구서조회"));
    options.publisherCriterion = false;
    options.escapeKey = true;
    hideEditing(this);
    dtm_fdate = monthEdit(pnl_view, "dtm_fdate");
    dtm_tdate = monthEdit(pnl_view, "dtm_tdate");
    edt_cust_name = nameEdit(pnl_view);
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(QStringLiteral("조회년월"), pnl_view));
    c->addWidget(dtm_fdate);
    c->addWidget(new QLabel(QStringLiteral("~"), pnl_view));
    c->addWidget(dtm_tdate);
    c->addWidget(new QLabel(QString::fromUtf16(bt::publisherName), pnl_view));
    c->addWidget(edt_cust_name);
    c->addStretch();
}

void TPDP0060F::FormShowMember() {
    // The rows keep the query's grouping: a publisher's bills, its subtotal, the total last.
    grid()->setSortingEnabled(false);
}

void TPDP0060F::BuildSearch(mw::SqlRequest& sql) {
    sql = billing::BillInquirySql(dtm_fdate->text(), dtm_tdate->text(), LoginGrpCode, edt_cust_name->text());
}

QList<ListColumn> TPDP0060F::Columns() const {
    QList<ListColumn> c = {col(QStringLiteral("DPUB_CODE"), QStringLiteral("코드"), 60),
                           col(QStringLiteral("DPUB_NAME"), QStringLiteral("출판사명"), 140),
                           col(QStringLiteral("DTAX_REG_NUM"), QStringLiteral("사업자번호"), 100),
                           col(QStringLiteral("DCLOS_MONT"), QStringLiteral("청구년월"), 70),
                           col(QStringLiteral("START_DATE"), QStringLiteral("시작일"), 80),
                           col(QStringLiteral("END_DATE"), QStringLiteral("종료일"), 80)};
    for (const auto& [f, cap] : std::initializer_list<std::pair<const char*, const char16_t*>>{
             {"CH_HAP_AMT", u"당월합계"}, {"CH_VAT_AMT", u"부가세"}, {"CH_TOT_AMT", u"당월총계"},
             {"CH_MISU_AMT", u"전월미수금"}, {"CH_TOT_SUM", u"청구합계"}, {"CH_KP_QTY", u"보관기본부수"},
             {"CH_KP_AMT", u"보관기본금액"}, {"CH_KP_OV_QTY", u"보관초과부수"}, {"CH_KP_OVER", u"보관초과단가"},
             {"CH_KP_OV_AMT", u"보관초과금액"}, {"CH_MT_QTY", u"출고기본부수"}, {"CH_MT_AMT", u"출고기본금액"},
             {"CH_MT_OV_QTY", u"출고초과수량"}, {"CH_MT_OVER", u"출고초과단가"}, {"CH_MT_OV_AMT", u"출고초과금액"}}) {
        ListColumn l = col(QString::fromLatin1(f), QString::fromUtf16(cap), 90, true);
        if (QByteArray(f) == "CH_KP_OVER") l.displayFormat = QStringLiteral(",0.##;-,0.##");
        c << l;
    }
    for (const auto& [p, cap] : std::initializer_list<std::pair<const char*, const char16_t*>>{
             {"CH_MT_JIK", u"출고직송"}, {"CH_MT_JONG", u"출고종"}, {"CH_MT_SUGEO", u"본사수거"},
             {"CH_BP_JONG", u"반품종"}, {"CH_BP_QTY", u"반품"}, {"CH_BP_JAESENG", u"재생"},
             {"CH_BP_JIKJUB", u"시내반품"}, {"CH_BP_JIBANG", u"지방반품"}, {"CH_ET_MYUNG", u"명세서"},
             {"CH_ET_DAEMJI", u"댐지"}, {"CH_ET_BOX1", u"박스(대)"}, {"CH_ET_BOX2", u"박스(중)"},
             {"CH_ET_BOX3", u"박스(소)"}, {"CH_ET_BOX4", u"박스(극소)"}, {"CH_ET_LABEL", u"라벨"},
             {"CH_ET_PAEGI", u"폐기"}, {"CH_ET_LUMARIS", u"루마"}}) {
        const QString f = QString::fromLatin1(p), base = QString::fromUtf16(cap);
        c << col(f + QStringLiteral("_QTY"), base + QStringLiteral("수량"), 80, true)
          << col(f, base + QStringLiteral("단가"), 80, true) << col(f + QStringLiteral("_AMT"), base + QStringLiteral("금액"), 90, true);
    }
    c << col(QStringLiteral("CH_ET_END_CHULGO_Q"), QStringLiteral("종료수량"), 80, true)
      << col(QStringLiteral("CH_ET_END_CHULGO"), QStringLiteral("종료단가"), 80, true)
      << col(QStringLiteral("CH_ET_END_CHULGO_A"), QStringLiteral("종료금액"), 90, true)
      << col(QStringLiteral("CH_TAKBAE_AMT"), QStringLiteral("택배금액"), 90, true)
      << col(QStringLiteral("CH_YOUNG_AMT"), QStringLiteral("용차금액"), 90, true)
      << col(QStringLiteral("CH_HWAMUL_AMT"), QStringLiteral("화물금액"), 90, true)
      << col(QStringLiteral("CH_PROGRAM"), QStringLiteral("프로그램비"), 90, true)
      << col(QStringLiteral("CH_ETC_WOL"), QStringLiteral("기타월청구"), 90, true)
      << col(QStringLiteral("CH_OTHER_MEMO"), QStringLiteral("기타청구내용"), 140)
      << col(QStringLiteral("CH_OTHER_AMT"), QStringLiteral("기타청구금액"), 90, true);
    return c;
}

// ---- one publisher's ledger --------------------------------------------------------------------

TPDP0040F::TPDP0040F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("TPDP0040F"));
    setWindowTitle(QStringLiteral("원장조회"));
    options.publisherCriterion = true;
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = QStringLiteral(" 출판사를 선택하세요.!!");
    options.escapeKey = true;
    hideEditing(this);
}

void TPDP0040F::BuildSearch(mw::SqlRequest& sql) {
    sql = billing::PublisherLedgerSql(v_pub_code());
}

QList<ListColumn> TPDP0040F::Columns() const {
    ListColumn date = col(QStringLiteral("TRX_DATE"), QStringLiteral("일자"), 90);
    date.editMask = QStringLiteral("9999-99-99");
    date.footerCount = QStringLiteral("[ ,0 ] 건");
    return {date, col(QStringLiteral("GUB_NAME"), QStringLiteral("구분"), 60), col(QStringLiteral("COMMENTS"), QStringLiteral("적요"), 240),
            col(QStringLiteral("MC_AMT"), QStringLiteral("매출액"), 110, true), col(QStringLiteral("SG_AMT"), QStringLiteral("입금액"), 110, true),
            col(QStringLiteral("GM_JAN"), QStringLiteral("현잔액"), 120, true)};
}

// ---- the period ledger -------------------------------------------------------------------------

TPDP0070F::TPDP0070F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("TPDP0070F"));
    setWindowTitle(QStringLiteral("기간별 거래원장"));
    options.publisherCriterion = false;
    options.escapeKey = true;
    hideEditing(this);
    dtm_fdate = monthEdit(pnl_view, "dtm_fdate");
    dtm_tdate = monthEdit(pnl_view, "dtm_tdate");
    edt_cust_name = nameEdit(pnl_view);
    chk_use_yn = new QCheckBox(QStringLiteral("거래종료출판사 제외"), pnl_view);
    chk_use_yn->setObjectName(QStringLiteral("chk_use_yn"));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(QStringLiteral("조회년월"), pnl_view));
    c->addWidget(dtm_fdate);
    c->addWidget(new QLabel(QStringLiteral("~"), pnl_view));
    c->addWidget(dtm_tdate);
    c->addWidget(new QLabel(QString::fromUtf16(bt::publisherName), pnl_view));
    c->addWidget(edt_cust_name);
    c->addWidget(chk_use_yn);
    c->addStretch();
}

void TPDP0070F::BuildSearch(mw::SqlRequest& sql) {
    sql = billing::PeriodLedgerSql(dtm_fdate->text(), dtm_tdate->text(), LoginGrpCode, edt_cust_name->text(),
                                   chk_use_yn->isChecked());
}

QList<ListColumn> TPDP0070F::Columns() const {
    ListColumn code = col(QStringLiteral("PUB_CODE"), QStringLiteral("코드"), 70);
    code.footerCount = QStringLiteral("[ ,0 ]건");
    return {code, col(QStringLiteral("PUB_NAME"), QStringLiteral("출판사명"), 160),
            col(QStringLiteral("CURR_LEFT"), QStringLiteral("기초잔액"), 120, true), col(QStringLiteral("MC_AMT"), QStringLiteral("매출금액"), 120, true),
            col(QStringLiteral("SG_AMT"), QStringLiteral("수금금액"), 120, true), col(QStringLiteral("GM_JAN"), QStringLiteral("기말잔액"), 120, true)};
}

// ---- the tax-invoice sheet ---------------------------------------------------------------------

TPDP0050F::TPDP0050F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("TPDP0050F"));
    setWindowTitle(QStringLiteral("세금계산서 양식관리"));
    options.publisherCriterion = false;
    options.escapeKey = true;
    hideEditing(this);
    // "엑셀" writes the tax office's layout, not the grid as it shows.
    disconnect(btn_excel, &QToolButton::clicked, this, nullptr);
    connect(btn_excel, &QToolButton::clicked, this, [this] { Guarded([this] { btn_excelSheetClick(); }); });
    dtm_fdate = monthEdit(pnl_view, "dtm_fdate");
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(QStringLiteral("조회년월"), pnl_view));
    c->addWidget(dtm_fdate);
    c->addStretch();
}

void TPDP0050F::BuildSearch(mw::SqlRequest& sql) {
    sql = billing::TaxSheetSql(dtm_fdate->text(), LoginGrpCode);
}

QList<ListColumn> TPDP0050F::Columns() const {
    // The columns are headed by the sheet's own headings, as the query names them.
    static const QStringList numbers = {QStringLiteral("공급가액"), QStringLiteral("세액"), QStringLiteral("공급가액1"),
                                        QStringLiteral("세액1")};
    const QString text = billing::TaxSheetSql(QString(), QString()).text();
    QList<ListColumn> c;
    int at = 0;
    while ((at = text.indexOf(QStringLiteral(" AS \""), at)) >= 0) {
        const int end = text.indexOf(u'"', at + 5);
        const QString alias = text.mid(at + 5, end - at - 5);
        at = end;
        ListColumn l = col(alias, alias, 90, numbers.contains(alias));
        if (alias == u"공급자상호") l.footerCount = QStringLiteral("[ ,0 ] 건");
        c << l;
    }
    return c;
}

void TPDP0050F::ExportTaxSheet(const QString& file) {
    PatternDataset& d = qr_main01();
    QAbstractItemModel* m = d.model();
    QStringList fields;
    for (int column = 0; column < m->columnCount(); ++column)
        fields << m->headerData(column, Qt::Horizontal, FieldNameRole).toString();
    QList<QVariantList> rows;
    const int current = d.currentRow();
    for (int r = 0; r < d.recordCount(); ++r) {
        d.setCurrentRow(r);
        QVariantList row;
        for (const QString& f : fields)
            row << d.value(f);
        rows << row;
    }
    d.setCurrentRow(current);
    billing::WriteTaxSheet(file, fields, rows, AppSettings().taxSheetFont);
}

void TPDP0050F::btn_excelSheetClick() {
    if (!qr_main01().isOpen() || qr_main01().recordCount() == 0) return;
    if (!Ask(QStringLiteral("데이타를 엑셀로 변환하시겠습니까?"))) return;
    const QString file = QDir::temp().filePath(QStringLiteral("세금계산서_%1.xlsx").arg(dtm_fdate->text()));
    ExportTaxSheet(file);
    if (PatternServices().openDocument) PatternServices().openDocument(file);
}

DX_REGISTER_SCREEN(TPDP0060F)
DX_REGISTER_SCREEN(TPDP0040F)
DX_REGISTER_SCREEN(TPDP0070F)
DX_REGISTER_SCREEN(TPDP0050F)

} // namespace dx
