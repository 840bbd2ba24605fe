/*
 * Collects slips around one master slip and saves them as a box through the stored procedure
 * PACK_HBOX_INS. Enter in the upper fields loads the master by MasterEntered; Enter in the include
 * field goes through ean_chk to Chk_record, which tests a slip against the master and appends it
 * to the list. The row count of model_ steers the dialog: it locks the master field, decides
 * whether Save has anything to do and whether closing asks first. Save writes the rows in one
 * transaction, prints the labels after the commit and resets the dialog for the next box. The
 * keyboard is routed by eventFilter, so the focus is kept in the entry fields.
 */
#include "outbound/inspection/combinedpackingdialog.h"

#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/inspection/inspection.h"
#include "outbound/inspection/inspectiontexts.h"
#include "outbound/inspection/sliplabels.h"
#include "outbound/rowsmodel.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/query.h"
#include "platform/middleware/storedproc.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace dx {

namespace packingtext = outbound::inspect::texts::packing;

namespace {

// Column order of the rows in model_. The type list in the constructor and the row built in
// Chk_record are positional and must follow it; TOT_QTY, the third, is the one held as a number.
const QStringList kFields = {QStringLiteral("HEADER_ID"), QStringLiteral("SLIP_NUM"),  QStringLiteral("TOT_QTY"),
                             QStringLiteral("CUST_NAME"), QStringLiteral("PUB_NAME"), QStringLiteral("PUB_CODE"),
                             QStringLiteral("CUST_CODE")};

// The range lets negative numbers in, so a value below zero reaches Save, which refuses it with a
// message and puts the focus on that field.
QSpinBox* counter(QWidget* parent, const char* name) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(-99, 999);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return s;
}

} // namespace

TPBP0132F::TPBP0132F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPBP0132F"));
    setWindowTitle(QStringLiteral("합포장"));
    resize(760, 460);
    auto* main = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        // A button that took the focus on a click would pull it out of the entry fields, and the
        // key handling in eventFilter depends on the focus being there.
        b->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(b);
        return b;
    };
    btn_del_all = button("btn_del_all", QStringLiteral("전체삭제"));
    btn_save = button("btn_save", QStringLiteral("저장"));
    btn_close = button("btn_close", QStringLiteral("닫기"));
    bar->addWidget(new QLabel(QStringLiteral("[ 삭제 => Delete , 저장 => F10 ]"), this));
    bar->addStretch();
    main->addLayout(bar);
    connect(btn_del_all, &QToolButton::clicked, this, Guard([this] { DeleteAll(); }));
    connect(btn_save, &QToolButton::clicked, this, Guard([this] { Save(); }));
    // Bound to the overridden reject, so the button asks the same question as Esc before a filled
    // list is dropped.
    connect(btn_close, &QToolButton::clicked, this, &TPBP0132F::reject);

    auto* upper = new QHBoxLayout;
    edt_order = new QLineEdit(this);
    edt_order->setObjectName(QStringLiteral("edt_order"));
    edt_pub_name = new QLineEdit(this);
    edt_cust_name = new QLineEdit(this);
    for (QLineEdit* e : {edt_pub_name, edt_cust_name}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    upper->addWidget(new QLabel(QStringLiteral("주문번호"), this));
    upper->addWidget(edt_order);
    upper->addWidget(new QLabel(QStringLiteral("출판사"), this));
    upper->addWidget(edt_pub_name);
    upper->addWidget(new QLabel(QStringLiteral("거래처명"), this));
    upper->addWidget(edt_cust_name);
    main->addLayout(upper);
    auto* boxes = new QHBoxLayout;
    const QString captions[] = {QStringLiteral("대"), QStringLiteral("중"), QStringLiteral("소"), QStringLiteral("극소")};
    const char* names[] = {"edt_box1", "edt_box2", "edt_box3", "edt_box4"};
    // Addresses of the member pointers, so that the loop can create the four spin boxes and store
    // each in its own member. Captions, object names and fields are matched by index.
    QSpinBox** fields[] = {&edt_box1, &edt_box2, &edt_box3, &edt_box4};
    for (int i = 0; i < 4; ++i) {
        boxes->addWidget(new QLabel(captions[i], this));
        *fields[i] = counter(this, names[i]);
        (*fields[i])->installEventFilter(this);
        boxes->addWidget(*fields[i]);
    }
    boxes->addStretch();
    main->addLayout(boxes);
    edt_order->installEventFilter(this);

    auto* inc = new QHBoxLayout;
    inc->addWidget(new QLabel(QStringLiteral("귀속주문번호"), this));
    edt_include = new QLineEdit(this);
    edt_include->setObjectName(QStringLiteral("edt_include"));
    edt_include->installEventFilter(this);
    inc->addWidget(edt_include, 1);
    main->addLayout(inc);

    // HEADER_ID, PUB_CODE and CUST_CODE are in the model without a grid column; HEADER_ID is what
    // Save, the duplicate test and the labels work with.
    model_ = new outbound::RowsModel(kFields,
                                     {QMetaType::QString, QMetaType::QString, QMetaType::Double, QMetaType::QString,
                                      QMetaType::QString, QMetaType::QString, QMetaType::QString},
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
        // DeleteCurrent takes the view's focused row as an index into the model rows, so the rows
        // have to stay in the order in which they were entered.
        c.sorting = false;
        return c;
    };
    QList<grid::GridColumn> cols = {col("SLIP_NUM", QStringLiteral("주문번호"), 160),
                                    col("TOT_QTY", QStringLiteral("수량"), 70, QStringLiteral(",0.")),
                                    col("CUST_NAME", QStringLiteral("거래처명"), 220),
                                    col("PUB_NAME", QStringLiteral("출판사"), 150)};
    cols[0].footer = {{grid::SummaryKind::Count, QStringLiteral("[ ,0 ]"), {}}};
    cols[1].footer = {{grid::SummaryKind::Sum, QStringLiteral(",0"), {}}};
    view->setColumns(cols);
    view->setFooterVisible(true);
    view->installEventFilter(this);
    main->addWidget(g, 1);
}

