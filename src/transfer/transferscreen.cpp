/*
 * Lists saved transfers with their lines and edits those lines directly in the database, on top of
 * the shared document screen. The current header supplies both the DocKey for the line query and
 * book searches and the kind that governs entry. Kind 5 can be previewed or printed as a disposal
 * order, and kind 6 accepts whole sets through F5. A set is expanded inside one transaction, so
 * its lines are kept together or rolled back together. The set dialog receives the publisher and
 * returns its answer through the shared ShareKey.
 */
#include "transfer/transferscreen.h"

#include "bases/docscreen/docscreen.h"
#include "bases/docscreen/doctexts.h"
#include "bases/pattern/servertime.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/workingpopup.h"
#include "dialogs/labelprinter.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/query.h"
#include "platform/report/printers.h"
#include "transfer/disposalworkorder.h"
#include "transfer/movedoc.h"
#include "transfer/setbookdialog.h"
#include "transfer/transferheaderdialog.h"
#include "transfer/transfertexts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QSettings>
#include <QToolButton>

namespace dx {

using namespace docbase;
using namespace transfer;
namespace t = transfer::texts;

namespace {


// Shows numbers without decimals and with thousands separators, as in 1,234,567; the part after
// the semicolon is for negative ones.
const QString whole = QStringLiteral(",0.;-,0.");

bool isPublisherUser() {
    return LoginDistYn != u"Y";
}

// The publisher whose goods lie in the second warehouse: the outbound screens' setting.
QString secondWarehousePublisher() {
    // A missing file or a missing key both end as an empty text, which InitialWarehouse takes to
    // mean that no publisher uses the second warehouse.
    const QString file = DefaultSettingsPath();
    if (!QFileInfo::exists(file)) return {};
    QSettings ini(file, QSettings::IniFormat);
    return ini.value(QStringLiteral("Outbound/SecondWarehousePublisher")).toString().trimmed();
}

} // namespace

// The lambda lets printButton be set before the base constructor receives the family; the body
// below can then rely on btn_print.
TPBP0100F::TPBP0100F(QWidget* parent) : TDocScreen([] {
    DocFamily f = TransferFamily(isPublisherUser());
    f.printButton = true;
    return f;
}(), parent) {
    setObjectName(QStringLiteral("PBP0100F"));
    btn_print->setText(t::btnPrint);
    btn_preview = new QToolButton(ToolBar1);
    btn_preview->setObjectName(QStringLiteral("btn_preview"));
    btn_preview->setText(t::btnPreview);
    btn_preview->setToolButtonStyle(btn_print->toolButtonStyle());
    // The event filter hears only later changes of the print button, so the starting state has to
    // be set by hand.
    btn_preview->setEnabled(false);
    // Inserting at the print button's own index places the preview button directly before it.
    if (auto* bar = qobject_cast<QBoxLayout*>(ToolBar1->layout()))
        bar->insertWidget(bar->indexOf(btn_print), btn_preview);
    connect(btn_preview, &QToolButton::clicked, this, Guard([this] { PrintDisposalOrder(QStringLiteral("P")); }));
    // 화면 follows 인쇄: enabled whenever printing is.
    btn_print->installEventFilter(this);

    pnl_grade = new QWidget;
    pnl_grade->setObjectName(QStringLiteral("pnl_grade"));
    auto* gl = new QHBoxLayout(pnl_grade);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(new QLabel(t::gradeCaption, pnl_grade));
    cmb_grade = new QComboBox(pnl_grade);
    cmb_grade->setObjectName(QStringLiteral("cmb_grade"));
    cmb_grade->addItem(t::gradeA, QStringLiteral("A"));
    cmb_grade->addItem(t::gradeB, QStringLiteral("B"));
    gl->addWidget(cmb_grade);
    pnl_grade->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    addEntryWidget(pnl_grade);
    lbl_set_hint = new QLabel(t::setHint);
    lbl_set_hint->setObjectName(QStringLiteral("lbl_set_hint"));
    addEntryWidget(lbl_set_hint);
    lbl_set_hint->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // The empty widget takes up the spare width, so the grade box and the hint keep their own size
    // at the left.
    auto* fill = new QWidget;
    fill->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addEntryWidget(fill);
    // Both stay hidden until applyKindRule runs at the start of a line entry or edit, when the
    // kind is known.
    pnl_grade->setVisible(false);
    lbl_set_hint->setVisible(false);
}

// The event is passed on after the state is copied, so the print button still handles its own
// change.
bool TPBP0100F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btn_print && event->type() == QEvent::EnabledChange)
        btn_preview->setEnabled(btn_print->isEnabled());
    return TDocScreen::eventFilter(watched, event);
}

