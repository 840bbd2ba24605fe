/*
 * Lets the user set or clear two printer names in a modal dialog. prg_run binds two strings,
 * FormShow copies them into read-only fields, and the row buttons change those fields through
 * toggle. Saving copies the fields back to the strings, passes them to the ini writer and closes
 * with mrOk; cancelling closes without touching either. The fields are thus a working copy, and
 * the bound pointers hold only while prg_run runs.
 */
#include "dialogs/printersetup.h"

#include "core/guard.h"
#include "core/loginini.h"
#include "core/popups.h"
#include "core/session.h"
#include "platform/report/printers.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx {

namespace {
namespace printerText {
const QString caption = QStringLiteral("프린터설정");
const QString save = QStringLiteral("  저장  ");
const QString cancel = QStringLiteral("취소");
const QString statement = QStringLiteral("거래명세서");
const QString label = QStringLiteral("라벨프린터");
const QString set = QStringLiteral("설정");
const QString release = QStringLiteral("해제");
const QString noPrinter = QStringLiteral(" 설치된 프린터가 없습니다.. 인쇄창에서 파일(PDF)로 출력을 선택하시면 파일로 저장합니다 ");
} // namespace printerText

const QString kSection = QStringLiteral("SET");
const QString kStatementKey = QStringLiteral("PRT_NAME");
const QString kLabelKey = QStringLiteral("PRT_SLIP");
// Kept in a button's tag property to tell toggle what the next click does: 1 asks for a printer, 2
// clears the field.
constexpr int kTagSet = 1;
constexpr int kTagRelease = 2;
} // namespace

TPRTSETF::TPRTSETF(QWidget* owner, IniWriter writeIni, PrinterChooser choosePrinter)
    : QDialog(owner,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      writeIni_(writeIni ? std::move(writeIni)
                         : IniWriter([](const QString& section, const QString& key, const QString& value) {
                               IniWriteString(section, key, value);
                           })),
      choosePrinter_(choosePrinter ? std::move(choosePrinter) : PrinterChooser(&ChoosePrinterByDialog)) {
    setObjectName(QStringLiteral("TPRTSETF"));
    setWindowTitle(printerText::caption);
    setFixedSize(586, 142);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    auto* toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btn_post = new QToolButton(toolbar);
    btn_post->setObjectName(QStringLiteral("btn_post"));
    btn_post->setText(printerText::save);
    btn_canc = new QToolButton(toolbar);
    btn_canc->setObjectName(QStringLiteral("btn_canc"));
    btn_canc->setText(printerText::cancel);
    toolbar->addWidget(btn_post);
    toolbar->addWidget(btn_canc);
    layout->addWidget(toolbar);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(12, 4, 12, 0);
    // field and button are references to the member pointers, which stay null until addRow has
    // run. The connects below therefore have to follow both calls.
    const auto addRow = [this, grid](int row, const QString& caption, const QString& fieldName,
                                     const QString& buttonName, QLineEdit*& field, QPushButton*& button) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        field = new QLineEdit(this);
        field->setObjectName(fieldName);
        // A name changes through the row's button, not by typing, which keeps the button's text
        // and tag in step with the field.
        field->setReadOnly(true);
        grid->addWidget(field, row, 1);
        button = new QPushButton(printerText::set, this);
        button->setObjectName(buttonName);
        // Enter saves the dialog; it must not press the focused button instead.
        button->setAutoDefault(false);
        grid->addWidget(button, row, 2);
    };
    addRow(0, printerText::statement, QStringLiteral("edt_printer"), QStringLiteral("BtnLocPrn"), edt_printer,
           BtnLocPrn);
    addRow(1, printerText::label, QStringLiteral("edt_paper"), QStringLiteral("Btn_Paper"), edt_paper, Btn_Paper);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch();

    connect(btn_post, &QToolButton::clicked, this, Guard([this] { btn_postClick(); }));
    connect(btn_canc, &QToolButton::clicked, this, &TPRTSETF::btn_cancClick);
    connect(BtnLocPrn, &QPushButton::clicked, this, Guard([this] { BtnLocPrnClick(); }));
    connect(Btn_Paper, &QPushButton::clicked, this, Guard([this] { Btn_PaperClick(); }));
}

