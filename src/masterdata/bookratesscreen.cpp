/*
 * Edits the rates of one book for the partners of a publisher, on top of the shared grid-edit
 * screen. CurrentSubject yields the book, SearchFor the statement for its rows and RowWrite the
 * statement that stores one rate. A book counts only for the publisher it was checked against, so
 * a change of publisher withdraws its validation and the next CurrentSubject checks it again.
 */
#include "masterdata/bookratesscreen.h"

#include "core/caretlist.h"
#include "core/registry.h"
#include "core/session.h"
#include "masterdata/rategrids.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace dx {

using namespace pattern;
namespace rt = rategrids::texts;

namespace {

// Adds the login's group code at the time of the call. As a plain function it serves both the book
// field and CopyTexts, which hands out its address.
FindRequest bookLookup(const QString& pubCode, const QString& typed) {
    return rategrids::BookLookup(LoginGrpCode, pubCode, typed);
}

} // namespace

TPAP0190F::TPAP0190F(QWidget* parent) : TGridEditScreen(parent) {
    setObjectName(QStringLiteral("PAP0190F"));
    setWindowTitle(rt::bookCaption);
    edt_book_name = new LookupField(pnl_view);
    edt_book_name->setObjectName(QStringLiteral("edt_book_name"));
    edt_cust_name = new QLineEdit(pnl_view);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(rt::bookLabel, pnl_view));
    c->addWidget(edt_book_name);
    c->addWidget(new QLabel(rt::partnerLabel, pnl_view));
    c->addWidget(edt_cust_name);
    c->addStretch();

    edt_book_name->setLookup([this](const QString& typed) { return bookLookup(v_pub_code(), typed); });
    edt_book_name->setResolvers(
        [this](const QString& code) {
            return Trim(PatternServices().getSqlValue(rategrids::BookNameSql(v_pub_code(), code)));
        },
        [this](const QString& name) {
            return PatternServices().getSqlValue(rategrids::BookCodeSql(v_pub_code(), name));
        });
    LookupField* picker = edt_book_name;
    // Picking and typing a publisher are both covered, since names and codes of books are looked
    // up within one publisher.
    connect(edt_pub_name, &LookupField::picked, picker, [picker] { picker->setValidated(false); });
    connect(edt_pub_name->edit(), &QLineEdit::textEdited, picker, [picker] { picker->setValidated(false); });
}

QList<ListColumn> TPAP0190F::Columns() const {
    return rategrids::RateColumns("CUST_CODE", u"코드", "CUST_NAME", u"거래처명");
}

mw::SqlRequest TPAP0190F::RowWrite(const QVariant& value) const {
    // The keys come from the dataset's current row, which must be the row being saved; criteria
    // changed since the search have no effect.
    const PatternDataset& d = qr_main01();
    return rategrids::UpsertRateSql(d.value(QStringLiteral("PUB_CODE")).toString(),
                                    d.value(QStringLiteral("CUST_CODE")).toString(),
                                    d.value(QStringLiteral("GOOD_CODE")).toString(), value, LoginUserId);
}

mw::SqlRequest TPAP0190F::SearchFor(const QString& pubCode, const QString& subject) const {
    return rategrids::BookRatesSql(pubCode, subject, edt_cust_name->text());
}

QString TPAP0190F::CurrentSubject() {
    // While the cursor is in the field its text may not have been checked yet, so the check is
    // forced. An emptied field gives an empty subject rather than a code left from before.
    if (edt_book_name->edit()->hasFocus() || !edt_book_name->validated()) {
        edt_book_name->setValidated(false);
        edt_book_name->recheck();
    }
    return Trim(edt_book_name->text()).isEmpty() ? QString() : edt_book_name->code();
}

QString TPAP0190F::SubjectMissingText() const {
    return rt::chooseBookSearch;
}

QWidget* TPAP0190F::SubjectField() const {
    return edt_book_name->edit();
}

TGridEditScreen::Bulk TPAP0190F::BulkTexts() const {
    return {rt::bulkRateCaption, rt::bulkRatePrompt, rt::badRate, 100};
}

std::optional<TGridEditScreen::Copy> TPAP0190F::CopyTexts() const {
    return Copy{rt::chooseBook, rt::goodCopyCaption, rt::goodCopyPrompt, rt::sameGood, &rt::askGoodCopy,
                &bookLookup, &rategrids::GoodCopySql};
}

DX_REGISTER_SCREEN(TPAP0190F)

} // namespace dx