mw::SqlRequest TPBP0100F::ListSql(const Criteria& c) const {
    return TransferListSql(c, isPublisherUser());
}

mw::SqlRequest TPBP0100F::LinesSql(const DocKey& key) const {
    return TransferLinesSql(key.pubCode, key.date, key.num);
}

QList<grid::GridColumn> TPBP0100F::HeaderColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    const QString sum = QStringLiteral(",0");
    QList<grid::GridColumn> cols{
        grid::MakeColumn("MOV_DATE", QStringLiteral("이관일자"), 80, c, {}, SummaryKind::Count,
                  QStringLiteral("[ ,0 ]건")),
        grid::MakeColumn("MOV_NUM", QStringLiteral("순번"), 50, c),
        grid::MakeColumn("PUB_NAME", QStringLiteral("출판사"), 120),
        grid::MakeColumn("MOV_NAME", QStringLiteral("이관구분"), 80),
        grid::MakeColumn("BILL_NAME", QStringLiteral("청구구분"), 70),
        grid::MakeColumn("COMP_YN", QStringLiteral("확정"), 50, c),
        grid::MakeColumn("TOT_QTY", QStringLiteral("합계부수"), 80, r, whole, SummaryKind::Sum, sum),
        grid::MakeColumn("HWAN_QTY", QStringLiteral("환산수량"), 80, r, whole, SummaryKind::Sum, sum),
        grid::MakeColumn("TOT_AMT", QStringLiteral("합계금액"), 100, r, whole, SummaryKind::Sum, sum),
        grid::MakeColumn("COMMENTS", QStringLiteral("비고"), 200),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 80),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
    };
    // No header column can be edited in the grid, since headers are changed through the dialog.
    // Publisher users do not get the publisher column, as it would repeat their own name on each
    // row.
    for (grid::GridColumn& g : cols) {
        if (g.fieldName == u"COMP_YN") g.editor = grid::EditorKind::CheckBox;
        if (g.fieldName == u"PUB_NAME") g.visible = !isPublisherUser();
        g.editing = false;
    }
    return cols;
}

QList<grid::GridColumn> TPBP0100F::LineColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    const QString sum = QStringLiteral(",0");
    return {
        grid::MakeColumn("LINE_NUM", QStringLiteral("순번"), 50, c, {}, SummaryKind::Count,
                  QStringLiteral("[ ,0 ]")),
        grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c),
        grid::MakeColumn("BOOK_NAME", QStringLiteral("도서명"), 240),
        grid::MakeColumn("GRADE", QStringLiteral("등급"), 40, c),
        grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, whole),
        grid::MakeColumn("QTY", QStringLiteral("부수"), 70, r, whole, SummaryKind::Sum, sum),
        grid::MakeColumn("HWAN_QTY", QStringLiteral("환산부수"), 70, r, whole, SummaryKind::Sum, sum),
        grid::MakeColumn("AMT", QStringLiteral("금액"), 90, r, whole, SummaryKind::Sum, sum),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 80),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
    };
}

// The mask only affects display: a stored 20250131 appears as 2025-01-31.
QHash<QString, QString> TPBP0100F::Masks() const {
    return {{QStringLiteral("MOV_DATE"), QStringLiteral("9999-99-99")}};
}

// A new dialog is built for each call and belongs to the caller through the unique_ptr.
std::unique_ptr<docbase::THeaderDialog> TPBP0100F::CreateHeaderDialog() {
    return std::make_unique<TPBP0101F>(this);
}

QStringList TPBP0100F::LineDisplayFields() const {
    return {QStringLiteral("BAR_CODE"), QStringLiteral("BOOK_NAME"), QStringLiteral("USER_NAME"),
            QStringLiteral("HWAN_QTY")};
}

// Warehouse class and publisher come from the key of the transfer itself, so the search fits the
// document the line will join.
pattern::FindRequest TPBP0100F::BookLookup(const DocKey& key, const QString& text, bool barcode) const {
    return TransferBookRequest(key.inGb, LoginGrpCode, key.pubCode, text, barcode);
}

// names and values must list their parts in the same order, because the carets pair them by
// position. The typed text is sent in upper case.
QString TPBP0100F::MultiLookup(const DocKey& key, const QString& text, const QString& seriesCode, QString* names,
                               QString* values) const {
    Q_UNUSED(seriesCode);
    *names = QStringLiteral("GRP_CODE^PUB_CODE^BOOK_NAME");
    *values = LoginGrpCode + u'^' + key.pubCode + u'^' + text.toUpper();
    return TransferMultiSql(key.inGb);
}

