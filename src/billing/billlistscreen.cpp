/*
 * Runs the list of a month's bills: searching, printing, saving as PDF, and the database calls
 * that create, rework and delete bills. The added buttons and the menu entries go through Guarded
 * to a handler, which asks the user first and then sends its request. The calls that change bills
 * answer with a text: "OK" is success, and anything else is shown to the user as the reason. The
 * run over a whole month goes through RunInSteps in one transaction, while the rework of one
 * publisher is a single call, after which the list is loaded again and the publisher looked up in
 * it. Printing and saving take their bills from KeyOfCurrentRow and AllKeys, which read the
 * dataset at its cursor.
 */
#include "billing/billlistscreen.h"

#include "billing/askline.h"
#include "billing/billcolumns.h"
#include "billing/billeditdialog.h"
#include "billing/billingtexts.h"
#include "billing/billsql.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/commontexts.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "dialogs/calendarmonth.h"
#include "dialogs/labelprinter.h"
#include "platform/report/printers.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QPrinter>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace dx {

using namespace pattern;
namespace bt = billing::texts;

namespace {

ListColumn column(const QString& field, const QString& caption, int width, const QString& format = QString()) {
    ListColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.displayFormat = format;
    // The format alone tells a number from a text: a column without one keeps the default
    // alignment and gets no sum.
    if (!format.isEmpty()) {
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        // Every number column is summed under the grid, rates included.
        c.footerSum = QStringLiteral(",0");
    }
    return c;
}

QString T(const char16_t* s) {
    return QString::fromUtf16(s);
}

} // namespace

// ---- the list ----------------------------------------------------------------------------------

TPDP0020F::TPDP0020F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PDP0020F"));
    setWindowTitle(T(bt::billListCaption));
    options.publisherCriterion = false;
    for (QToolButton* b : {btn_ins, btn_post, btn_cancel})
        b->hide();
    // No button of this screen carries a rights Tag, and no key clicks the row buttons: their
    // hints name none.
    for (QToolButton* b : {btn_ins, btn_edit, btn_del, btn_print, btn_all}) {
        SetTag(b, 0);
        b->setToolTip(QString());
    }
    btn_del->setObjectName(QStringLiteral("btn_delete"));
    btn_all->setObjectName(QStringLiteral("btn_print_all"));
    btn_print->setText(QStringLiteral("출력"));
    btn_all->setText(QStringLiteral("전체출력"));
    // The delete asks for the deletion password first.
    disconnect(btn_del, &QToolButton::clicked, this, nullptr);
    // Qt calls every slot connected to a signal, so the screen's earlier connections to this
    // button are cut just above; otherwise one click could also delete by the old path, without
    // the password.
    connect(btn_del, &QToolButton::clicked, this, [this] { Guarded([this] { btn_deleteClick(); }); });

    // The cast is not checked at run time, so the toolbar's layout has to be a QBoxLayout;
    // insertWidget below depends on it.
    auto* bar = static_cast<QBoxLayout*>(ToolBar1->layout());
    auto button = [this](const char* name, const QString& caption, std::function<void()> run) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // A click leaves the keyboard focus where it was, in the list or in a criterion.
        b->setFocusPolicy(Qt::NoFocus);
        // The handler is copied into the connection, since the helper and its arguments are gone
        // when the constructor ends.
        connect(b, &QToolButton::clicked, this, [run] { Guarded(run); });
        return b;
    };
    btn_preview = button("btn_preview", QStringLiteral("화면"), [this] { btn_previewClick(); });
    btn_image = button("btn_image", QStringLiteral("이미지저장"), [this] { btn_imageClick(); });
    btn_imageAll = button("btn_imageAll", QStringLiteral("전체저장"), [this] { btn_imageAllClick(); });
    btn_bach = button("btn_bach", T(bt::btnRun), [this] { btn_bachClick(); });
    // The toolbar in the order of the screen: 열기, 수정, 삭제, 엑셀, 화면, 출력, 전체출력,
    // 이미지저장, 전체저장, 청구서생성, 닫기.
    for (QToolButton* b : {btn_print, btn_all})
        bar->removeWidget(b);
    // Each button goes right behind the one placed before it: preview after Excel, print after
    // preview, and so on. btn_print and btn_all were taken out above so that they can be put in
    // again at their new places.
    QWidget* after = btn_excel;
    for (QToolButton* b : {btn_preview, btn_print, btn_all, btn_image, btn_imageAll}) {
        bar->insertWidget(bar->indexOf(after) + 1, b);
        after = b;
    }
    bar->insertWidget(bar->indexOf(btn_close), btn_bach);
    btn_print->setVisible(true);
    btn_all->setVisible(true);

    dtm_fdate = new TCalendarMonth(pnl_view);
    dtm_fdate->setObjectName(QStringLiteral("dtm_fdate"));
    edt_cust_name = new QLineEdit(pnl_view);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    cmb_rate = new QComboBox(pnl_view);
    cmb_rate->setObjectName(QStringLiteral("cmb_rate"));
    for (int q = 50; q <= 100; q += 5)
        cmb_rate->addItem(QString::number(q));
    // Must be one of the entries filled in above, 50 to 100 in steps of 5; a combo box that is not
    // editable ignores a text it does not have. The number goes to the PDF writer as the chosen
    // rate.
    cmb_rate->setCurrentText(QStringLiteral("85"));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(T(bt::billMonth), pnl_view));
    c->addWidget(dtm_fdate);
    c->addWidget(new QLabel(T(bt::publisherName), pnl_view));
    c->addWidget(edt_cust_name);
    c->addWidget(new QLabel(T(bt::saveRate), pnl_view));
    c->addWidget(cmb_rate);
    c->addStretch();
    // The month comes from the database and not from the clock of the PC.
    Guarded([this] { dtm_fdate->setText(PatternServices().getSqlValue(billing::PreviousMonthSql())); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* name, const char16_t* caption, std::function<void()> run) {
        QAction* a = PopupMenu1->addAction(T(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [run] { Guarded(run); });
        return a;
    };
    N1 = item("N1", bt::reworkPlain, [this] { ReworkClick(billing::Rework::Plain); });
    C1 = item("C1", bt::reworkStart, [this] { ReworkClick(billing::Rework::NewStart); });
    N2 = item("N2", bt::reworkEnd, [this] { ReworkClick(billing::Rework::NewEnd); });
    N4 = item("N4", bt::reworkPeriod, [this] { ReworkClick(billing::Rework::NewPeriod); });
    N3 = item("N3", bt::publisherBill, [this] { N3Click(); });
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, as Qt delivers it for scroll areas. Mapping it
    // through the grid itself would shift the menu by the height of the headings.
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(grid()->viewport()->mapToGlobal(at)); });
}

