/*
 * Lists the menu entries with their development schedule, edits one entry's schedule in a dialog
 * and shows scanned order pictures in another. TPDEPTF supplies the query, columns and key to its
 * list base. Its EditClick() hands the entry to TDEPT_REGF through the shared ShareMode and
 * ShareKey, which must be set before the dialog runs, and reopens the list once the dialog is
 * accepted. TDEPT_REGF also uploads a manual file and puts the stored name into the row being
 * edited. TDEPT_IMAGEF stands apart from this and only reads.
 */
#include "admin/schedulescreens.h"

#include "admin/adminsql.h"
#include "admin/admintexts.h"
#include "admin/manuals.h"
#include "bases/pattern/patternservices.h"
#include "bases/pattern/patterntexts.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/registry.h"
#include "core/session.h"
#include "platform/middleware/query.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>

namespace dx {

using namespace pattern;

namespace {

// Unlike an action on a tool bar, the button is not placed anywhere yet; the caller has to add it
// to a layout.
QToolButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    return b;
}

} // namespace

TPDEPTF::TPDEPTF(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PDEPTF"));
    setWindowTitle(admin::texts::scheduleCaption);
    options.publisherCriterion = false;
    options.ctrlEnterSearches = true;
    options.escapeKey = true;
    options.gridNeedsSearch = true;
    options.manualLink = false;
    // Schedule rows belong to existing menu entries, so the list offers no insert or delete of its
    // own; a missing row is created through the edit dialog.
    btn_ins->setVisible(false);
    btn_del->setVisible(false);
    btn_print->setVisible(false);
    btn_all->setVisible(true);

    edt_name = new QLineEdit(pnl_view);
    edt_name->setObjectName(QStringLiteral("edt_name"));
    cmb_menu_mst = new QComboBox(pnl_view);
    cmb_menu_mst->setObjectName(QStringLiteral("cmb_menu_mst"));
    criteriaLayout()->addWidget(new QLabel(QStringLiteral("메뉴명칭"), pnl_view));
    criteriaLayout()->addWidget(edt_name);
    criteriaLayout()->addWidget(new QLabel(QStringLiteral("메뉴그룹"), pnl_view));
    criteriaLayout()->addWidget(cmb_menu_mst);
    criteriaLayout()->addStretch();

    // Removes whatever was connected to the button's click before, so one click does not run an
    // earlier handler as well as EditClick(). It must come before the connect below, which it
    // would otherwise remove too.
    QObject::disconnect(btn_edit, &QToolButton::clicked, nullptr, nullptr);
    connect(btn_edit, &QToolButton::clicked, this, [this] { Guarded([this] { EditClick(); }); });
}

void TPDEPTF::FormShowMember() {
    cmb_menu_mst->clear();
    // Added before the query and outside the guarded part, so the box has a usable choice even
    // when the menus cannot be read. Its data value travels to the list query just like a real
    // menu tag.
    cmb_menu_mst->addItem(admin::texts::wholeTree, QStringLiteral("00000"));
    Guarded([this] {
        std::unique_ptr<PatternDataset> groups = PatternServices().newDataset();
        groups->open(admin::FirstLevelMenusSql());
        for (int i = 0; i < groups->recordCount(); ++i) {
            groups->setCurrentRow(i);
            cmb_menu_mst->addItem(groups->value(QStringLiteral("MENU_NAME")).toString(),
                                  groups->value(QStringLiteral("MENU_TAG")).toString());
        }
    });
    // Set after filling so that the drop-down shows all entries without scrolling; it has to
    // follow the number of items actually added.
    cmb_menu_mst->setMaxVisibleItems(cmb_menu_mst->count());
    cmb_menu_mst->setCurrentIndex(0);
}

QWidget* TPDEPTF::FirstCriterion() const {
    return edt_name;
}

void TPDEPTF::BuildSearch(mw::SqlRequest& sql) {
    // The group is passed by the tag kept as item data, not by its caption, and the name as typed.
    sql = admin::ScheduleListSql(cmb_menu_mst->currentData().toString(), edt_name->text());
}

