/*
 * Asks for the bundle count of a slip, and for a parcel slip its boxes by size, and records them
 * with the inspection through a stored procedure. prg_run must come first, since it takes from
 * ShareKey the header ID and parcel flag that Finish works with. Buttons and keys lead to Finish,
 * which checks the counts, writes them and leaves its answer in the same ShareKey. A count that
 * fails the check keeps the dialog open.
 */
#include "outbound/inspection/inspectionclosedialog.h"

#include "core/caretlist.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/inspection/inspection.h"
#include "platform/middleware/storedproc.h"

#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace dx {

namespace {
// The range lets negative counts in, so the field itself does not stop a -1 or a 0; Finish leaves
// that decision to CloseDialogRefusal.
QSpinBox* counter(QWidget* parent, const char* name, int max) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(-99, max);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    s->setGroupSeparatorShown(true);
    return s;
}
} // namespace

TPBP0131F::TPBP0131F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPBP0131F"));
    setWindowTitle(QStringLiteral("라벨출력"));
    auto* main = new QVBoxLayout(this);
    auto* lumpRow = new QHBoxLayout;
    lumpRow->addWidget(new QLabel(QStringLiteral("덩이수"), this));
    edt_lump = counter(this, "edt_lump", 999);
    lumpRow->addWidget(edt_lump);
    main->addLayout(lumpRow);

    pnl_box = new QFrame(this);
    pnl_box->setObjectName(QStringLiteral("pnl_box"));
    auto* boxes = new QHBoxLayout(pnl_box);
    const char* names[] = {"edt_box1", "edt_box2", "edt_box3", "edt_box4"};
    const QString captions[] = {QStringLiteral("대"), QStringLiteral("중"), QStringLiteral("소"), QStringLiteral("극소")};
    QSpinBox** fields[] = {&edt_box1, &edt_box2, &edt_box3, &edt_box4};
    for (int i = 0; i < 4; ++i) {
        boxes->addWidget(new QLabel(captions[i], pnl_box));
        *fields[i] = counter(pnl_box, names[i], 999);
        boxes->addWidget(*fields[i]);
        // The bundle count follows the boxes: 2, 1, 0 and 3 give 6, and a count typed by hand
        // lasts until the next box change. The slot reads all four fields, so no box may change
        // value before the loop has created them all.
        connect(*fields[i], &QSpinBox::valueChanged, this, [this] {
            edt_lump->setValue(edt_box1->value() + edt_box2->value() + edt_box3->value() + edt_box4->value());
        });
    }
    main->addWidget(pnl_box);

    auto* buttons = new QHBoxLayout;
    btn_print = new QPushButton(QStringLiteral("라벨 출력(Enter)"), this);
    btn_print->setObjectName(QStringLiteral("btn_print"));
    btn_noprint = new QPushButton(QStringLiteral("라벨 미출력(Esc)"), this);
    btn_noprint->setObjectName(QStringLiteral("btn_noprint"));
    // With auto-default off a focused button does not take Enter as its own click; the key reaches
    // keyPressEvent and means printing whichever button has the focus.
    btn_print->setAutoDefault(false);
    btn_noprint->setAutoDefault(false);
    connect(btn_print, &QPushButton::clicked, this, Guard([this] { Finish(true); }));
    connect(btn_noprint, &QPushButton::clicked, this, Guard([this] { Finish(false); }));
    buttons->addWidget(btn_print);
    buttons->addWidget(btn_noprint);
    main->addLayout(buttons);
}

// A ShareKey of H1^5^3 gives header H1, shows the boxes and proposes 3 bundles; a third token that
// is no number proposes 0.
int TPBP0131F::prg_run() {
    headerId_ = GetToken(ShareKey, 1);
    parcel_ = GetToken(ShareKey, 2) == u"5";
    pnl_box->setVisible(parcel_);
    edt_lump->setValue(GetToken(ShareKey, 3).toInt());
    adjustSize();
    CenterPopup(this, PopupMainForm());
    edt_lump->setFocus();
    edt_lump->selectAll();
    return exec();
}

void TPBP0131F::Finish(bool labels) {
    // Without a parcel slip the hidden box fields count as 0, in the check and in the write.
    const int boxes[4] = {parcel_ ? edt_box1->value() : 0, parcel_ ? edt_box2->value() : 0,
                          parcel_ ? edt_box3->value() : 0, parcel_ ? edt_box4->value() : 0};
    const outbound::inspect::CloseRefusal refusal =
        outbound::inspect::CloseDialogRefusal(edt_lump->value(), parcel_, boxes);
    if (!refusal.message.isEmpty()) {
        ShowMsgBox(refusal.message, MsgInformation);
        QSpinBox* focus = refusal.field == u"lump" ? edt_lump
                          : refusal.field == u"box1" ? edt_box1
                          : refusal.field == u"box2" ? edt_box2
                          : refusal.field == u"box3" ? edt_box3
                                                     : edt_box4;
        focus->setFocus();
        return;
    }
    ShareKey = labels ? QStringLiteral("Y") : QStringLiteral("N");
    mw::StoredProc p(&DMF->Request1, QStringLiteral("DX_TRX_HDR_CHECK"));
    p.addParam(QStringLiteral("P_HEADER_ID"), headerId_);
    p.addParam(QStringLiteral("P_END_YN"), QStringLiteral("Y"));
    p.addParam(QStringLiteral("P_LUMP"), edt_lump->value());
    p.addParam(QStringLiteral("P_BOXNUM1"), boxes[0]);
    p.addParam(QStringLiteral("P_BOXNUM2"), boxes[1]);
    p.addParam(QStringLiteral("P_BOXNUM3"), boxes[2]);
    p.addParam(QStringLiteral("P_BOXNUM4"), boxes[3]);
    p.addParam(QStringLiteral("P_EMP_NO"), LoginUserId);
    p.execProc();
    const QString err = p.paramByName(QStringLiteral("ERR_MSG")).toString();
    // Any answer but OK is shown, and the Y set above falls back to N so that the caller prints no
    // labels. The dialog closes all the same.
    if (err != u"OK") {
        ShowMsgBox(err, MsgInformation);
        ShareKey = QStringLiteral("N");
    }
    accept();
}

// QDialog would answer Escape by rejecting, which closes without a write; here Escape records the
// inspection just as Enter does, only without labels.
void TPBP0131F::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Guarded([this] { Finish(true); });
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        Guarded([this] { Finish(false); });
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dx
