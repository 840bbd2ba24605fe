/*
 * Shows the parcels of one receipt date of the user's group and lets the user type, change, delete
 * or generate them. The date edit drives the screen: BuildSearch reads it for each search, and
 * FormShowMember sets it to the server's day. The entry dialog and the generation dialog both
 * report back through ShareKey, and the screen moves its date to the one reported so that the new
 * rows come into view. The SQL and texts come from the parcels namespace, while the list base
 * class calls the overrides.
 */
#include "outbound/parcels/parcelregisterscreen.h"

#include "bases/pattern/editdialog.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/registry.h"
#include "core/session.h"
#include "outbound/gridfooters.h"
#include "outbound/parcels/parceldialog.h"
#include "outbound/parcels/parcelgeneratedialog.h"
#include "outbound/parcels/parcels.h"
#include "platform/grid/gridview.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

namespace dx {

using namespace pattern;

TPBP0140F::TPBP0140F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PBP0140F"));
    setWindowTitle(parcels::texts::listCaption);
    options.publisherCriterion = false;
    options.gridNeedsSearch = true;
    options.escapeKey = true;
    options.deleteKey = true;
    // These four base-class buttons are only hidden, so the pointers stay valid for the base
    // class.
    for (QToolButton* b : {btn_post, btn_cancel, btn_print, btn_all}) b->hide();

    btn_import = new QToolButton(ToolBar1);
    btn_import->setObjectName(QStringLiteral("btn_import"));
    btn_import->setText(parcels::texts::btnGenerate);
    btn_import->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btn_import->setFocusPolicy(Qt::NoFocus);
    // The button goes in just before btn_close, found by its position in the layout. The cast is
    // needed because QLayout itself has no insertWidget.
    static_cast<QBoxLayout*>(ToolBar1->layout())->insertWidget(ToolBar1->layout()->indexOf(btn_close), btn_import);
    connect(btn_import, &QToolButton::clicked, this, [this] { btn_importClick(); });

    edt_deli_ymd = new QDateEdit(pnl_view);
    edt_deli_ymd->setObjectName(QStringLiteral("edt_deli_ymd"));
    edt_deli_ymd->setCalendarPopup(true);
    edt_deli_ymd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(parcels::texts::receiptDate, pnl_view));
    c->addWidget(edt_deli_ymd);
    // The stretch takes the spare width, which keeps the label and the date together at the start
    // of the row.
    c->addStretch();
}

void TPBP0140F::BuildSearch(mw::SqlRequest& sql) {
    sql = parcels::ListSql(LoginGrpCode, edt_deli_ymd->date().toString(QStringLiteral("yyyyMMdd")));
}

QList<ListColumn> TPBP0140F::Columns() const {
    const auto centre = Qt::AlignHCenter;
    const auto right = Qt::AlignRight;
    QList<ListColumn> c;
    c << pattern::MakeListColumn("DELI_NO", u"송장번호", 110, centre) << pattern::MakeListColumn("DELI_TONAME", u"출판사명", 110)
      << pattern::MakeListColumn("DELI_TOTEL", u"출판사전화번호", 100) << pattern::MakeListColumn("DELI_FRNAME", u"고객명", 130)
      << pattern::MakeListColumn("DELI_FRTEL", u"고객전화번호", 100) << pattern::MakeListColumn("DELI_TPHP", u"고객핸드폰", 100)
      << pattern::MakeListColumn("DELI_FRJUSO", u"고객주소", 220) << pattern::MakeListColumn("DELI_FRPOST", u"고객우편번호", 80, centre)
      << pattern::MakeListColumn("GULJAE_NAME", u"결재방법", 60, centre) << pattern::MakeListColumn("DELI_SEND", u"화물내용", 90)
      << pattern::MakeListColumn("DELI_ETC", u"특기사항", 90) << pattern::MakeListColumn("DELI_RYANG", u"발송수량", 65, right)
      << pattern::MakeListColumn("DELI_BOX", u"박스합", 55, right) << pattern::MakeListColumn("DELI_BOX1", u"대", 40, right)
      << pattern::MakeListColumn("DELI_BOX2", u"중", 40, right) << pattern::MakeListColumn("DELI_BOX3", u"소", 40, right)
      << pattern::MakeListColumn("DELI_BOX4", u"극소", 40, right) << pattern::MakeListColumn("DELI_TOJUSO", u"출판사주소", 200)
      << pattern::MakeListColumn("DELI_TOPOST", u"우편번호", 70, centre) << pattern::MakeListColumn("DELI_ORDNO", u"출고전표번호", 150, centre)
      << pattern::MakeListColumn("DELI_PUBNO", u"출판사주문번호", 110) << pattern::MakeListColumn("MOD_NAME", u"처리사원", 70, centre)
      << pattern::MakeListColumn("MOD_DATE", u"처리일자", 130, centre);
    for (ListColumn& l : c) {
        if (l.fieldName == u"DELI_RYANG" || l.fieldName == u"DELI_BOX") l.displayFormat = QStringLiteral(",0.;-,0.");
        // The length test tells the four size columns from their total: DELI_BOX1 has nine
        // characters and gets the # format, while DELI_BOX has eight and keeps the 0 format set
        // above.
        if (l.fieldName.startsWith(u"DELI_BOX") && l.fieldName.size() == 9) l.displayFormat = QStringLiteral(",#.;-,#.");
    }
    return c;
}

