/*
 * Asks for the lump count of one slip, plus four box counts when it is a parcel slip, and records
 * the inspection. prg_run takes the slip from ShareKey and runs the dialog modally; InspectSlip
 * has the counts checked, then recorded, and closes the dialog only when both steps succeed.
 * ShareKey carries data both ways, so a caller must set it before prg_run and read the lump count
 * from it after mrOk.
 */
#include "outbound/printrun/slipinspectiondialog.h"

#include "core/caretlist.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/printrun/printrun.h"

#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace dx {

namespace {
QSpinBox* counter(QWidget* parent, const char* name) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // Negative counts can be typed here; whether a count is acceptable is decided later by
    // CheckInspection.
    s->setRange(-999, 9999);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return s;
}
} // namespace

TPBP0074F::TPBP0074F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPBP0074F"));
    setWindowTitle(QStringLiteral("출고검수"));
    auto* main = new QVBoxLayout(this);
    auto* lumpRow = new QHBoxLayout;
    lumpRow->addWidget(new QLabel(QStringLiteral("덩이수"), this));
    edt_lump = counter(this, "edt_lump");
    lumpRow->addWidget(edt_lump);
    main->addLayout(lumpRow);
    pn_takbae = new QFrame(this);
    pn_takbae->setObjectName(QStringLiteral("pn_takbae"));
    auto* boxes = new QHBoxLayout(pn_takbae);
    boxes->setContentsMargins(0, 0, 0, 0);
    const QString captions[] = {QStringLiteral("대"), QStringLiteral("중"), QStringLiteral("소"), QStringLiteral("극소")};
    const char* names[] = {"edt_boxnum1", "edt_boxnum2", "edt_boxnum3", "edt_boxnum4"};
    // Addresses of the members, so that the loop below can assign each one.
    QSpinBox** fields[] = {&edt_boxnum1, &edt_boxnum2, &edt_boxnum3, &edt_boxnum4};
    for (int i = 0; i < 4; ++i) {
        boxes->addWidget(new QLabel(captions[i], pn_takbae));
        *fields[i] = counter(pn_takbae, names[i]);
        boxes->addWidget(*fields[i]);
    }
    main->addWidget(pn_takbae);
    auto* buttons = new QHBoxLayout;
    btn_label = new QPushButton(QStringLiteral("확  인"), this);
    btn_label->setObjectName(QStringLiteral("btn_label"));
    btn_milabel = new QPushButton(QStringLiteral("취  소"), this);
    btn_milabel->setObjectName(QStringLiteral("btn_milabel"));
    for (QPushButton* b : {btn_label, btn_milabel}) {
        // With auto-default off, a focused button leaves Enter to the dialog's keyPressEvent.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);
    connect(btn_label, &QPushButton::clicked, this, Guard([this] { InspectSlip(); }));
    connect(btn_milabel, &QPushButton::clicked, this, &QDialog::reject);
}

int TPBP0074F::prg_run() {
    headerId_ = GetToken(ShareKey, 1);
    // ShareKey "812^5" gives headerId_ "812" and a parcel slip; any other second token hides the
    // boxes.
    parcel_ = GetToken(ShareKey, 2) == u"5";
    pn_takbae->setVisible(parcel_);
    // Showing or hiding the box row changes the height, so the size is settled before centring.
    adjustSize();
    CenterPopup(this, PopupMainForm());
    edt_lump->setFocus();
    edt_lump->selectAll();
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TPBP0074F::InspectSlip() {
    // Takes over text still being typed, since Enter can arrive before a field loses focus.
    for (QSpinBox* s : {edt_lump, edt_boxnum1, edt_boxnum2, edt_boxnum3, edt_boxnum4}) s->interpretText();
    // A slip that is no parcel records zero boxes, whatever the hidden fields hold.
    const int boxes[4] = {parcel_ ? edt_boxnum1->value() : 0, parcel_ ? edt_boxnum2->value() : 0,
                          parcel_ ? edt_boxnum3->value() : 0, parcel_ ? edt_boxnum4->value() : 0};
    const auto refusal = outbound::printrun::CheckInspection(edt_lump->value(), parcel_, boxes);
    if (!refusal.message.isEmpty()) {
        ShowMsgBox(refusal.message, MsgInformation);
        // The order must match refusal.field: 0 is the lumps, 1 to 4 the box sizes.
        QSpinBox* focus[] = {edt_lump, edt_boxnum1, edt_boxnum2, edt_boxnum3, edt_boxnum4};
        focus[refusal.field]->setFocus();
        return;
    }
    const QString err = outbound::printrun::RecordInspection(headerId_, edt_lump->value(), boxes, LoginUserId);
    if (err != u"OK") {
        // The dialog stays open with its counts, so the user can try again or cancel.
        ShowMsgBox(err, MsgInformation);
        return;
    }
    ShareKey = QString::number(edt_lump->value());
    accept();
}

void TPBP0074F::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Guarded([this] { InspectSlip(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dx