void TPDP0020F::BuildSearch(mw::SqlRequest& sql) {
    sql = billing::BillListSql(dtm_fdate->text(), LoginGrpCode, edt_cust_name->text());
}

QList<ListColumn> TPDP0020F::Columns() const {
    QList<ListColumn> cols;
    ListColumn code = column(QStringLiteral("PUB_CODE"), QStringLiteral("코드"), 60);
    code.footerCount = QStringLiteral("[ ,0 ] 건");
    ListColumn reg = column(QStringLiteral("TAX_REG_NUM"), QStringLiteral("사업자번호"), 100);
    reg.editMask = QStringLiteral("999-99-99999");
    ListColumn start = column(QStringLiteral("START_DATE"), QStringLiteral("시작일"), 85);
    start.editMask = QStringLiteral("9999-99-99");
    ListColumn end = column(QStringLiteral("END_DATE"), QStringLiteral("종료일"), 85);
    end.editMask = QStringLiteral("9999-99-99");
    cols << code << column(QStringLiteral("PUB_NAME"), QStringLiteral("출판사명"), 140) << reg << start << end;
    // A text column passes an empty format and so stays without a sum. The two number kinds differ
    // in their display format only; column() gives both the same footer.
    for (const billing::BillColumn& b : billing::BillFigureColumns(true))
        cols << column(b.field, b.caption, b.width,
                       b.kind == billing::BillColumn::Text       ? QString()
                       : b.kind == billing::BillColumn::FineRate ? billing::kBillFineRateFormat
                                                                 : billing::kBillNumberFormat);
    cols << column(QStringLiteral("MOD_DATE"), QStringLiteral("처리일자"), 140);
    return cols;
}

QStringList TPDP0020F::KeyFields() const {
    return {QStringLiteral("CLOS_MONT"), QStringLiteral("PUB_CODE"), QStringLiteral("PUB_NAME"), QStringLiteral("START_DATE"),
            QStringLiteral("END_DATE")};
}

TEditDialog* TPDP0020F::CreateDialog() {
    return new TPDP0021F(this);
}

QWidget* TPDP0020F::FirstCriterion() const {
    return dtm_fdate;
}