// Each opening starts from an empty box. printer_ goes back to -1 here and not in ResetPacking, so
// its value is kept between the boxes saved during one opening.
int TPBP0132F::prg_run() {
    ResetPacking();
    printer_ = -1;
    CenterPopup(this, PopupMainForm());
    edt_order->setFocus();
    return exec();
}

// Clears the fields, the three remembered codes of the master and the list. Focus_change has to
// come last because it reads the row count that setRows has just changed.
void TPBP0132F::ResetPacking() {
    for (QLineEdit* e : {edt_order, edt_pub_name, edt_cust_name, edt_include}) e->clear();
    headerId_.clear();
    pubCode_.clear();
    custCode_.clear();
    for (QSpinBox* b : {edt_box1, edt_box2, edt_box3, edt_box4}) b->setValue(0);
    model_->setRows({});
    view->setNewItemRowVisible(true);
    Focus_change();
}

int TPBP0132F::includedCount() const {
    return model_->rowCount();
}

// The master can be changed only while no slip is included: the listed slips were checked against
// its publisher and customer, and those checks would not hold for another master.
void TPBP0132F::Focus_change() {
    edt_order->setEnabled(model_->rowCount() == 0);
}

// Without a master number an include number cannot be checked, so the include field is emptied and
// the focus goes back to the master field.
bool TPBP0132F::CheckOrderNoEntered() {
    if (!edt_order->text().trimmed().isEmpty()) return true;
    ShowMsgBox(packingtext::noOrder, MsgInformation);
    edt_order->setFocus();
    edt_include->clear();
    return false;
}

// Tells whether a slip is recorded as included: in any box when order is empty, otherwise in the
// box of that master. The query selects the constant 1, so a non-empty value means that a row
// exists.
bool TPBP0132F::packed(const QString& include, const QString& order) const {
    mw::SqlRequest r(order.isEmpty()
                              ? QStringLiteral("SELECT 1 FROM PACK_HBOX WHERE PACK_INCLUDE = :INCLUDE")
                              : QStringLiteral("SELECT 1 FROM PACK_HBOX WHERE PACK_ORDER = :ORDER AND PACK_INCLUDE = :INCLUDE"));
    r.bind(QStringLiteral("INCLUDE"), include);
    if (!order.isEmpty()) r.bind(QStringLiteral("ORDER"), order);
    return !pattern::PatternServices().getSqlValue(r).isEmpty();
}

