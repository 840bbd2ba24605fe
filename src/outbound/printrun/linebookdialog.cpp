/*
 * Adds a book to an order slip or replaces the book of one of its lines. The caller passes the
 * mode in ShareMode and "header^line" in ShareKey; prg_run loads that line's publisher and
 * customer, which limit the book search and set the discount. Picking a book fills in price, rate
 * and net price, and rate and net price then recalculate each other with the amount following. A
 * save writes the slip's new totals into ShareKey, so the caller must read them after mrOk and not
 * expect its own key there.
 */
#include "outbound/printrun/linebookdialog.h"

#include "bases/docscreen/linevalues.h"
#include "bases/pattern/lookupfield.h"
#include "core/caretlist.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/printrun/printrun.h"
#include "platform/middleware/query.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx {

namespace {

// A spin box starts with a range of 0 to 99.99 and cuts values to it, hence the wide range. It
// also rounds to its decimals: 3 copies at 8550.25 make 25650.75, and a field with 0 decimals
// holds 25651.
QDoubleSpinBox* number(QWidget* parent, const char* name, int decimals, bool readOnly) {
    auto* s = new QDoubleSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setDecimals(decimals);
    s->setRange(-1e12, 1e12);
    s->setGroupSeparatorShown(true);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    s->setReadOnly(readOnly);
    return s;
}

QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    return b;
}

} // namespace

// Price and amount are read-only because they come from the picked book and from the calculation.
// The other number fields can be typed into.
TPBP0075F::TPBP0075F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPBP0075F"));
    setMinimumWidth(400);
    auto* main = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btn_post = toolButton(this, "btn_post", QStringLiteral("  저장  "));
    btn_canc = toolButton(this, "btn_canc", QStringLiteral("취소"));
    bar->addWidget(btn_post);
    bar->addWidget(btn_canc);
    bar->addStretch();
    main->addLayout(bar);
    pn_book = new QWidget(this);
    pn_book->setObjectName(QStringLiteral("pn_book"));
    auto* pb = new QHBoxLayout(pn_book);
    pb->setContentsMargins(0, 0, 0, 0);
    pb->addWidget(new QLabel(QStringLiteral("현재 도서명"), pn_book));
    lbl_book = new QLabel(pn_book);
    lbl_book->setObjectName(QStringLiteral("lbl_book"));
    pb->addWidget(lbl_book, 1);
    main->addWidget(pn_book);
    auto* g = new QGridLayout;
    edt_ean = new pattern::LookupField(this);
    edt_ean->setObjectName(QStringLiteral("edt_ean"));
    edt_qty = number(this, "edt_qty", 2, false);
    edt_price = number(this, "edt_price", 0, true);
    edt_out_rate = number(this, "edt_out_rate", 2, false);
    edt_out_price = number(this, "edt_out_price", 2, false);
    edt_amt = number(this, "edt_amt", 0, true);
    int row = 0;
    for (auto [caption, w] : {std::pair<QString, QWidget*>{QStringLiteral("도서명"), edt_ean},
                              {QStringLiteral("부수"), edt_qty}, {QStringLiteral("정가"), edt_price},
                              {QStringLiteral("출고율"), edt_out_rate}, {QStringLiteral("출고단가"), edt_out_price},
                              {QStringLiteral("금액"), edt_amt}}) {
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(w, row++, 1);
    }
    main->addLayout(g);
    // Drops the lookup field's own click handling so that only the search below answers the
    // button. It has to come before the connect, or it would remove that one as well.
    edt_ean->button()->disconnect();
    connect(edt_ean->button(), &QToolButton::clicked, this, Guard([this] {
                pattern::FindRequest r;
                r.fcId = QStringLiteral("GOOD_MST_VIEW");
                // Names are compared in upper case and without blanks, so the typed text goes
                // through StripUpper below to match. An empty text leaves only the wildcards and
                // lists the publisher's books in use.
                r.sql = QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
                                       " COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN FROM DX_GOOD_MST_VIEW"
                                       " WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND USE_YN = 'Y'"
                                       " AND UPPER(REPLACE(BOOK_NAME, ' ', '')) LIKE concat('%', :BOOK_NAME, '%')"
                                       " ORDER BY BOOK_NAME");
                r.returnFields = QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^QTY_A");
                r.caption = QStringLiteral("도서조회");
                r.mode = QStringLiteral("S");
                // Names and values pair up by position between the carets, and paramCount has to
                // agree with both.
                r.paramNames = QStringLiteral("GRP_CODE^PUB_CODE^BOOK_NAME");
                r.paramValues = LoginGrpCode + u'^' + pubCode_ + u'^' + StripUpper(edt_ean->text().trimmed(), QStringLiteral(" "));
                r.paramCount = 3;
                const QString answer = pattern::PatternServices().showFindDialog(r);
                // A cancelled search leaves the book chosen earlier and its figures in place.
                if (answer.isEmpty() || answer == u"ESC") return;
                bool ok = false;
                // Tokens count from 1 in the order of returnFields, so 3 is PRICE. A price that
                // does not parse becomes 0; others are rounded to whole units.
                const double price = GetToken(answer, 3).toDouble(&ok);
                BookPicked(GetToken(answer, 1), GetToken(answer, 2), ok ? std::round(price) : 0);
            }));
    // The amount follows the quantity while it is typed, but rate and net price recalculate only
    // when editing ends. setValue does not raise editingFinished, so those two handlers cannot set
    // each other off.
    connect(edt_qty, &QDoubleSpinBox::valueChanged, this, [this] { amount(); });
    connect(edt_out_rate, &QDoubleSpinBox::editingFinished, this, Guard([this] { RateLeft(); }));
    connect(edt_out_price, &QDoubleSpinBox::editingFinished, this, Guard([this] { PriceLeft(); }));
    connect(btn_post, &QToolButton::clicked, this, Guard([this] { btn_postClick(); }));
    connect(btn_canc, &QToolButton::clicked, this, &QDialog::reject);
}