bool TPDP0020F::MemberKeyDown(QKeyEvent* event) {
    // Combinations with Ctrl or Alt are left to others, so that Ctrl+Insert in a field still
    // copies, for example.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (!browsing()) return false;
        FocusInto(edt_cust_name);
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_F9: {
        // These keys click nothing here; a criterion field keeps them for its text.
        QWidget* focus = QApplication::focusWidget();
        // True takes the key away. With the cursor in edt_cust_name the answer is false and
        // Backspace deletes a character; in the grid, or with no focus at all, the key is
        // swallowed.
        return !(focus && (focus == pnl_view || pnl_view->isAncestorOf(focus)));
    }
    default:
        return false;
    }
}

// The popup lives as long as the local variable, so it stays up until the database has answered.
// The answer is returned unjudged; the callers compare it with "OK".
QString TPDP0020F::RunProcedure(const mw::SqlRequest& call) {
    const WorkingPopup working = ServicesWorking();
    return PatternServices().getSqlValue(call);
}

void TPDP0020F::SearchAndGoTo(const QString& pubCode) {
    // The list is loaded first, because the row has to be looked for in the new result.
    OpenList();
    LocateKey({QStringLiteral("PUB_CODE")}, pubCode);
}

void TPDP0020F::UpdateButtonsMember() {
    const bool rows = browsing() && qr_main01().isOpen() && qr_main01().recordCount() > 0;
    for (QToolButton* b : {btn_preview, btn_image, btn_imageAll})
        b->setEnabled(rows);
    // A run needs only the month, so it must be possible while the list is still empty.
    btn_bach->setEnabled(true);
}

// Reads whichever row the cursor is on. It checks nothing itself, so callers first make sure that
// there is a row.
billing::BillKey TPDP0020F::KeyOfCurrentRow() const {
    const PatternDataset& d = qr_main01();
    billing::BillKey k;
    k.closMont = d.value(QStringLiteral("CLOS_MONT")).toString();
    k.pubCode = d.value(QStringLiteral("PUB_CODE")).toString();
    k.pubName = d.value(QStringLiteral("PUB_NAME")).toString();
    k.guljae = d.value(QStringLiteral("BILL_GULJAE")).toString();
    k.startDate = d.value(QStringLiteral("START_DATE")).toString();
    k.endDate = d.value(QStringLiteral("END_DATE")).toString();
    return k;
}

// Copies the keys of the loaded rows in list order by moving the cursor through them, then
// restores it. Callers can go through the copy at length without depending on the cursor.
QList<billing::BillKey> TPDP0020F::AllKeys() {
    QList<billing::BillKey> keys;
    PatternDataset& d = qr_main01();
    const int current = d.currentRow();
    for (int i = 0; i < d.recordCount(); ++i) {
        d.setCurrentRow(i);
        keys << KeyOfCurrentRow();
    }
    d.setCurrentRow(current);
    return keys;
}

void TPDP0020F::PrintOrPreview(bool preview) {
    if (!HasCurrentKey()) return;
    // The printer is asked for even for a preview. A negative number means that none was chosen,
    // and then the bill is not prepared at all.
    const int printer = prnt_dg(this);
    if (printer < 0) return;
    const std::unique_ptr<BandReport> report = TPDR0020F(billing::PrepareBillPrint(KeyOfCurrentRow()));
    if (preview) {
        previewReport(*report, this, QStringLiteral("청구서"));
        return;
    }
    QPrinter device;
    if (!selectPrinterByIndex(device, printer)) return;
    printReport(*report, device);
}

void TPDP0020F::btn_previewClick() {
    PrintOrPreview(true);
}

void TPDP0020F::btn_printClick() {
    PrintOrPreview(false);
}

void TPDP0020F::btn_allClick() {
    if (!HasCurrentKey()) return;
    if (!Ask(T(bt::askPrintAll))) return;
    // Asked once and used for the whole list. If the printer can't be selected for a later bill,
    // the rest is given up, while the jobs already sent stay sent.
    const int printer = prnt_dg(this);
    if (printer < 0) return;
    // One print job per bill, in the list's order.
    for (const billing::BillKey& k : AllKeys()) {
        const std::unique_ptr<BandReport> report = TPDR0020F(billing::PrepareBillPrint(k));
        QPrinter device;
        if (!selectPrinterByIndex(device, printer)) return;
        printReport(*report, device);
    }
}

void TPDP0020F::btn_imageClick() {
    if (!HasCurrentKey()) return;
    // Taken before the file dialog opens, so that the proposed name and the written PDF belong to
    // the same bill.
    const billing::BillKey k = KeyOfCurrentRow();
    const QString file = QFileDialog::getSaveFileName(this, commontexts::pdfFilePrompt,
                                                      billing::BillFileBase(k.closMont, k.pubName) + QStringLiteral(".pdf"),
                                                      QStringLiteral("PDF files (*.pdf)"));
    if (file.isEmpty()) return;
    billing::WriteBillPdf(k, file, cmb_rate->currentText().toInt());
    // The hook is optional and is tested first, as calling an empty function object would throw.
    if (PatternServices().openDocument) PatternServices().openDocument(file);
}