// The cast is there because this method is const while the query's access methods are called on a
// non-const object; nothing is changed through it. With a closed or empty list the result is an
// empty text, so the tests for kinds 5 and 6 fail without a check of their own.
QString TPBP0100F::headerMovType() const {
    auto& h = const_cast<mw::Query&>(qr_main01);
    return h.isOpen() && !h.isEmpty() ? h.fieldByName(QStringLiteral("MOV_TYPE")).asString() : QString();
}

// Reads the kind from the saved header and sets grade, price lock and hint from its rule. It runs
// at each start of an entry or edit, so the combo box goes back to the rule's grade every time,
// whatever was picked for the line before.
void TPBP0100F::applyKindRule() {
    const QString kind = headerMovType();
    const KindRule rule = RuleOf(kind);
    pnl_grade->setVisible(rule.gradeShown);
    cmb_grade->setCurrentIndex(cmb_grade->findData(rule.grade));
    if (QLineEdit* price = lineEdits.value(QStringLiteral("PRICE"))) price->setReadOnly(!rule.priceEditable);
    lbl_set_hint->setVisible(kind == u"6");
}

void TPBP0100F::LineEntryStarted() {
    applyKindRule();
}

void TPBP0100F::LineEditStarted() {
    applyKindRule();
}

// Judges the values held in the line dataset, not the text in the edits. On a refusal, which names
// the field whose edit should get the focus.
QString TPBP0100F::LineEntryRefusal(QLineEdit** focus) {
    QString which;
    const QString refusal = LineRefusal(headerMovType(), qr_main02.fieldByName(QStringLiteral("QTY")).asFloat(),
                                        qr_main02.fieldByName(QStringLiteral("PRICE")).asFloat(), &which);
    if (!refusal.isEmpty()) *focus = lineEdits.value(which);
    return refusal;
}

void TPBP0100F::BeforeLinePost() {
    auto& d = qr_main02;
    // The grade is the choice of the moment a line is made; an edited line keeps its own.
    if (d.state() == mw::DatasetState::Insert)
        d.fieldByName(QStringLiteral("GRADE")).setValue(cmb_grade->currentData().toString());
    // The amount is recalculated for new and edited lines alike, so it follows a changed quantity
    // or price: 12 copies at 1500 give 18000.
    d.fieldByName(QStringLiteral("AMT"))
        .setValue(d.fieldByName(QStringLiteral("QTY")).asFloat() * d.fieldByName(QStringLiteral("PRICE")).asFloat());
}

// F5 is reported as handled for each kind, but only a set transfer opens the dialog.
bool TPBP0100F::MemberBarcodeKey(int key) {
    if (key != Qt::Key_F5) return false;
    if (headerMovType() == u"6") runSetDialog();
    return true;
}

