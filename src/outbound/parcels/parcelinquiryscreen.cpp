/*
 * Lists the parcel charges of a date range for the current publisher and exports the list to a
 * workbook. The constructor reduces the general list screen to searching and exporting and adds
 * the two date fields; FormShowMember sets up the footers and the starting dates. A search takes
 * its SQL from BuildSearch and its layout from Columns, and the export writes the grid as it
 * stands rather than querying again.
 */
#include "outbound/parcels/parcelinquiryscreen.h"

#include "core/dmf.h"
#include "core/excelexport.h"
#include "core/guard.h"
#include "core/registry.h"
#include "core/session.h"
#include "outbound/gridfooters.h"
#include "outbound/parcels/parcelregisterscreen.h"
#include "outbound/parcels/parcels.h"
#include "platform/grid/gridview.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QToolButton>

namespace dx {

using namespace pattern;

TPBP0150F::TPBP0150F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PBP0150F"));
    setWindowTitle(parcels::texts::inquiryCaption);
    options.gridNeedsSearch = true;
    options.escapeKey = true;
    options.publisherNotDistributor = false;
    // The screen only reads, so the buttons for changing, posting and printing are hidden along
    // with btn_all.
    for (QToolButton* b : {btn_ins, btn_edit, btn_del, btn_post, btn_cancel, btn_print, btn_all}) b->hide();
    // The export writes a named workbook instead of showing one.
    btn_excel->disconnect(this);
    // The inherited connection has to be cut first, or one click would run both exports. This
    // handler runs inside Guarded.
    connect(btn_excel, &QToolButton::clicked, this, [this] { Guarded([&] { btn_excelSave(); }); });

    auto dateEdit = [this](const char* name) {
        auto* d = new QDateEdit(pnl_view);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    edt_fr_date = dateEdit("edt_fr_date");
    edt_to_date = dateEdit("edt_to_date");
    QBoxLayout* c = criteriaLayout();
    // Positions 0 to 3 put the date range ahead of the criteria the base class has already placed
    // in the layout.
    c->insertWidget(0, new QLabel(parcels::texts::inquiryDate, pnl_view));
    c->insertWidget(1, edt_fr_date);
    c->insertWidget(2, new QLabel(QStringLiteral("~"), pnl_view));
    c->insertWidget(3, edt_to_date);
    c->addStretch();

    // Held in a replaceable function so that the path can come from elsewhere than a file dialog.
    // An empty path means that the user cancelled.
    chooseFile = [](QWidget* owner, const QString& proposed) {
        return QFileDialog::getSaveFileName(owner, parcels::texts::saveTitle, proposed, parcels::texts::saveFilter,
                                            nullptr, QFileDialog::DontResolveSymlinks);
    };
}

// Replaces the whole request. The dates go in as entered; their order is not checked here.
void TPBP0150F::BuildSearch(mw::SqlRequest& sql) {
    sql = parcels::ChargesSql(LoginGrpCode, edt_fr_date->date(), edt_to_date->date(), v_pub_code());
}

QList<ListColumn> TPBP0150F::Columns() const {
    const auto right = Qt::AlignRight;
    QList<ListColumn> c;
    c << pattern::MakeListColumn("DELI_FRNAME", u"받는사람", 130) << pattern::MakeListColumn("SEND_NAME", u"상품명", 110) << pattern::MakeListColumn("DELI_BOX4", u"극소", 40, right)
      << pattern::MakeListColumn("DELI_BOX3", u"소", 40, right) << pattern::MakeListColumn("DELI_BOX2", u"중", 40, right) << pattern::MakeListColumn("DELI_BOX1", u"대", 40, right)
      << pattern::MakeListColumn("T_AMT", u"택배비", 70, right) << pattern::MakeListColumn("D_AMT", u"도선료", 70, right)
      << pattern::MakeListColumn("TOT_AMT", u"금액(택배비+도선료)", 120, right) << pattern::MakeListColumn("DELI_FRPOST", u"우편번호", 70, Qt::AlignHCenter)
      << pattern::MakeListColumn("DELI_TPHP", u"전화번호1", 100) << pattern::MakeListColumn("DELI_FRTEL", u"전화번호2", 100) << pattern::MakeListColumn("DELI_FRJUSO", u" 주소", 220)
      << pattern::MakeListColumn("DELI_TONAME", u"특기사항", 110) << pattern::MakeListColumn("GULJAE_NAME", u"운임1", 60) << pattern::MakeListColumn("GUB_NAME", u"운임2", 50)
      << pattern::MakeListColumn("DELI_ORDNO", u"주문번호", 150) << pattern::MakeListColumn("CHK_NAME", u" 비고", 120) << pattern::MakeListColumn("DELI_PUBNO", u"출판사주문번호", 110)
      << pattern::MakeListColumn("COMMENTS", u"매출비고사항", 150);
    // The formats go by field name: the four DELI_BOX columns get one, and T_AMT, D_AMT and
    // TOT_AMT the other. A column added later under such a name picks up the format too.
    for (ListColumn& l : c) {
        if (l.fieldName.startsWith(u"DELI_BOX")) l.displayFormat = QStringLiteral(",0.;-,0.");
        if (l.fieldName.endsWith(u"_AMT")) l.displayFormat = QStringLiteral(",#.;-,#.");
    }
    // Index 1 is SEND_NAME; a column inserted before it would move the 합계 caption to the wrong
    // place.
    c[1].footerText = QStringLiteral("합계");
    return c;
}

QWidget* TPBP0150F::FirstCriterion() const {
    return edt_fr_date;
}

// The names given here must match field names in Columns. Both dates start at the server's day, so
// a wrong workstation clock does not shift the range.
void TPBP0150F::FormShowMember() {
    outbound::ShowFooters(gridView(), QStringLiteral("DELI_FRNAME"), QStringLiteral("[ ,0 ]건"),
                         {QStringLiteral("DELI_BOX4"), QStringLiteral("DELI_BOX3"), QStringLiteral("DELI_BOX2"),
                          QStringLiteral("DELI_BOX1"), QStringLiteral("T_AMT"), QStringLiteral("D_AMT"),
                          QStringLiteral("TOT_AMT")});
    const QDate today = ServerDay();
    edt_fr_date->setDate(today);
    edt_to_date->setDate(today);
}

// The proposed name uses the start date only, even for a longer range. A cancelled choice, or no
// chooser at all, gives an empty path and writes nothing; the window is activated again in either
// case.
void TPBP0150F::btn_excelSave() {
    const QString proposed = parcels::WorkbookName(parcels::WorkbookPrefix(), edt_fr_date->date());
    const QString path = chooseFile ? chooseFile(this, proposed) : QString();
    if (!path.isEmpty()) GridToExcelFile(gridView(), path);
    activateWindow();
}

DX_REGISTER_SCREEN(TPBP0150F)

} // namespace dx