// The list reads the dates from SCHE_DAY, DEPT_DAY and COMP_DAY, whereas the dialog binds
// SCHE_DATE, DEPT_DATE and COMP_DATE. The two queries deliver different field names, so a change
// to one does not carry over to the other.
QList<ListColumn> TPDEPTF::Columns() const {
    auto col = [](const char* field, const QString& caption, int width) {
        ListColumn c{QString::fromLatin1(field), caption};
        c.width = width;
        return c;
    };
    QList<ListColumn> columns = {
        col("MENU_TAG", QStringLiteral("번호"), 60),          col("MENU_NAME", QStringLiteral("메뉴명칭"), 140),
        col("MENU_DATA", QStringLiteral("메뉴상세"), 260),    col("MENU_CLASS", QStringLiteral("폼명"), 90),
        col("OLD_PRG_NAME", QStringLiteral("설명서파일"), 140), col("DEPT_NAME", QStringLiteral("개발자"), 70),
        col("SCHE_DAY", QStringLiteral("개발예정일"), 85),     col("DEPT_DAY", QStringLiteral("개발완료일"), 85),
        col("COMP_DAY", QStringLiteral("검수완료일"), 85)};
    columns.first().footerCount = QStringLiteral("[ ,0 ] 건");
    return columns;
}

// MENU_TAG identifies a row here, and EditClick() relies on the same field to find the edited
// entry again after the list is reopened.
QStringList TPDEPTF::KeyFields() const {
    return {QStringLiteral("MENU_TAG")};
}

QString TPDEPTF::LocateField() const {
    return QStringLiteral("MENU_TAG");
}

// Opens the dialog for the current entry. Nothing happens without a current key, and a cancelled
// dialog leaves the list as it was, without a new query.
void TPDEPTF::EditClick() {
    if (!HasCurrentKey()) return;
    const QString tag = qr_main01().value(QStringLiteral("MENU_TAG")).toString();
    // An entry gets its schedule row the first time its dialog is saved.
    mw::SqlRequest exists(QStringLiteral("SELECT COUNT(*) FROM DX_DEPT_MST WHERE MENU_TAG = :MENU_TAG"));
    exists.bind(QStringLiteral("MENU_TAG"), tag);
    // A count of 0 gives "I" so the dialog inserts the row, a count of 1 gives "U" so it updates
    // it. The mode cannot be taken from the list, which also shows entries that have no schedule
    // row yet.
    ShareMode = PatternServices().getSqlValue(exists).toInt() > 0 ? QStringLiteral("U") : QStringLiteral("I");
    ShareKey = tag;
    TDEPT_REGF dialog(this);
    if (PatternServices().setDefaultStyle) PatternServices().setDefaultStyle(&dialog);
    if (dialog.prg_run() != QDialog::Accepted) return;
    // Kept in a local copy because ShareKey is shared between screens and dialogs; the search for
    // the row after OpenList() should not depend on it staying unchanged.
    const QString saved = ShareKey;
    OpenList();
    qr_main01().locate(QStringLiteral("MENU_TAG"), saved);
}

void TPDEPTF::btn_allClick() {
    TDEPT_IMAGEF dialog(this);
    if (PatternServices().setDefaultStyle) PatternServices().setDefaultStyle(&dialog);
    // Runs modally because the dialog lives on the stack. Its result is not used, so closing it
    // with either button has the same effect here.
    dialog.prg_run(true);
}

DX_REGISTER_SCREEN(TPDEPTF)

// ---- schedule dialog ----