// The number alone is enough here because the list holds a single group's rows. DeleteKeyFields
// adds GRP_CODE, as the table is keyed by both.
QStringList TPBP0140F::KeyFields() const {
    return {QStringLiteral("DELI_NO")};
}

QStringList TPBP0140F::DeleteKeyFields() const {
    return {QStringLiteral("GRP_CODE"), QStringLiteral("DELI_NO")};
}

TEditDialog* TPBP0140F::CreateDialog() {
    auto* d = new TPBP0141F(this);
    // A row saved under another receipt date moves the list to that date before it is searched.
    connect(d, &QDialog::accepted, this, [this] {
        // Section 1 of "DELI_NO^DELI_YMD" is the date. A key without that part gives an invalid
        // date, and the list then stays on its present day.
        const QDate saved = QDate::fromString(ShareKey.section(u'^', 1, 1), QStringLiteral("yyyyMMdd"));
        if (saved.isValid() && saved != edt_deli_ymd->date()) edt_deli_ymd->setDate(saved);
    });
    return d;
}

QString TPBP0140F::DeleteTable() const {
    return parcels::deliveryTable;
}

QWidget* TPBP0140F::FirstCriterion() const {
    return edt_deli_ymd;
}

void TPBP0140F::FormShowMember() {
    outbound::ShowFooters(gridView(), QStringLiteral("DELI_NO"), QStringLiteral("[ ,0 ]건"),
                         {QStringLiteral("DELI_RYANG"), QStringLiteral("DELI_BOX"), QStringLiteral("DELI_BOX1"),
                          QStringLiteral("DELI_BOX2"), QStringLiteral("DELI_BOX3"), QStringLiteral("DELI_BOX4")});
    edt_deli_ymd->setDate(ServerDay());
}

void TPBP0140F::UpdateButtonsMember() {
    // Generation needs no selected row and no filled list, so the button is enabled in every
    // state.
    btn_import->setEnabled(true);
}

void TPBP0140F::btn_importClick() {
    // Anything but Accepted leaves both the date and the list as they were.
    TPBP0142F dialog(this);
    PatternServices().setDefaultStyle(&dialog);
    if (dialog.prg_run() != QDialog::Accepted) return;
    // After a generation ShareKey is read as the bare date, unlike the two-part key that the entry
    // dialog leaves.
    const QDate date = QDate::fromString(ShareKey, QStringLiteral("yyyyMMdd"));
    if (date.isValid() && date != edt_deli_ymd->date()) edt_deli_ymd->setDate(date);
    // The search runs even when the date did not change, since the generation can have added rows
    // to the day already shown.
    Guarded([&] { OpenList(); });
}

DX_REGISTER_SCREEN(TPBP0140F)

} // namespace dx
