/*
 * Prints the labels of one slip from counts typed in the dialog, recording those counts in the
 * database first. The print button, or Enter in the order field, leads to PrintClick, which checks
 * the inputs, and on to PrintLabelsBySlip, which reads the slip, picks a stored procedure by its
 * inspected state and hands the pages to the label module. The widgets are the shared state: the
 * later steps read them directly, so PrintClick resets them last.
 */
#include "outbound/inspection/labelreprintdialog.h"

#include "core/dmf.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "dialogs/labelprinter.h"
#include "outbound/inspection/inspection.h"
#include "outbound/inspection/inspectiontexts.h"
#include "outbound/inspection/sliplabels.h"
#include "platform/middleware/storedproc.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace dx {

namespace reprinttext = outbound::inspect::texts::reprint;

namespace {

QSpinBox* counter(QWidget* parent, const char* name, int min, int max) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    s->setGroupSeparatorShown(true);
    return s;
}
} // namespace

TPBP0133F::TPBP0133F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPBP0133F"));
    setWindowTitle(QStringLiteral("라벨출력"));
    auto* main = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btn_close = new QToolButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setText(QStringLiteral("   닫기   "));
    connect(btn_close, &QToolButton::clicked, this, &QDialog::reject);
    bar->addWidget(btn_close);
    bar->addStretch();
    main->addLayout(bar);

    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("덩이수"), this));
    // The four box fields span -99 to 999, so their sum lies between -396 and 3996 and fits this
    // range; a narrower one would clamp the total silently.
    edt_lump = counter(this, "edt_lump", -999, 9999);
    row1->addWidget(edt_lump);
    row1->addWidget(new QLabel(QStringLiteral("주문번호"), this));
    edt_order = new QLineEdit(this);
    edt_order->setObjectName(QStringLiteral("edt_order"));
    edt_order->installEventFilter(this);
    row1->addWidget(edt_order);
    main->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    chk_yongcha = new QCheckBox(QStringLiteral("용차"), this);
    chk_yongcha->setObjectName(QStringLiteral("chk_yongcha"));
    lbl_pallet = new QLabel(QStringLiteral("파레트"), this);
    edt_pallet = new QSpinBox(this);
    edt_pallet->setObjectName(QStringLiteral("edt_pallet"));
    edt_pallet->setRange(0, 999);
    edt_pallet->setValue(1);
    chk_update = new QCheckBox(QStringLiteral("라벨 재출력시 덩이수 수정"), this);
    chk_update->setObjectName(QStringLiteral("chk_update"));
    row2->addWidget(chk_yongcha);
    row2->addWidget(lbl_pallet);
    row2->addWidget(edt_pallet);
    row2->addWidget(chk_update);
    main->addLayout(row2);
    lbl_pallet->hide();
    edt_pallet->hide();
    // Ticking puts the pallet count back to 1, whatever was typed earlier. Unticking, which
    // PrintClick also does at its end, hides the pair but leaves the value.
    connect(chk_yongcha, &QCheckBox::toggled, this, [this](bool on) {
        lbl_pallet->setVisible(on);
        edt_pallet->setVisible(on);
        if (on) {
            edt_pallet->setValue(1);
            edt_pallet->setFocus();
        }
    });

    auto* row3 = new QHBoxLayout;
    const char* names[] = {"edt_box1", "edt_box2", "edt_box3", "edt_box4"};
    const QString captions[] = {QStringLiteral("대"), QStringLiteral("중"), QStringLiteral("소"), QStringLiteral("극소")};
    QSpinBox** fields[] = {&edt_box1, &edt_box2, &edt_box3, &edt_box4};
    for (int i = 0; i < 4; ++i) {
        row3->addWidget(new QLabel(captions[i], this));
        *fields[i] = counter(this, names[i], -99, 999);
        (*fields[i])->installEventFilter(this);
        row3->addWidget(*fields[i]);
        // A box change overwrites edt_lump with the sum: 2, 1, 0 and 4 give 7. Nothing flows back,
        // so a total typed by hand stands until a box changes. The slot reads all four boxes,
        // which works because no value changes before the loop has created them.
        connect(*fields[i], &QSpinBox::valueChanged, this, [this] {
            edt_lump->setValue(edt_box1->value() + edt_box2->value() + edt_box3->value() + edt_box4->value());
        });
    }
    btn_print = new QPushButton(QStringLiteral("라벨 출력"), this);
    btn_print->setObjectName(QStringLiteral("btn_print"));
    // With auto-default on, QDialog could press this button when Enter is hit in a count field.
    btn_print->setAutoDefault(false);
    connect(btn_print, &QPushButton::clicked, this, Guard([this] { PrintClick(); }));
    row3->addWidget(btn_print);
    main->addLayout(row3);
}

int TPBP0133F::prg_run() {
    // Forgets the printer of an earlier run, so the first print after opening goes through the
    // choice again.
    printer_ = -1;
    // Centred at the size it opens with, not at the size it has before its layout ran.
    adjustSize();
    CenterPopup(this, PopupMainForm());
    edt_order->setFocus();
    return exec();
}