// Loads the master slip and its stored box counts. Cancelled slips are filtered out by the query
// and get the same message as an unknown number. Slips whose END_YN is N or whose SAL_TYPE is not
// 5 are refused, with the order field emptied for the next try.
void TPBP0132F::MasterEntered() {
    if (!CheckOrderNoEntered()) return;
    const QString id = outbound::inspect::HeaderIdOfBarcode(edt_order->text());
    mw::Query q(&DMF->Request1);
    q.setSql(QStringList{
        QStringLiteral("SELECT A.HEADER_ID, B.PUB_NAME, C.CUST_NAME, A.TOT_QTY, A.PUB_CODE, A.CUST_CODE, A.END_YN,"),
        QStringLiteral("       A.SAL_TYPE, A.DELI_BOXNUM1, A.DELI_BOXNUM2, A.DELI_BOXNUM3, A.DELI_BOXNUM4"),
        QStringLiteral("  FROM DX_TRX_HDR A JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"),
        QStringLiteral("  LEFT JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"),
        QStringLiteral(" WHERE A.HEADER_ID = :HEADER_ID AND A.CANCEL_YN = 'N'")});
    q.addParam(QStringLiteral("HEADER_ID"), id);
    q.open();
    auto refuse = [this](const QString& m) {
        ShowMsgBox(m, MsgInformation);
        edt_order->clear();
        edt_order->setFocus();
    };
    if (q.isEmpty()) return refuse(packingtext::noSlip);
    q.first();
    auto s = [&q](const char* f) { return q.fieldByName(QString::fromLatin1(f)).asString(); };
    if (s("END_YN") == u"N") return refuse(packingtext::notInspected);
    if (s("SAL_TYPE") != u"5") return refuse(packingtext::masterNotParcel);
    // HeaderIdOfBarcode uses the first 18 characters, so the field is cut to the same length: of a
    // 20-character scan the last two disappear from the display as well.
    edt_order->setText(edt_order->text().trimmed().left(18));
    headerId_ = s("HEADER_ID");
    pubCode_ = s("PUB_CODE");
    custCode_ = s("CUST_CODE");
    edt_pub_name->setText(s("PUB_NAME"));
    edt_cust_name->setText(s("CUST_NAME"));
    QSpinBox* boxes[] = {edt_box1, edt_box2, edt_box3, edt_box4};
    // i runs from 0 while the columns count from 1, so edt_box1 takes DELI_BOXNUM1 and edt_box4
    // takes DELI_BOXNUM4.
    for (int i = 0; i < 4; ++i)
        boxes[i]->setValue(int(q.fieldByName(QStringLiteral("DELI_BOXNUM%1").arg(i + 1)).asFloat()));
    // A slip that already lies in another box cannot become a master itself. headerId_ was set
    // above, so it is emptied again before the refusal.
    if (packed(headerId_)) {
        headerId_.clear();
        return refuse(packingtext::alreadyIncluded);
    }
    model_->setRows({});
    view->setNewItemRowVisible(true);
    Focus_change();
    edt_include->setFocus();
}

void TPBP0132F::refuseInclude(const QString& message) {
    ShowMsgBox(message, MsgInformation);
    edt_include->clear();
    edt_include->setFocus();
}

// A number needs at least 18 characters after trimming: 17 are refused here without a query, while
// 20 pass and are cut to 18 by HeaderIdOfBarcode.
void TPBP0132F::ean_chk() {
    if (!CheckOrderNoEntered()) return;
    const QString t = edt_include->text().trimmed();
    if (t.size() <= 17) return refuseInclude(packingtext::checkNumber);
    Chk_record(outbound::inspect::HeaderIdOfBarcode(t));
}