TDEPT_REGF::TDEPT_REGF(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("DEPT_REGF"));
    setWindowTitle(admin::texts::scheduleDialogCaption);
    QWidget* b = body();
    auto* form = new QFormLayout(b);
    auto edit = [b](const char* name) {
        auto* e = new QLineEdit(b);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edt_dept_name = edit("edt_dept_name");
    edt_old_prg_name = edit("edt_old_prg_name");
    // Read-only because the name comes from a finished upload; btn_cancelClick() fills it in.
    edt_old_prg_name->setReadOnly(true);
    edt_sche_date = edit("edt_sche_date");
    edt_dept_date = edit("edt_dept_date");
    edt_comp_date = edit("edt_comp_date");
    for (QLineEdit* d : {edt_sche_date, edt_dept_date, edt_comp_date})
        d->setInputMask(QStringLiteral("9999-99-99;_"));
    edt_comments = new QPlainTextEdit(b);
    edt_comments->setObjectName(QStringLiteral("edt_comments"));
    edt_filename = edit("edt_filename");
    btn_file = button(b, "btn_file", QStringLiteral("..."));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edt_filename, 1);
    fileRow->addWidget(btn_file);
    // Despite its name this button starts the upload; it does not close the dialog.
    btn_cancel = button(b, "btn_cancel", admin::texts::btnUpload);
    fileRow->addWidget(btn_cancel);
    pgb = new QProgressBar(b);
    pgb->setObjectName(QStringLiteral("pgb"));
    pgb->setRange(0, 100);
    // Visible only while btn_cancelClick() is running.
    pgb->setVisible(false);
    form->addRow(QStringLiteral("개발자"), edt_dept_name);
    form->addRow(QStringLiteral("설명서파일"), edt_old_prg_name);
    form->addRow(QStringLiteral("개발예정일"), edt_sche_date);
    form->addRow(QStringLiteral("개발완료일"), edt_dept_date);
    form->addRow(QStringLiteral("검수완료일"), edt_comp_date);
    form->addRow(QStringLiteral("메모"), edt_comments);
    form->addRow(QStringLiteral("파일업로드"), fileRow);
    form->addRow(QString(), pgb);
    Bind(edt_dept_name, QStringLiteral("DEPT_NAME"));
    Bind(edt_old_prg_name, QStringLiteral("OLD_PRG_NAME"));
    Bind(edt_sche_date, QStringLiteral("SCHE_DATE"));
    Bind(edt_dept_date, QStringLiteral("DEPT_DATE"));
    Bind(edt_comp_date, QStringLiteral("COMP_DATE"));
    Bind(edt_comments, QStringLiteral("COMMENTS"));
    connect(btn_file, &QToolButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), admin::texts::uploadFilter);
        // A cancelled file choice returns an empty path; the name entered earlier then stays.
        if (!path.isEmpty()) edt_filename->setText(path);
    });
    connect(btn_cancel, &QToolButton::clicked, this, [this] { Guarded([this] { btn_cancelClick(); }); });
    resize(506, 493);
}

mw::SqlRequest TDEPT_REGF::LoadSql(const QString& shareKey) const {
    return admin::ScheduleRowSql(shareKey);
}
QString TDEPT_REGF::InsertCaption() const {
    return admin::texts::scheduleDialogCaption;
}
QString TDEPT_REGF::EditCaption() const {
    return admin::texts::scheduleDialogCaption;
}
// On an insert this field has its value only because BeforePost() puts ShareKey into it; the
// dialog has no editor for the tag.
QString TDEPT_REGF::SavedKey() const {
    return qr_main01().value(QStringLiteral("MENU_TAG")).toString();
}
QWidget* TDEPT_REGF::FirstEditor() const {
    return edt_dept_name;
}

// Returning true marks the key as handled here; every other key, and Enter outside the memo,
// returns false and is left to the base dialog. Both the main Enter key and the one on the number
// pad are covered.
bool TDEPT_REGF::MemberKeyDown(QKeyEvent* event) {
    // In the memo Enter makes a new line instead of saving.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && edt_comments->hasFocus()) {
        edt_comments->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    return false;
}

// Builds one test for each date. A test is true, meaning refused, when the trimmed value is not
// empty and is no valid date, so all three dates may stay blank. The tests read the dataset rather
// than the editors, and each names the editor its message belongs to.
QList<CheckStep> TDEPT_REGF::Checks() const {
    auto badDate = [this](const char* field) {
        // The inner lambda outlives this call and keeps just the pointer to the field name. That
        // holds because the names passed below are string literals; a temporary buffer would be
        // gone by the time the test runs.
        return [this, field] {
            const QString v = qr_main01().value(QString::fromLatin1(field)).toString().trimmed();
            return !v.isEmpty() && !IsValidYmd(v);
        };
    };
    return {CheckStep::Refuse(badDate("SCHE_DATE"), admin::texts::checkScheDate, edt_sche_date),
            CheckStep::Refuse(badDate("DEPT_DATE"), admin::texts::checkDeptDate, edt_dept_date),
            CheckStep::Refuse(badDate("COMP_DATE"), admin::texts::checkCompDate, edt_comp_date)};
}

// Completes the row with the values that have no editor. The key and the creating user are set on
// an insert only, so a later update keeps who created the row, while the modifying user is written
// each time.
void TDEPT_REGF::BeforePost() {
    PatternDataset& d = qr_main01();
    if (inserting()) {
        d.setValue(QStringLiteral("MENU_TAG"), ShareKey);
        // At most seven characters of the login are stored: "12345678" becomes "1234567", and a
        // shorter login stays as it is.
        d.setValue(QStringLiteral("CRE_EMP"), LoginUserId.left(7));
    }
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId.left(7));
    for (const char* f : {"SCHE_DATE", "DEPT_DATE", "COMP_DATE"}) {
        const QString v = d.value(QString::fromLatin1(f)).toString().trimmed();
        // A blank date is stored as null and not as an empty text; other values are written back
        // without surrounding spaces.
        d.setValue(QString::fromLatin1(f), v.isEmpty() ? QVariant() : QVariant(v));
    }
}