void TPDP0020F::btn_imageAllClick() {
    if (!HasCurrentKey()) return;
    if (!Ask(T(bt::askSaveAllImages))) return;
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("저장폴더선택"));
    if (folder.isEmpty()) return;
    // Collected before the writing starts, because the callback below processes events between
    // bills and the list must not depend on the cursor by then.
    const QList<billing::BillKey> keys = AllKeys();
    {
        const WorkingPopup working = ServicesWorking();
        billing::WriteBillPdfs(keys, folder, cmb_rate->currentText().toInt(),
                               [](int) { QApplication::processEvents(); });
    }
    qr_main01().setCurrentRow(0);
}

void TPDP0020F::btn_bachClick() {
    // Read once, so that the question, the check for edited bills and the run all concern the same
    // month.
    const QString month = dtm_fdate->text();
    if (!Ask(T(bt::askCreateBills).arg(month))) return;
    if (!ConfirmRunOverEdits(month)) return;
    const QString answer = RunInSteps(month);
    if (answer != u"OK") {
        Inform(answer);
        return;
    }
    Inform(T(bt::runDone));
    btn_openClick();
}

// One statement over a month of a large group would not fit the statement time-out, so the client
// drives the run a block of publishers a statement, all in one transaction: the earlier bills
// stand until the last step is committed, and the first answer that is not OK or failure rolls
// everything back.
QString TPDP0020F::RunInSteps(const QString& month) {
    Services& s = PatternServices();
    s.startTransaction();
    const WorkingPopup working(WorkingPopup::WithBar);
    QString answer;
    try {
        answer = s.getSqlValue(billing::BillRunStartSql(month, LoginGrpCode, LoginUserId));
        if (answer == u"OK") {
            // Skipping empty parts matters when there are no publishers: splitting an empty text
            // would otherwise give one empty code. As it is, the loop does not run and the start
            // step alone is committed.
            const QStringList pubs =
                s.getSqlValue(billing::BillRunPubsSql(month, LoginGrpCode, LoginUserId)).split(u',', Qt::SkipEmptyParts);
            SetWorkingProgress(0, pubs.size());
            // With 5 publishers and a block of 2, the slices hold 2, 2 and 1 codes, as mid() stops
            // at the end of the list, and the bar moves to 2, 4 and 5. An answer other than OK
            // ends the loop before the next block.
            for (qsizetype i = 0; i < pubs.size() && answer == u"OK"; i += billing::kBillRunBlock) {
                const QStringList block = pubs.mid(i, billing::kBillRunBlock);
                answer = s.getSqlValue(billing::BillRunStepSql(month, LoginGrpCode, LoginUserId, block));
                SetWorkingProgress(i + block.size(), pubs.size());
            }
        }
        if (answer == u"OK") {
            // Inside the try, so a commit that fails is reported and rolled back like a failed
            // step.
            s.commit();
            return answer;
        }
    } catch (const std::exception& e) {
        answer = FailureText(e) + u'\n' + T(bt::runStopped);
    }
    // Reached after an exception and after a refused step alike. A failure of the rollback itself
    // is dropped, so that the user still reads the first reason.
    try {
        s.rollBack();
    } catch (const std::exception&) {
        // A lost connection took the transaction with it.
    }
    return answer;
}

bool TPDP0020F::ConfirmRunOverEdits(const QString& month) {
    const int edited = PatternServices().getSqlValue(billing::EditedBillCountSql(month, LoginGrpCode)).toInt();
    // An answer that is not a number converts to 0 and counts as no edited bills, so the run goes
    // on without a second question.
    if (edited <= 0) return true;
    return Ask(T(bt::editedBills).arg(edited) + u'\n' + T(bt::reworkLine1) + u'\n' + T(bt::runAgain));
}