// Looks the slip up through the find dialog and appends it when all tests pass. It returns true
// only if a row was added; on each refusal the list stays as it was.
bool TPBP0132F::Chk_record(const QString& id) {
    // Set before the dialog opens so that an ESC found afterwards comes from this search. An empty
    // result with ESC is a cancel and gets no message; without it the slip was not found.
    ShareKey = QStringLiteral("SEARCH");
    pattern::FindRequest f;
    f.fcId = QStringLiteral("PBP0132");
    f.mode = QStringLiteral("N");
    f.caption = QStringLiteral("전표조회");
    // GetToken counts from 1 in this order: 4 is PUB_CODE, 5 CUST_CODE, 8 END_YN and 9 SAL_TYPE.
    // Inserting a field in the middle would shift every test below.
    f.returnFields = QStringLiteral("HEADER_ID^PUB_NAME^CUST_NAME^PUB_CODE^CUST_CODE^SLIP_NUM^TOT_QTY^END_YN^SAL_TYPE");
    f.sql = QStringLiteral("SELECT A.HEADER_ID, B.PUB_NAME, C.CUST_NAME, A.PUB_CODE, A.CUST_CODE,"
                           " SUBSTR(A.HEADER_ID, 3, 18) SLIP_NUM, A.TOT_QTY, A.END_YN, A.SAL_TYPE"
                           " FROM DX_TRX_HDR A JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"
                           " LEFT JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"
                           " WHERE A.HEADER_ID = :HEADER_ID AND A.CANCEL_YN = 'N'");
    f.paramNames = QStringLiteral("HEADER_ID");
    f.paramValues = id;
    f.paramCount = 1;
    LookupResult = pattern::PatternServices().showFindDialog(f);
    if (LookupResult.isEmpty()) {
        if (ShareKey != u"ESC") refuseInclude(packingtext::noSlip);
        return false;
    }
    const QString headerId = GetToken(LookupResult, 1);
    for (int r = 0; r < model_->rowCount(); ++r)
        if (model_->value(r, QStringLiteral("HEADER_ID")).toString() == headerId) {
            refuseInclude(packingtext::inList);
            return false;
        }
    // The comma operator discards the void result of refuseInclude and returns false, which keeps
    // each test on one line.
    if (headerId == headerId_) return refuseInclude(packingtext::same), false;
    if (GetToken(LookupResult, 4) != pubCode_) return refuseInclude(packingtext::otherPub), false;
    // A different publisher is refused outright, but a different customer is left to the user.
    // Answering no clears the field without a further message.
    if (GetToken(LookupResult, 5) != custCode_ && !AskYes(packingtext::askOtherCust)) {
        edt_include->clear();
        edt_include->setFocus();
        return false;
    }
    if (GetToken(LookupResult, 8) == u"N") return refuseInclude(packingtext::notInspected), false;
    if (GetToken(LookupResult, 9) != u"5") return refuseInclude(packingtext::includeNotParcel), false;
    if (packed(headerId)) return refuseInclude(packingtext::alreadyIncluded), false;
    if (packed(headerId, headerId_)) return refuseInclude(packingtext::pairDone), false;
    // The model is replaced as a whole: its rows are copied, extended and handed back.
    std::vector<QVariantList> rows = model_->rows();
    // The values follow kFields and not the token order, hence the jumps from token 6 and 7 to 3,
    // 2, 4 and 5.
    rows.push_back({headerId, GetToken(LookupResult, 6), GetToken(LookupResult, 7).toDouble(), GetToken(LookupResult, 3),
                    GetToken(LookupResult, 2), GetToken(LookupResult, 4), GetToken(LookupResult, 5)});
    model_->setRows(std::move(rows));
    view->setNewItemRowVisible(false);
    view->setFocusedRow(model_->rowCount() - 1);
    edt_include->clear();
    edt_include->setFocus();
    // With the first included slip this locks the master field.
    Focus_change();
    return true;
}

// Removes the focused row after a question; an index outside the list, as with an empty grid, is
// ignored.
void TPBP0132F::DeleteCurrent() {
    const int row = view->focusedRow();
    if (row < 0 || row >= model_->rowCount()) return;
    if (!AskYes(packingtext::askDelete)) return;
    std::vector<QVariantList> rows = model_->rows();
    rows.erase(rows.begin() + row);
    model_->setRows(std::move(rows));
    view->setNewItemRowVisible(model_->rowCount() == 0);
    // The focus stays at the same position, or on the new last row when the last one went:
    // deleting row 2 of three leaves two rows, and qMin(2, 1) focuses row 1.
    if (model_->rowCount() > 0) view->setFocusedRow(qMin(row, model_->rowCount() - 1));
    Focus_change();
}

void TPBP0132F::DeleteAll() {
    if (model_->rowCount() == 0 || !AskYes(packingtext::askDeleteAll)) return;
    model_->setRows({});
    view->setNewItemRowVisible(true);
    Focus_change();
    edt_include->setFocus();
}

