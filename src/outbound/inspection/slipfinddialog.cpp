/*
 * Finds one slip and leaves its barcode in ShareKey for the caller. prg_run shows the dialog,
 * Search turns the criteria into SQL through SlipLookupSql and fills the model, and Take builds
 * the key from the focused row and accepts. Publishers are filtered by code, so PickPublisher and
 * ResolvePublisher keep pubCode_ and pubName_ as a matching pair behind the text field. Until a
 * first search has set searched_, the grid gives its focus away and Take refuses.
 */
#include "outbound/inspection/slipfinddialog.h"

#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/inspection/inspectiontexts.h"
#include "outbound/rowsmodel.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/query.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

namespace {
// The type list in the constructor and the rows built by Search follow this order position by
// position, so a new field needs its type at the same place. PUB_CODE has no grid column but must
// stay, because Take needs it for the key.
const QStringList kFindFields = {QStringLiteral("TRX_DATE"), QStringLiteral("TRX_NUM"), QStringLiteral("PUB_NAME"),
                             QStringLiteral("CUST_NAME"), QStringLiteral("TOT_QTY"), QStringLiteral("TOT_AMT"),
                             QStringLiteral("PUB_CODE")};
} // namespace

// Each optional filter adds its placeholder and its value together, so none is left unbound. Dates
// are compared as text, which follows time order because year, month and day have fixed widths.
// Both ends are included, and a start after the end finds nothing.
mw::SqlRequest SlipLookupSql(const QString& fromDate, const QString& toDate, const QString& grpCode,
                                  const QString& pubCode, const QString& custName) {
    mw::SqlRequest r;
    // The inner join on the publisher also limits the slips to the group. The outer join keeps a
    // slip without a partner row, but a search by partner name drops it, since a null name matches
    // no LIKE.
    r.add(QStringLiteral("SELECT A.TRX_DATE, A.TRX_NUM, B.PUB_NAME, C.CUST_NAME, A.TOT_QTY, A.TOT_AMT, A.PUB_CODE"))
        .add(QStringLiteral("  FROM DX_TRX_HDR A"))
        .add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE AND B.GRP_CODE = :GRP_CODE"))
        .add(QStringLiteral("  LEFT JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral(" WHERE A.TRX_DATE BETWEEN :F_DATE AND :T_DATE AND A.CANCEL_YN = 'N' AND A.IN_GB = '1'"))
        .add(QStringLiteral("   AND A.COMP_YN = 'Y'"));
    r.bind(QStringLiteral("GRP_CODE"), grpCode);
    r.bind(QStringLiteral("F_DATE"), fromDate);
    r.bind(QStringLiteral("T_DATE"), toDate);
    if (!pubCode.isEmpty()) {
        r.add(QStringLiteral("   AND A.PUB_CODE = :PUB_CODE"));
        r.bind(QStringLiteral("PUB_CODE"), pubCode);
    }
    // The percent signs are added after LikeEscape so that they stay wildcards: " book " becomes
    // %book%, found anywhere in the name and in either case.
    if (!custName.trimmed().isEmpty()) {
        r.add(QStringLiteral("   AND UPPER(C.CUST_NAME) LIKE UPPER(:CUST_NAME)"));
        r.bind(QStringLiteral("CUST_NAME"), u'%' + LikeEscape(custName.trimmed()) + u'%');
    }
    r.add(QStringLiteral(" ORDER BY A.TRX_DATE, A.PUB_CODE, A.TRX_NUM"));
    return r;
}

TPBP0134F::TPBP0134F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPBP0134F"));
    setWindowTitle(QStringLiteral("먜출조회"));
    resize(720, 420);
    auto* main = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btn_open = new QToolButton(this);
    btn_open->setObjectName(QStringLiteral("btn_open"));
    btn_open->setText(QStringLiteral("   열기   "));
    btn_close = new QToolButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setText(QStringLiteral("닫기"));
    bar->addWidget(btn_open);
    bar->addWidget(btn_close);
    bar->addStretch();
    main->addLayout(bar);
    connect(btn_open, &QToolButton::clicked, this, Guard([this] { Search(); }));
    connect(btn_close, &QToolButton::clicked, this, &QDialog::reject);

    auto* criteria = new QHBoxLayout;
    edt_fdate = new QDateEdit(this);
    edt_tdate = new QDateEdit(this);
    for (QDateEdit* d : {edt_fdate, edt_tdate}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->installEventFilter(this);
    }
    edt_fdate->setObjectName(QStringLiteral("edt_fdate"));
    edt_tdate->setObjectName(QStringLiteral("edt_tdate"));
    edt_pub_name = new QLineEdit(this);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    edt_pub_name->installEventFilter(this);
    btn_pub = new QToolButton(this);
    btn_pub->setText(QStringLiteral("..."));
    connect(btn_pub, &QToolButton::clicked, this, Guard([this] { PickPublisher(); }));
    // Leaving the field resolves the typed name. Enter does not come this way, because eventFilter
    // consumes it before the line edit sees it; Search covers that path.
    connect(edt_pub_name, &QLineEdit::editingFinished, this, Guard([this] { ResolvePublisher(); }));
    edt_cust_name = new QLineEdit(this);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    edt_cust_name->installEventFilter(this);
    criteria->addWidget(new QLabel(QStringLiteral("출고일자"), this));
    criteria->addWidget(edt_fdate);
    criteria->addWidget(new QLabel(QStringLiteral("~"), this));
    criteria->addWidget(edt_tdate);
    criteria->addWidget(new QLabel(QStringLiteral("출 판 사"), this));
    criteria->addWidget(edt_pub_name);
    criteria->addWidget(btn_pub);
    criteria->addWidget(new QLabel(QStringLiteral("거래처명"), this));
    criteria->addWidget(edt_cust_name);
    main->addLayout(criteria);

    model_ = new outbound::RowsModel(kFindFields,
                                     {QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::QString,
                                      QMetaType::Double, QMetaType::Double, QMetaType::QString},
                                     this);
    auto* g = new grid::Grid(this);
    g->setObjectName(QStringLiteral("gr_main01"));
    view = g->view();
    view->setModel(model_);
    auto col = [](const char* f, const QString& caption, int width, const QString& format = {}) {
        grid::GridColumn c;
        c.fieldName = QString::fromLatin1(f);
        c.caption = caption;
        c.width = width;
        c.displayFormat = format;
        c.headerAlignment = Qt::AlignCenter;
        return c;
    };
    QList<grid::GridColumn> cols = {col("TRX_DATE", QStringLiteral("출고일자"), 85),
                                    col("TRX_NUM", QStringLiteral("전표번호"), 65),
                                    col("PUB_NAME", QStringLiteral("출판사"), 140),
                                    col("CUST_NAME", QStringLiteral("거래처명"), 200),
                                    col("TOT_QTY", QStringLiteral("합계부수"), 80, QStringLiteral(",0")),
                                    col("TOT_AMT", QStringLiteral("합계금액"), 100, QStringLiteral(",0"))};
    cols[0].footer = {{grid::SummaryKind::None, QStringLiteral("ENTER = 선택"), {}}};
    view->setColumns(cols);
    view->setFooterVisible(true);
    view->installEventFilter(this);
    main->addWidget(g, 1);
}

// Both dates start at the same day, so an unchanged search covers just that one. Closing the
// dialog by any way other than Take's accept() gives mrCancel and leaves ShareKey untouched.
int TPBP0134F::prg_run() {
    const QDate today = ServerDay();
    edt_fdate->setDate(today);
    edt_tdate->setDate(today);
    CenterPopup(this, PopupMainForm());
    edt_cust_name->setFocus();
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

// Opens the finder with the typed text as a partial name. Names and values are joined with ^ and
// pair up by position, so paramNames, paramValues and paramCount must change together. An empty
// result keeps the earlier publisher.
void TPBP0134F::PickPublisher() {
    pattern::FindRequest f;
    f.fcId = QStringLiteral("PUB_CODE");
    f.caption = QStringLiteral("출판사조회");
    f.mode = QStringLiteral("S");
    f.returnFields = QStringLiteral("PUB_CODE^PUB_NAME");
    f.sql = QStringLiteral("SELECT PUB_CODE, PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE"
                           " AND PUB_NAME LIKE concat('%', :PUB_NAME, '%') AND DIST_YN = 'N' AND USE_YN = 'Y'"
                           " ORDER BY PUB_NAME");
    f.paramNames = QStringLiteral("GRP_CODE^PUB_NAME");
    f.paramValues = LoginGrpCode + u'^' + LikeEscape(edt_pub_name->text().trimmed());
    f.paramCount = 2;
    const QString picked = pattern::PatternServices().showFindDialog(f);
    if (picked.isEmpty()) return;
    // Tokens count from 1 in the order of returnFields. Storing the same name that goes into the
    // field lets ResolvePublisher see no change and keep the picked code without a query.
    pubCode_ = GetToken(picked, 1);
    pubName_ = GetToken(picked, 2);
    edt_pub_name->setText(pubName_);
}

// Unchanged text returns at once. Otherwise code and name are cleared before the query, so neither
// a miss nor an exception leaves the old code filtering under a new name. The name must match
// exactly; a miss empties the field, and the next search then covers all publishers of the group.
void TPBP0134F::ResolvePublisher() {
    const QString typed = edt_pub_name->text().trimmed();
    if (typed == pubName_) return;
    pubCode_.clear();
    pubName_.clear();
    if (typed.isEmpty()) return;
    mw::SqlRequest r(QStringLiteral("SELECT PUB_CODE FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_NAME = :PUB_NAME"));
    r.bind(QStringLiteral("GRP_CODE"), LoginGrpCode);
    r.bind(QStringLiteral("PUB_NAME"), typed);
    pubCode_ = pattern::PatternServices().getSqlValue(r);
    if (pubCode_.isEmpty())
        edt_pub_name->clear();
    else
        pubName_ = typed;
}

void TPBP0134F::Search() {
    // When Enter starts the search, the name field still has the focus and has not fired
    // editingFinished; without this call pubCode_ would belong to the earlier text.
    if (edt_pub_name->hasFocus()) ResolvePublisher();
    const WorkingPopup working = pattern::ServicesWorking();
    const mw::SqlRequest r = SlipLookupSql(edt_fdate->date().toString(QStringLiteral("yyyyMMdd")),
                                                edt_tdate->date().toString(QStringLiteral("yyyyMMdd")), LoginGrpCode,
                                                pubCode_, edt_cust_name->text());
    mw::Query q(&DMF->Request1);
    q.setSql(r.lines);
    for (const auto& p : r.params) q.addParam(p.first, p.second);
    q.open();
    std::vector<QVariantList> rows;
    for (q.first(); !q.eof(); q.next()) {
        QVariantList row;
        for (const QString& f : kFindFields) {
            // The two totals go in as numbers to match the model's Double columns and the ,0
            // display format.
            const bool number = f == u"TOT_QTY" || f == u"TOT_AMT";
            row << (number ? QVariant(q.fieldByName(f).asFloat()) : QVariant(q.fieldByName(f).asString()));
        }
        rows.push_back(row);
    }
    model_->setRows(std::move(rows));
    view->setNewItemRowVisible(model_->rowCount() == 0);
    // Must be set before setFocus, because eventFilter sends the focus back to edt_cust_name while
    // it is false.
    searched_ = true;
    view->setFocus();
    if (model_->rowCount() > 0) view->setFocusedRow(0);
}

// The bounds check covers an empty result too: with 0 rows no index passes, even while the new
// item row is showing. A refusal keeps the dialog open.
void TPBP0134F::Take() {
    const int row = view->focusedRow();
    if (!searched_ || row < 0 || row >= model_->rowCount()) {
        ShowMsgBox(outbound::inspect::texts::noSlipPicked, MsgInformation);
        return;
    }
    // The key runs date, publisher, number, unlike the grid columns. ReadLabelSlip cuts the same
    // sequence out of HEADER_ID as 8 + 6 + 4 = 18 characters. It must be filled before accept(),
    // since the caller reads it once prg_run returns.
    ShareKey = model_->value(row, QStringLiteral("TRX_DATE")).toString() +
               model_->value(row, QStringLiteral("PUB_CODE")).toString() +
               model_->value(row, QStringLiteral("TRX_NUM")).toString();
    accept();
}

// Enter takes the row when the grid has it and searches from the criteria fields. It is consumed
// in both cases, so the field's own Enter handling does not run. The early focus change returns
// false, leaving the event itself to the grid.
bool TPBP0134F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view && event->type() == QEvent::FocusIn && !searched_) {
        edt_cust_name->setFocus();
        return false;
    }
    if (watched == edt_pub_name && event->type() == QEvent::MouseButtonDblClick) {
        Guarded([this] { PickPublisher(); });
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
    if (watched == view)
        Guarded([this] { Take(); });
    else
        Guarded([this] { Search(); });
    return true;
}

} // namespace dx