void TPDP0020F::ReworkClick(billing::Rework kind) {
    PatternDataset& d = qr_main01();
    if (!d.isOpen() || d.currentRow() < 0) return;
    const QString pub = d.value(QStringLiteral("PUB_CODE")).toString();
    if (pub.isEmpty()) return;
    // Taken from the row and not from the criterion, which may have been changed since the search.
    const QString month = d.value(QStringLiteral("CLOS_MONT")).toString();
    if (!Ask(T(bt::reworkLine1) + u'\n' + QString(40, u' ') + u'\n' + T(bt::askReworkPublisher).arg(d.value(QStringLiteral("PUB_NAME")).toString())))
        return;
    // For a plain rework this result stands, as there are no dates to ask for. For the other kinds
    // it is replaced once the user has answered.
    billing::ReworkDates dates = billing::CheckReworkAnswer(kind, QString(), false);
    if (kind != billing::Rework::Plain) {
        const char16_t* caption = kind == billing::Rework::NewStart ? bt::startCaption
                                  : kind == billing::Rework::NewEnd ? bt::endCaption
                                                                    : bt::periodCaption;
        const char16_t* prompt = kind == billing::Rework::NewStart ? bt::startPrompt
                                 : kind == billing::Rework::NewEnd ? bt::endPrompt
                                                                   : bt::periodPrompt;
        QString typed;
        const bool ok = billing::AskLine(this, T(caption), T(prompt), false, &typed);
        // Closing the prompt is passed on as cancelled. A result that is not ok but has no message
        // ends the rework silently; one with a message shows it first.
        dates = billing::CheckReworkAnswer(kind, typed, !ok);
        if (!dates.ok) {
            if (!dates.message.isEmpty()) Inform(dates.message);
            return;
        }
    }
    const QString answer =
        RunProcedure(billing::BillReworkSql(month, pub, LoginGrpCode, LoginUserId, dates.start, dates.end));
    if (answer != u"OK") {
        Inform(answer);
        return;
    }
    SearchAndGoTo(pub);
}

// Makes the bill of a publisher who need not be in the list: part of the name is typed, the
// look-up offers the matches, and the month comes from the criterion instead of a row.
void TPDP0020F::N3Click() {
    QString typed;
    if (!billing::AskLine(this, T(bt::publisherLookupCaption), T(bt::publisherPrompt), false, &typed)) return;
    if (typed.trimmed().isEmpty()) return;
    FindRequest r;
    r.fcId = QStringLiteral("PUB_CODE");
    r.sql = QStringLiteral("SELECT PUB_CODE, PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE"
                           " AND PUB_NAME LIKE '%' || :PUB_NAME || '%' AND DIST_YN = 'N' AND USE_YN = 'Y' ORDER BY PUB_NAME");
    r.returnFields = QStringLiteral("PUB_CODE^PUB_NAME");
    r.caption = T(bt::publisherLookupCaption);
    r.mode = QStringLiteral("Y");
    // Names and values are matched by position, with ^ between them, and paramCount has to agree
    // with both. A new parameter in the SQL needs all three changed.
    r.paramNames = QStringLiteral("GRP_CODE^PUB_NAME");
    r.paramValues = LoginGrpCode + u'^' + LikeEscape(typed.trimmed());
    r.paramCount = 2;
    LookupResult = PatternServices().showFindDialog(r);
    // The first token is the publisher's code because returnFields begins with PUB_CODE. It is
    // empty when nothing was chosen.
    const QString pub = GetToken(LookupResult, 1);
    if (pub.isEmpty()) return;
    const QString answer =
        RunProcedure(billing::BillReworkSql(dtm_fdate->text(), pub, LoginGrpCode, LoginUserId, QString(), QString()));
    if (answer != u"OK") {
        Inform(answer);
        return;
    }
    SearchAndGoTo(pub);
}

void TPDP0020F::btn_deleteClick() {
    PatternDataset& d = qr_main01();
    if (!d.isOpen() || d.currentRow() < 0 || d.value(QStringLiteral("PUB_CODE")).toString().isEmpty()) return;
    QString typed;
    if (!billing::AskLine(this, T(bt::deleteCaption), T(bt::deletePrompt), true, &typed)) return;
    typed = typed.trimmed();
    if (typed.isEmpty()) return;
    // The comparison is left to the database, and only the answer "Y" lets the deletion go on; an
    // empty answer counts as a wrong password.
    if (PatternServices().getSqlValue(billing::DeletePasswordSql(typed)) != u"Y") {
        Inform(T(bt::wrongPassword));
        return;
    }
    const QString answer = PatternServices().getSqlValue(billing::BillDeleteSql(
        d.value(QStringLiteral("CLOS_MONT")).toString(), d.value(QStringLiteral("PUB_CODE")).toString(), LoginUserId));
    if (answer != u"OK") {
        Inform(answer);
        return;
    }
    // Done only after the database has answered OK, so the row leaves the list without a new
    // search. The buttons are set again because the last row may just have gone.
    d.deleteRecord();
    UpdateButtons();
}

DX_REGISTER_SCREEN(TPDP0020F)

} // namespace dx