// Stops silently on an empty list or a no. After a refusal or an error the list and the box counts
// stay in place, so the user can correct them and save again.
void TPBP0132F::Save() {
    if (model_->rowCount() == 0 || !AskYes(packingtext::askSave)) return;
    QSpinBox* boxes[] = {edt_box1, edt_box2, edt_box3, edt_box4};
    int sum = 0;
    for (QSpinBox* b : boxes) sum += b->value();
    // Catches the untouched case of four zeros. A mix such as 3 and -1 sums to 2, passes here and
    // is caught by the loop below, which focuses the field with the negative value.
    if (sum == 0) {
        ShowMsgBox(packingtext::noBoxes, MsgInformation);
        edt_box3->setFocus();
        return;
    }
    for (QSpinBox* b : boxes)
        if (b->value() < 0) {
            ShowMsgBox(packingtext::negative, MsgInformation);
            b->setFocus();
            return;
        }
    mw::Connection& c = DMF->Request1;
    // The outcome is carried out of the block in these two variables, so that the messages appear
    // after the working popup has gone out of scope.
    QString refused;
    bool failed = false;
    {
        const WorkingPopup working = pattern::ServicesWorking();
        try {
            c.startTransaction();
            // The first refusal ends the loop, and the rollback below then removes the rows of the
            // earlier calls too: a box is recorded completely or not at all.
            for (int r = 0; r < model_->rowCount() && refused.isEmpty(); ++r) {
                mw::StoredProc p(&c, QStringLiteral("PACK_HBOX_INS"));
                p.addParam(QStringLiteral("P_ORDER"), headerId_);
                // Running number of the included slip, from 1. The master id and the four box
                // counts are the same in each call of the loop.
                p.addParam(QStringLiteral("P_CHK_CNT"), r + 1);
                p.addParam(QStringLiteral("P_INCLUDE"), model_->value(r, QStringLiteral("HEADER_ID")));
                for (int i = 0; i < 4; ++i)
                    p.addParam(QStringLiteral("P_BOXNUM%1").arg(i + 1), boxes[i]->value());
                p.addParam(QStringLiteral("P_EMP_NO"), LoginUserId);
                p.addParam(QStringLiteral("P_GRP_CODE"), LoginGrpCode);
                p.execProc();
                // The procedure reports by text: OK means accepted, anything else is kept and
                // later shown to the user as it is.
                const QString err = p.paramByName(QStringLiteral("ERR_MSG")).toString();
                if (err != u"OK") refused = err;
            }
            if (refused.isEmpty())
                c.commit();
            else
                c.rollBack();
        } catch (const std::exception&) {
            // The exception may have come before the transaction began or after it ended, so its
            // state is asked first. The rollback runs in its own guard because it can fail as
            // well, for example on a lost connection.
            if (c.inTransaction()) Guarded([&c] { c.rollBack(); });
            failed = true;
        }
    }
    if (failed) {
        ShowMsgBox(packingtext::saveError, MsgError);
        return;
    }
    if (!refused.isEmpty()) {
        ShowMsgBox(refused, MsgInformation);
        return;
    }
    // The master comes first, then the included slips in list order. The ids are read from the
    // model here, before ResetPacking empties it.
    QStringList slips{headerId_};
    for (int r = 0; r < model_->rowCount(); ++r) slips << model_->value(r, QStringLiteral("HEADER_ID")).toString();
    for (const QString& id : slips) outbound::labels::PrintPackLabels(id, printer_, this);
    ShowMsgBox(packingtext::saved, MsgInformation);
    ResetPacking();
    edt_order->setFocus();
}

// Esc and the window's close button also end up here through QDialog, so a filled list is not lost
// without a question.
void TPBP0132F::reject() {
    if (model_->rowCount() > 0 && !AskYes(packingtext::askClose)) return;
    QDialog::reject();
}

// Returning true consumes a key, so the field does not see it; false lets normal handling go on.
bool TPBP0132F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view && event->type() == QEvent::MouseButtonPress) {
        // The press itself must still reach the grid to select the row, so the focus moves back to
        // the include field a moment later instead of at once.
        QTimer::singleShot(100, this, [this] { edt_include->setFocus(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool upper = watched == edt_order || watched == edt_box1 || watched == edt_box2 || watched == edt_box3 ||
                       watched == edt_box4;
    if (enter && upper) {
        Guarded([this] { MasterEntered(); });
        return true;
    }
    // F10 saves from the include field and the four box fields; in the master field it is passed
    // on.
    if (k->key() == Qt::Key_F10 && (watched == edt_include || (upper && watched != edt_order))) {
        Guarded([this] { Save(); });
        return true;
    }
    if (watched != edt_include) return false;
    // From here on the keys come from the include field and drive the grid without it having the
    // focus.
    const int row = view->focusedRow();
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Guarded([this] { ean_chk(); });
        return true;
    case Qt::Key_Up:
        if (row > 0) view->setFocusedRow(row - 1);
        return true;
    case Qt::Key_Down:
        if (row + 1 < model_->rowCount()) view->setFocusedRow(row + 1);
        return true;
    // Delete removes the focused slip from the list and is consumed, so it does not erase
    // characters in the include field.
    case Qt::Key_Delete:
        Guarded([this] { DeleteCurrent(); });
        return true;
    default:
        return false;
    }
}

} // namespace dx
