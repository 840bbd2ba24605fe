/*
 * Lets the user choose an order file and, for a workbook, also a date and a partner, then loads
 * and stages it. The caller sets ShareKey and ShareMode before prg_run, which reads them and runs
 * the dialog modally. Buttons, F1, double click and Enter lead to the same few methods, which end
 * in runStaging. The outcome passes through globals: SaveErrYn tells whether staging succeeded,
 * and ShareKey, which brought the publisher in, carries the order date out.
 */
#include "outbound/intake/orderfiledialog.h"

#include "core/caretlist.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/workingpopup.h"
#include "outbound/intake/orderfile.h"
#include "outbound/intake/partnerpick.h"

#include <QAction>
#include <QDate>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx {

namespace {
namespace fileText {
const QString textCaption = QStringLiteral("오더피아 파일등록");
const QString sheetCaption = QStringLiteral("엑셀파일등록");
const QString noFile = QStringLiteral(" 파일을 선택하세요");
const QString noCust = QStringLiteral(" 거래처를 선택하세요");
const QString done = QStringLiteral(" 주문데이타 등록이 완료되었습니다");
const QString hint = QStringLiteral("엑셀순서 => 바코드     도서명    정가   수량 (2번째 행 자료부터 처리됩니다)");
} // namespace fileText

// Creates both widgets and hands them back through the references. They belong to the returned
// box, and the box to the given parent, so the caller deletes nothing.
QWidget* buttonEdit(QLineEdit*& edit, QToolButton*& button, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    edit = new QLineEdit(box);
    button = new QToolButton(box);
    button->setText(QStringLiteral("..."));
    row->addWidget(edit);
    row->addWidget(button);
    return box;
}
} // namespace

TPBP0061F::TPBP0061F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("PBP0061F"));
    setWindowTitle(QStringLiteral("오더피아"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    btn_post = bar->addAction(QStringLiteral("  등록  "));
    btn_canc = bar->addAction(QStringLiteral("취소"));
    root->addWidget(bar);

    pn_cust = new QFrame(this);
    auto* custForm = new QFormLayout(pn_cust);
    dtm_date = new QDateEdit(pn_cust);
    dtm_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtm_date->setCalendarPopup(true);
    custForm->addRow(QStringLiteral("등록일자"), dtm_date);
    custForm->addRow(QStringLiteral("거래처"), buttonEdit(edt_cust_name, btn_cust, pn_cust));
    root->addWidget(pn_cust);

    auto* fileForm = new QFormLayout;
    fileForm->addRow(QStringLiteral("파일명"), buttonEdit(edt_filename, btn_file, this));
    // The path can only come from chooseFile. Key presses still reach the event filter, so F1 and
    // Enter work in this field.
    edt_filename->setReadOnly(true);
    root->addLayout(fileForm);
    la_gub = new QLabel(fileText::hint, this);
    root->addWidget(la_gub);

    connect(btn_post, &QAction::triggered, this, Guard([this] { btn_postClick(); }));
    connect(btn_canc, &QAction::triggered, this, [this] { done(mrCancel); });
    connect(btn_file, &QToolButton::clicked, this, Guard([this] { chooseFile(); }));
    connect(btn_cust, &QToolButton::clicked, this, Guard([this] { custLookup(); }));
    // textEdited fires for typing but not for setText, so names filled in by the lookup or the
    // recheck do not count as edited.
    connect(edt_cust_name, &QLineEdit::textEdited, this, [this] { m_custEdited = true; });
    edt_filename->installEventFilter(this);
    edt_cust_name->installEventFilter(this);
    // Has to follow the creation of the partner panel and the hint label, since setMode shows or
    // hides both.
    setMode(true);
}

void TPBP0061F::setMode(bool text) {
    m_textMode = text;
    pn_cust->setVisible(!text);
    la_gub->setVisible(!text);
    setWindowTitle(text ? fileText::textCaption : fileText::sheetCaption);
}

int TPBP0061F::prg_run() {
    // Must be read before the dialog runs, because a successful staging overwrites ShareKey with a
    // date.
    v_pub_code = GetToken(ShareKey, 1);
    v_pub_name = GetToken(ShareKey, 2);
    setMode(ShareMode == u"I");
    return exec();
}

void TPBP0061F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Yesterday is proposed whenever the dialog is shown, replacing a date picked in an earlier
    // showing.
    dtm_date->setDate(QDate::currentDate().addDays(-1));
}