void TPBP0100F::runSetDialog() {
    ShareKey = currentKey().pubCode;
    TPBP0102F dialog(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    // Unless the dialog was accepted, ShareKey must not be read as an answer: before the dialog
    // runs it holds the publisher code.
    if (dialog.prg_run() != QDialog::Accepted) return;
    AddSetBookLines(ShareKey);
}

// Writes one saved line for each book of the set, all or none. An unreadable answer, a book that
// is not found, a refused line or a database error leaves the transfer without any line of this
// set.
void TPBP0100F::AddSetBookLines(const QString& answer) {
    const DocKey k = currentKey();
    SetAnswer a;
    std::vector<SetLine> lines;
    try {
        // Parsing and reading come before the transaction starts, so a failure here can simply
        // report and return with nothing to undo.
        a = ParseSetAnswer(answer);
        lines = ReadSetLines(k.pubCode, a);
    } catch (const std::exception&) {
        ShowMsgBox(docbase::texts::dataError + FailureText(std::current_exception()) + u')', MsgError);
        return;
    }
    if (lines.empty()) return;
    const WorkingPopup working(WorkingPopup::NoBar);
    // A line still being entered is dropped first, so it does not get mixed up with the lines
    // appended below.
    if (qr_main02.state() != mw::DatasetState::Browse) qr_main02.cancel();
    // From here on each way out must end the transaction: commit when all lines were saved,
    // rollback after an exception or a refused line. A return added in between would leave it
    // open.
    DMF->Request1.startTransaction();
    bool ok = true;
    try {
        for (const SetLine& line : lines) {
            const SetBook b = ReadSetBook(LoginGrpCode, k.pubCode, line.goodCode);
            // A line without its book would move no stock: the whole expansion stops.
            if (b.goodCode.isEmpty()) throw std::runtime_error((t::noSetBook + line.goodCode).toStdString());
            qr_main02.append();
            setLineValue(QStringLiteral("GOOD_CODE"), b.goodCode.isEmpty() ? QVariant() : QVariant(b.goodCode));
            setLineValue(QStringLiteral("BAR_CODE"), b.barCode);
            setLineValue(QStringLiteral("BOOK_NAME"), b.bookName);
            setLineValue(QStringLiteral("LOC_CODE"), b.relLoc);
            // Price comes from the book and quantity from the set line. GRADE and AMT are not set
            // here, as BeforeLinePost fills them when the line is posted.
            setLineValue(QStringLiteral("PRICE"), b.price);
            setLineValue(QStringLiteral("QTY"), line.qty);
            // A false result ends the loop without an exception; the flag then leads to the
            // rollback below instead of the commit.
            if (!SaveLine()) {
                ok = false;
                break;
            }
        }
    } catch (const std::exception&) {
        // The line in progress is cancelled before the rollback, so the dataset is not left in
        // insert state.
        if (qr_main02.state() != mw::DatasetState::Browse) qr_main02.cancel();
        DMF->Request1.rollBack();
        ShowMsgBox(docbase::texts::dataError + FailureText(std::current_exception()) + u')', MsgError);
        edt_barcode->clear();
        edt_barcode->setFocus();
        return;
    }
    if (ok) {
        DMF->Request1.commit();
        SetEmptyGridLook(qr_main02.recordCount(), view02);
    } else {
        DMF->Request1.rollBack();
    }
    // The barcode field is made ready after a commit and after a refused line; the exception path
    // does the same before it returns.
    edt_barcode->clear();
    edt_barcode->setFocus();
}

std::unique_ptr<BandReport> TPBP0100F::DisposalOrder() {
    if (!hasCurrentHeader()) return nullptr;
    auto& h = qr_main01;
    DisposalOrderHead head;
    head.pubName = h.fieldByName(QStringLiteral("PUB_NAME")).asString();
    // Date and number are joined as stored: 20250131 and 0003 become "20250131 - 0003".
    head.number = h.fieldByName(QStringLiteral("MOV_DATE")).asString() + QStringLiteral(" - ") +
                  h.fieldByName(QStringLiteral("MOV_NUM")).asString();
    head.totQty = h.fieldByName(QStringLiteral("TOT_QTY")).asFloat();
    head.printedAt = pattern::ServerNowText();
    return TPBR0100F(head, ReadDisposalRows(currentKey().headerId));
}

// Kind "P" shows the order on screen, and any other value sends it to paper; PrintDocument passes
// "V". Either way the current transfer must be of kind 5, otherwise the user only gets a message.
void TPBP0100F::PrintDisposalOrder(const QString& kind) {
    // This repeats the header test of DisposalOrder, whose null result would otherwise be
    // dereferenced below. The header id is needed as well, since the order's rows are read by it.
    if (!hasCurrentHeader() || currentKey().headerId.isEmpty()) return;
    if (headerMovType() != u"5") {
        ShowMsgBox(t::disposalOnly, MsgInformation);
        return;
    }
    std::unique_ptr<BandReport> report = DisposalOrder();
    const int printer = prnt_dg(this);
    // A negative index ends the job before anything is shown or printed.
    if (printer < 0) return;
    if (kind == u"P") {
        previewReport(*report, this, t::workOrderTitle);
    } else {
        QPrinter device;
        if (!selectPrinterByIndex(device, printer)) return;
        printReport(*report, device);
    }
}

void TPBP0100F::PrintDocument() {
    PrintDisposalOrder(QStringLiteral("V"));
}

void TPBP0100F::FormShowMember() {
    // Publisher users see their own publisher, which they cannot change.
    if (isPublisherUser()) {
        pn_pub_name->setVisible(true);
        edt_pub_name->setEnabled(false);
    }
    // This stands outside the test above, so the action is hidden for both sorts of user.
    act_sel_unconfirm->setVisible(false);
}

// The choice is only a starting value, as locked is set to false. Class 2 is used when the login's
// publisher equals the configured one; the test for an empty setting keeps a login without a
// publisher from matching a setting that was never made.
QString TPBP0100F::InitialWarehouse(bool* locked) const {
    *locked = false;
    const QString second = secondWarehousePublisher();
    return !second.isEmpty() && LoginPubCode == second ? QStringLiteral("2") : QStringLiteral("1");
}

DX_REGISTER_SCREEN(TPBP0100F)

} // namespace dx
