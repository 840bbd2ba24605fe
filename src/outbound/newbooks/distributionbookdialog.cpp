/*
 * Asks for one book, its class and its base rate, and hands them back as a single caret-joined
 * string. The caller puts the publisher in ShareKey and calls prg_run, which keeps it in
 * m_pubCode, refills the classes and runs the dialog modally. A pick in the book field fills price
 * and stock. btn_postClick checks the input and replaces ShareKey just before accepting, so a
 * cancelled dialog leaves the publisher there.
 */
#include "outbound/newbooks/distributionbookdialog.h"

#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/session.h"
#include "core/typednumber.h"
#include "outbound/newbooks/newbooks.h"
#include "platform/middleware/query.h"

#include <QComboBox>
#include <QDate>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace dx {

using namespace pattern;

TPBP0191F::TPBP0191F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPBP0191F"));
    setWindowTitle(newbook::texts::bookCaption);
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edt_book_name = new LookupField(this);
    edt_book_name->setObjectName(QStringLiteral("edt_book_name"));
    // m_pubCode is read when the lookup runs, not here, so it may be set later by prg_run.
    edt_book_name->setLookup(
        [this](const QString& typed) { return newbook::BookLookup(LoginGrpCode, m_pubCode, typed); });
    auto number = [this](const char* name, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    edt_price = number("edt_price", true);
    edt_qty = number("edt_qty", true);
    edt_out_rate = number("edt_out_rate", false);
    edt_out_rate->setText(QStringLiteral("0"));
    auto* v = new QDoubleValidator(-100, 100, 2, edt_out_rate);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale(QLocale::English));
    edt_out_rate->setValidator(v);
    cmb_new_gub = new QComboBox(this);
    cmb_new_gub->setObjectName(QStringLiteral("cmb_new_gub"));
    const QList<QPair<const char16_t*, QWidget*>> rows = {
        {u"도서명", edt_book_name}, {u"정가", edt_price}, {u"재고수량", edt_qty}, {u"기본출고율", edt_out_rate},
        {u"신간구분", cmb_new_gub}};
    for (int i = 0; i < rows.size(); ++i) {
        g->addWidget(new QLabel(QString::fromUtf16(rows[i].first), this), i, 0);
        g->addWidget(rows[i].second, i, 1);
    }
    g->setColumnMinimumWidth(1, 280);
    outer->addLayout(g);
    outer->addWidget(new QLabel(newbook::texts::rateHint, this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btn_post = new QPushButton(QStringLiteral("  저장  "), this);
    btn_post->setObjectName(QStringLiteral("btn_post"));
    btn_canc = new QPushButton(QStringLiteral("취소"), this);
    btn_canc->setObjectName(QStringLiteral("btn_canc"));
    for (QPushButton* b : {btn_post, btn_canc}) {
        // Neither button claims Enter for itself; keyPressEvent maps that key to the save.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(btn_post, &QPushButton::clicked, this, Guard([this] { btn_postClick(); }));
    connect(btn_canc, &QPushButton::clicked, this, &QDialog::reject);
    connect(edt_book_name, &LookupField::picked, this, [this] {
        // Tokens 3 and 4 are PRICE and QTY_A, in the order of BookLookup's returnFields. A price
        // of "12000" is shown as "12,000".
        const QString answer = edt_book_name->lastAnswer();
        const QLocale grouped(QLocale::English);
        edt_price->setText(grouped.toString(newbook::WholeNumber(GetToken(answer, 3)), 'f', 0));
        edt_qty->setText(grouped.toString(newbook::WholeNumber(GetToken(answer, 4)), 'f', 0));
    });
}

QDate TPBP0191F::planDate() const {
    return QDate::currentDate();
}

int TPBP0191F::prg_run() {
    // Copied at once, since btn_postClick later overwrites ShareKey with the result.
    m_pubCode = ShareKey;
    cmb_new_gub->clear();
    // Added before the query, so the combo has an entry to select even without DMF or without any
    // class rows.
    cmb_new_gub->addItem(newbook::texts::noClass, QStringLiteral("0"));
    Guarded([this] {
        if (!DMF) return;
        mw::Query q(&DMF->Request1);
        const mw::SqlRequest r = newbook::ClassesSql(m_pubCode);
        q.setSql(r.lines);
        for (const auto& p : r.params) q.addParam(p.first, p.second);
        q.open();
        for (q.first(); !q.eof(); q.next())
            cmb_new_gub->addItem(q.fieldByName(QStringLiteral("ETC_NAME")).asString(),
                                 q.fieldByName(QStringLiteral("ETC_CODE")).asString());
    });
    cmb_new_gub->setMaxVisibleItems(qMax(1, cmb_new_gub->count()));
    cmb_new_gub->setCurrentIndex(0);
    edt_book_name->edit()->setFocus();
    return exec();
}

void TPBP0191F::btn_postClick() {
    const QString goodCode = edt_book_name->code();
    if (goodCode.isEmpty() || edt_book_name->text().trimmed().isEmpty()) {
        Inform(newbook::texts::chooseBook);
        edt_book_name->edit()->setFocus();
        return;
    }
    const QString date = planDate().toString(QStringLiteral("yyyyMMdd"));
    // Counts the book's rows for today whatever their state, so a book already planned or posted
    // for the day cannot be added again.
    if (PatternServices().getSqlValue(newbook::BookPlannedSql(m_pubCode, date, goodCode)).toInt() > 0) {
        Inform(newbook::texts::bookExists);
        return;
    }
    // An empty field reads as 0 and so leads to the zero-rate question, not to a refusal.
    const double rate = edt_out_rate->text().trimmed().toDouble();
    if (rate < 0) {
        Inform(newbook::texts::negativeRate);
        edt_out_rate->setFocus();
        return;
    }
    if (rate == 0 && !Ask(newbook::texts::askZeroRate)) {
        edt_out_rate->setFocus();
        return;
    }
    newbook::NewBook b;
    b.goodCode = goodCode;
    b.gub = cmb_new_gub->currentData().toString();
    b.outRate = rate;
    // The book's list price and stock as its pick filled them; none counts 0.
    b.price = ParseTypedNumber(edt_price->text()).value_or(0);
    b.stQty = ParseTypedNumber(edt_qty->text()).value_or(0);
    // The caller has to take the key apart with ParseBookKey, which relies on the same order of
    // parts.
    ShareKey = newbook::BookKey(b);
    accept();
}

void TPBP0191F::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter saves from whichever field lets the key through to the dialog, with the same
        // checks as the button.
        Guarded([this] { btn_postClick(); });
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dx