std::optional<QString> TPRTSETF::ChoosePrinterByDialog(QWidget* parent, const QString& current) {
    QPrinter printer;
    // A file path is no printer name, so a saved one preselects PDF output to that same file
    // instead of being looked up among the printers.
    if (isFileDestinationName(current)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(current);
    } else if (!current.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(current);
        // A saved printer that is no longer installed gives a null info; the dialog then starts
        // from QPrinter's own default.
        if (!info.isNull()) printer.setPrinterName(info.printerName());
    }
    QPrintDialog dialog(&printer, parent);
    const QString chosen = dialog.exec() == QDialog::Accepted ? chosenPrinterName(printer) : QString();
    if (chosen.isEmpty()) {
        // A machine without a printer has nowhere to print but a file; silence would hide that.
        if (installedPrinterNames().isEmpty()) ShowMsgBox(printerText::noPrinter, MsgInformation);
        return std::nullopt;
    }
    return chosen;
}

int TPRTSETF::prg_run() {
    return prg_run(StmtPrinter, LabelPrinter);
}

int TPRTSETF::prg_run(QString& stmtPrinter, QString& labelPrinter) {
    // FormShow reads through these pointers, so they are bound first. exec blocks until the dialog
    // closes, so the caller's strings need to live only as long as this call.
    stmtPrinter_ = &stmtPrinter;
    labelPrinter_ = &labelPrinter;
    FormShow();
    CenterPopup(this, PopupMainForm());
    const int result = exec();
    // Unbound again so that a later FormShow or btn_postClick cannot reach strings that may be
    // gone.
    stmtPrinter_ = labelPrinter_ = nullptr;
    return result;
}

void TPRTSETF::showState(QPushButton* button, bool printerSet) {
    button->setText(printerSet ? printerText::release : printerText::set);
    button->setProperty("tag", printerSet ? kTagRelease : kTagSet);
}

void TPRTSETF::FormShow() {
    edt_printer->setText(stmtPrinter_ ? *stmtPrinter_ : QString());
    edt_paper->setText(labelPrinter_ ? *labelPrinter_ : QString());
    // A name of blanks alone counts as no printer, so its button offers to set one.
    showState(BtnLocPrn, !edt_printer->text().trimmed().isEmpty());
    showState(Btn_Paper, !edt_paper->text().trimmed().isEmpty());
}

// With "A" in the field and tag 2, a click empties the field and sets tag 1 without a dialog; the
// next click runs the chooser with an empty current name.
void TPRTSETF::toggle(QLineEdit* field, QPushButton* button) {
    if (button->property("tag").toInt() == kTagRelease) {
        field->clear();
        showState(button, false);
        return;
    }
    if (const std::optional<QString> chosen = choosePrinter_(this, field->text())) {
        field->setText(*chosen);
        showState(button, true);
    }
}

void TPRTSETF::BtnLocPrnClick() {
    toggle(edt_printer, BtnLocPrn);
}

void TPRTSETF::Btn_PaperClick() {
    toggle(edt_paper, Btn_Paper);
}

// A cleared printer is passed on as an empty string rather than skipped, so the writer is given
// both keys on a save.
void TPRTSETF::WritePrinterIni() {
    writeIni_(kSection, kStatementKey, edt_printer->text());
    writeIni_(kSection, kLabelKey, edt_paper->text());
}

void TPRTSETF::btn_postClick() {
    // The pointers are null outside prg_run; the names then go to the ini writer alone.
    if (stmtPrinter_) *stmtPrinter_ = edt_printer->text();
    if (labelPrinter_) *labelPrinter_ = edt_paper->text();
    WritePrinterIni();
    done(mrOk);
}

void TPRTSETF::btn_cancClick() {
    done(mrCancel);
}

// QDialog calls this when the window is closed, so that way out also ends with mrCancel and
// nothing written.
void TPRTSETF::reject() {
    btn_cancClick();
}

void TPRTSETF::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returning without the base call keeps QDialog from also looking for a default button to
        // press.
        btn_postClick();
        return;
    case Qt::Key_Escape:
        btn_cancClick();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace dx