// Returns mrOk only after a successful save. The keys are taken out of ShareKey before exec
// because saving overwrites it.
int TPBP0075F::prg_run() {
    mode_ = ShareMode;
    setWindowTitle(mode_ == u"I" ? QStringLiteral("도서 추가") : QStringLiteral("도서 수정"));
    Load(GetToken(ShareKey, 1), GetToken(ShareKey, 2));
    // The present book is shown only when a line is being changed; an added book has none to
    // compare with.
    pn_book->setVisible(mode_ != u"I");
    if (mode_ == u"I") resize(width(), 243);
    CenterPopup(this, PopupMainForm());
    edt_ean->edit()->setFocus();
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

// Runs for both modes: when adding, the line named by the caller still supplies the publisher and
// customer. The joins are inner, so a line whose header or book row is absent counts as not found.
void TPBP0075F::Load(const QString& headerId, const QString& lineNum) {
    headerId_ = headerId;
    lineNum_ = lineNum;
    mw::Query q(&DMF->Request1);
    q.setSql(QStringLiteral("SELECT A.PUB_CODE, A.GOOD_CODE, B.BOOK_NAME, H.CUST_CODE, H.SEL_TYPE FROM DX_TRX_DTL A"
                            " JOIN DX_TRX_HDR H ON H.HEADER_ID = A.HEADER_ID"
                            " JOIN DX_GOOD_MST B ON B.PUB_CODE = A.PUB_CODE AND B.GOOD_CODE = A.GOOD_CODE"
                            " WHERE A.HEADER_ID = :H AND A.LINE_NUM = :L"));
    q.addParam(QStringLiteral("H"), headerId);
    q.addParam(QStringLiteral("L"), lineNum);
    q.open();
    if (q.isEmpty()) {
        // No line: a publisher no book belongs to, which blocks the save.
        pubCode_ = QStringLiteral("XXXXXX");
        return;
    }
    pubCode_ = q.field(0).asString();
    presentBook_ = q.field(1).asString();
    lbl_book->setText(q.field(2).asString());
    custCode_ = q.field(3).asString();
    selType_ = q.field(4).asString();
}

// Takes over a picked book and starts again from one copy at the customer's rate, discarding
// quantity, rate and net price entered before. goodCode_ set here is what lets RateLeft and
// PriceLeft work.
void TPBP0075F::BookPicked(const QString& goodCode, const QString& bookName, double price) {
    goodCode_ = goodCode;
    edt_ean->setCodeAndText(goodCode, bookName);
    edt_ean->setValidated(true);
    edt_price->setValue(price);
    edt_qty->setValue(1);
    // Without DMF the rate is 0 and the net price is worked out from that.
    const double rate = DMF ? DMF->GetOutRate(pubCode_, custCode_, goodCode) : 0;
    edt_out_rate->setValue(rate);
    edt_out_price->setValue(docbase::NetPrice(price, rate));
    // Setting the quantity may already have run amount with the old net price, or not at all if it
    // was 1 before, so it is run once more after the net price is in.
    amount();
}

// Works out the net price from the list price and the rate. Before a book is picked there is no
// list price to work from, so nothing happens.
void TPBP0075F::RateLeft() {
    if (goodCode_.isEmpty()) return;
    edt_out_price->setValue(docbase::NetPrice(edt_price->value(), edt_out_rate->value()));
    amount();
}

// The reverse of RateLeft: the typed net price stands and the rate is derived from it and the list
// price.
void TPBP0075F::PriceLeft() {
    if (goodCode_.isEmpty()) return;
    edt_out_rate->setValue(outbound::printrun::RateOf(edt_out_price->value(), edt_price->value()));
    amount();
}

void TPBP0075F::amount() {
    edt_amt->setValue(edt_qty->value() * edt_out_price->value());
}

// Checks, asks, saves and closes, in that order. A refusal, a no or a failed save leaves the
// dialog open with its entries and ShareKey untouched.
void TPBP0075F::btn_postClick() {
    // Takes over text still being typed, so that the check and the save see the numbers on screen.
    for (QDoubleSpinBox* s : {edt_qty, edt_out_rate, edt_out_price}) s->interpretText();
    const QString refusal =
        outbound::printrun::CheckBookChoice({pubCode_, selType_, presentBook_, goodCode_, edt_qty->value(), mode_ == u"U"});
    if (!refusal.isEmpty()) {
        ShowMsgBox(refusal, MsgInformation);
        edt_ean->edit()->setFocus();
        return;
    }
    const QString question = mode_ == u"U" ? QStringLiteral(" 도서출고상품을 변경하시겠습니까? ?") : QStringLiteral(" 도서를 추가하시겠습니까?");
    if (!AskYesOnPlatformBox(question)) return;
    const auto r = outbound::printrun::SaveBook(headerId_, lineNum_, mode_, goodCode_, edt_qty->value(), edt_out_rate->value(),
                                                edt_out_price->value(), edt_price->value(), LoginUserId, LoginGrpCode);
    if (!r.ok()) {
        ShowMsgBox(r.errMsg, MsgInformation);
        return;
    }
    // Quantity, amount and VAT without decimals, for example "12^150000^0". The 'f' format
    // matters: the default would write 150000000 as 1.5e+08.
    ShareKey = QString::number(r.totQty, 'f', 0) + u'^' + QString::number(r.totAmt, 'f', 0) + u'^' +
               QString::number(r.totVat, 'f', 0);
    accept();
}

// Enter that the focused widget leaves unhandled acts as the save button, and the question there
// still comes before anything is written.
void TPBP0075F::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Guarded([this] { btn_postClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dx