// Uploads the file named in edt_filename and takes over the name it was stored under. The schedule
// row itself still has to be saved with the dialog for that name to be kept.
void TDEPT_REGF::btn_cancelClick() {
    if (!DMF) return;
    pgb->setValue(0);
    pgb->setVisible(true);
    // Hides the bar when the function is left by any path: success, refusal or an exception from
    // the upload.
    struct Hide {
        QProgressBar* bar;
        ~Hide() { bar->setVisible(false); }
    } hide{pgb};
    QString stored;
    const QString refused = admin::UploadManual(
        DMF->Request1, edt_filename->text(),
        [this](int percent) {
            pgb->setValue(percent);
            pgb->repaint();
            // The upload runs on the interface thread, so pending events are processed here to
            // keep the window drawn. User input is held back, otherwise a second click could start
            // another upload or close the dialog in the middle of this one.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        &stored);
    if (!refused.isEmpty()) {
        Inform(refused);
        return;
    }
    edt_old_prg_name->setText(stored);
    // Written to the dataset as well as the editor, so the row has the new name without relying on
    // the binding to notice a text set by code.
    qr_main01().setValue(QStringLiteral("OLD_PRG_NAME"), stored);
}

// ---- order-scan dialog ----

TDEPT_IMAGEF::TDEPT_IMAGEF(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("DEPT_IMAGEF"));
    setWindowTitle(admin::texts::scheduleDialogCaption);
    auto* top = new QHBoxLayout;
    edt_ord_no = new QLineEdit(this);
    edt_ord_no->setObjectName(QStringLiteral("edt_ord_no"));
    edt_ord_gubun = new QLineEdit(this);
    edt_ord_gubun->setObjectName(QStringLiteral("edt_ord_gubun"));
    Button1 = button(this, "Button1", QStringLiteral("조회"));
    btn_post = button(this, "btn_post", texts::dlgPost);
    btn_canc = button(this, "btn_canc", texts::dlgCancel);
    top->addWidget(new QLabel(QStringLiteral("전표번호"), this));
    top->addWidget(edt_ord_no);
    top->addWidget(new QLabel(QStringLiteral("순번"), this));
    top->addWidget(edt_ord_gubun);
    top->addWidget(Button1);
    top->addStretch();
    top->addWidget(btn_post);
    top->addWidget(btn_canc);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Stretches the picture to the label's size, so its proportions follow the window and not the
    // scan.
    Image1->setScaledContents(true);
    Image1->setMinimumSize(200, 200);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("이미지"), this));
    layout->addWidget(Image1, 1);
    connect(Button1, &QToolButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
    connect(btn_post, &QToolButton::clicked, this, &QDialog::accept);
    connect(btn_canc, &QToolButton::clicked, this, &QDialog::reject);
    resize(949, 685);
}

// Without modal the call returns Rejected at once while the window stays open, so that result says
// nothing about the user's choice. The caller must then keep the dialog alive; one on the stack,
// as in btn_allClick(), needs the modal form.
int TDEPT_IMAGEF::prg_run(bool modal) {
    if (!modal) {
        show();
        return QDialog::Rejected;
    }
    return exec();
}

void TDEPT_IMAGEF::Button1Click() {
    // Cleared before the query, so a failed or empty search does not leave the previous order's
    // picture next to the new number.
    Image1->clear();
    std::unique_ptr<PatternDataset> scan = PatternServices().newDataset();
    // Caught here instead of being left to Guarded(), so that the failure text appears in
    // parentheses and the dialog stays ready for another search.
    try {
        scan->open(admin::OrderScanSql(edt_ord_no->text(), edt_ord_gubun->text()));
    } catch (const std::exception& e) {
        Inform(QStringLiteral("(") + FailureText(e) + u')');
        return;
    }
    if (scan->recordCount() == 0) {
        Inform(admin::texts::noScan);
        return;
    }
    // The scan is a picture; shown when it reads as one.
    QPixmap picture;
    // Data that is empty or in no known image format makes loadFromData() return false, and the
    // label then stays cleared.
    if (picture.loadFromData(scan->value(QStringLiteral("ORD_SCAN")).toByteArray())) Image1->setPixmap(picture);
}

} // namespace dx