// A failed check moves the focus to the field to correct and keeps the inputs. Once
// PrintLabelsBySlip returns, they are reset whatever its outcome, since it reports refusals itself
// and returns nothing; an exception skips the reset.
void TPBP0133F::PrintClick() {
    if (edt_lump->value() <= 0) {
        ShowMsgBox(reprinttext::badLump, MsgInformation);
        edt_lump->setFocus();
        return;
    }
    if (edt_order->text().trimmed().isEmpty()) {
        ShowMsgBox(reprinttext::noOrder, MsgInformation);
        edt_order->setFocus();
        return;
    }
    if (chk_yongcha->isChecked() && edt_pallet->value() <= 0) {
        ShowMsgBox(reprinttext::noPallet, MsgInformation);
        edt_pallet->setFocus();
        return;
    }
    PrintLabelsBySlip(outbound::inspect::HeaderIdOfBarcode(edt_order->text()));
    edt_order->clear();
    edt_order->setFocus();
    chk_yongcha->setChecked(false);
    for (QSpinBox* b : {edt_box1, edt_box2, edt_box3, edt_box4}) b->setValue(0);
}

// Sends the counts now in the widgets and turns ERR_MSG into the result: exactly OK is success,
// any other text is shown to the user and gives false. The pallet count is not sent, just the Y or
// N of chk_yongcha.
bool TPBP0133F::runProcedure(const char* name, const QString& headerId, bool withEndYn) {
    mw::StoredProc p(&DMF->Request1, QString::fromLatin1(name));
    p.addParam(QStringLiteral("P_HEADER_ID"), headerId);
    if (withEndYn) p.addParam(QStringLiteral("P_END_YN"), QStringLiteral("Y"));
    p.addParam(QStringLiteral("P_LUMP"), edt_lump->value());
    p.addParam(QStringLiteral("P_DELI_BOX1"), edt_box1->value());
    p.addParam(QStringLiteral("P_DELI_BOX2"), edt_box2->value());
    p.addParam(QStringLiteral("P_DELI_BOX3"), edt_box3->value());
    p.addParam(QStringLiteral("P_DELI_BOX4"), edt_box4->value());
    p.addParam(QStringLiteral("P_YONGCHA"), chk_yongcha->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    p.addParam(QStringLiteral("P_EMP_NO"), LoginUserId);
    p.execProc();
    const QString err = p.paramByName(QStringLiteral("ERR_MSG")).toString();
    if (err == u"OK") return true;
    ShowMsgBox(err, MsgInformation);
    return false;
}

// Refusals and questions come first, then the recording, then the printing, so labels come out
// only for counts the procedure accepted. A cancelled slip is reported as not found, because the
// read uses liveOnly.
void TPBP0133F::PrintLabelsBySlip(const QString& headerId) {
    const auto slip = outbound::labels::ReadLabelSlip(headerId, true);
    if (!slip) {
        ShowMsgBox(reprinttext::noSlip, MsgInformation);
        return;
    }
    if (slip->jipYn == u"N") {
        ShowMsgBox(reprinttext::notPrinted, MsgInformation);
        return;
    }
    const bool inspected = slip->endYn == u"Y";
    if (inspected) {
        if (!AskYes(reprinttext::askReprint)) return;
        // A reprint sends the new counts to the update procedure, so it also needs chk_update
        // ticked; a Yes alone ends here without printing.
        if (!chk_update->isChecked()) {
            ShowMsgBox(reprinttext::needUpdate, MsgInformation);
            return;
        }
    }
    // The printer is chosen before anything is recorded: a cancelled print dialog marks nothing.
    if (LabelPrinterIndex(printer_, this) < 0) return;
    if (!(inspected ? runProcedure("DX_TRX_HDR_LABEL_UPDATE_NEW", headerId, false)
                    : runProcedure("DX_TRX_HDR_LABEL_NEW", headerId, true)))
        return;
    const int bundles = edt_lump->value();
    if (bundles == 0) {
        ShowMsgBox(reprinttext::zeroLump, MsgInformation);
        return;
    }
    // With chk_yongcha the pages follow the pallets, five for each: 2 pallets and 7 bundles give
    // 10 pages, all showing 7 as the bundle count. Without it, 7 bundles give 7 pages.
    const int pages = chk_yongcha->isChecked() ? 5 * edt_pallet->value() : bundles;
    outbound::labels::PrintLabelPages(*slip, pages, bundles, printer_, this);
}

// Returning true consumes the key: Enter in the order field prints and goes no further, and Down
// in a box moves to the order field instead of lowering the number as a spin box normally does.
bool TPBP0133F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == edt_order && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        Guarded([this] { PrintClick(); });
        return true;
    }
    if (watched != edt_order && k->key() == Qt::Key_Down) {
        edt_order->setFocus();
        return true;
    }
    return false;
}

} // namespace dx