// Watches the file and partner fields only. Returning true consumes the event, so neither the
// field nor the dialog handles the key or click again.
bool TPBP0061F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edt_filename && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        Guarded([this] { chooseFile(); });
        return true;
    }
    if (watched == edt_filename && event->type() == QEvent::MouseButtonDblClick) {
        Guarded([this] { chooseFile(); });
        return true;
    }
    if (watched == edt_cust_name) {
        if ((event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
            || event->type() == QEvent::MouseButtonDblClick) {
            Guarded([this] { custLookup(); });
            return true;
        }
        // Not consumed: the edit still needs the event to finish losing the focus, so control runs
        // on to the base class.
        if (event->type() == QEvent::FocusOut) Guarded([this] { custRecheck(); });
    }
    // Enter in either field posts at once, while the field keeps the focus.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guarded([this] { btn_postClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPBP0061F::chooseFile() {
    const QString filter = m_textMode ? QStringLiteral("Text File (*.txt *.TXT)")
                                      : QStringLiteral("Excel File (*.xls *.xlsx *.XLS *.XLSX)");
    const QString path = QFileDialog::getOpenFileName(this, windowTitle(), QString(), filter);
    // Cancelling gives an empty path and leaves the earlier choice in place.
    if (!path.isEmpty()) edt_filename->setText(path);
}

void TPBP0061F::custLookup() {
    QString code, name = edt_cust_name->text();
    const bool taken = orders::PickPartner(v_pub_code, name, code, name);
    // The partner stays as it was only when PickPartner returns false and yet delivers a code.
    // False with an empty code clears the stored partner code, so a later post asks for a partner.
    if (taken || code.isEmpty()) {
        v_cust_code = code;
        edt_cust_name->setText(name);
        m_custEdited = false;
    }
}

void TPBP0061F::custRecheck() {
    // Without typing since the last lookup or check, code and name already belong together.
    if (!m_custEdited) return;
    QString name = edt_cust_name->text();
    orders::RecheckPartner(v_pub_code, v_cust_code, name);
    edt_cust_name->setText(name);
    // Cleared last, so that an exception from the check leaves the flag set and the next attempt
    // checks again.
    m_custEdited = false;
}

void TPBP0061F::btn_postClick() {
    if (edt_filename->text().isEmpty()) {
        ShowMsgBox(fileText::noFile, MsgInformation);
        edt_filename->setFocus();
        return;
    }
    if (!m_textMode) {
        // Posting with Enter does not take the focus from the partner field, so the check on focus
        // loss may not have run. Without this call, a newly typed name could be staged under the
        // code of the previous partner.
        custRecheck();
        if (v_cust_code.isEmpty()) {
            ShowMsgBox(fileText::noCust, MsgInformation);
            edt_cust_name->setFocus();
            return;
        }
    }
    if (m_textMode) OrderPia();
    else ExcelUpload();
    // If staging throws, this point is not reached; after a refusal the flag is still Y. In both
    // cases the dialog stays open for another try.
    if (SaveErrYn == u"N") {
        ShowMsgBox(fileText::done, MsgInformation);
        done(mrOk);
    }
}

void TPBP0061F::OrderPia() {
    runStaging(false);
}

void TPBP0061F::ExcelUpload() {
    runStaging(true);
}

void TPBP0061F::runStaging(bool sheet) {
    // Failure is assumed until the end, so each early way out, exceptions included, leaves the
    // flag at Y.
    SaveErrYn = QStringLiteral("Y");
    orders::StageTarget target;
    target.pubCode = v_pub_code;
    target.userId = LoginUserId;
    target.sheet = sheet;
    // The sheet values are filled in for both modes, but staging reads them only when sheet is
    // true.
    target.sheetDate = dtm_date->date().toString(QStringLiteral("yyyyMMdd"));
    target.sheetCustCode = v_cust_code;
    target.sheetCustName = edt_cust_name->text();
    target.pubName = v_pub_name;
    orders::StageResult r;
    {
        // The block ends the popup before a message box appears, also when loading or staging
        // throws.
        const WorkingPopup working(WorkingPopup::WithBar);
        // The whole file is read before StageOrders opens its transaction, so a malformed line
        // stops the run with the database untouched.
        const auto lines = orders::LoadOrderFile(edt_filename->text(), sheet);
        r = orders::StageOrders(DMF->Request1, target, lines,
                                [](int done, int total) { SetWorkingProgress(done, total); });
    }
    if (!r.ok) {
        ShowMsgBox(r.message, MsgInformation);
        return;
    }
    // Only a success replaces ShareKey. The publisher stays available in the members filled by
    // prg_run.
    ShareKey = r.firstDate;
    SaveErrYn = QStringLiteral("N");
}

} // namespace dx
