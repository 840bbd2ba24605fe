/*
 * Fills in a grid screen that edits one value, OUT_RATE, for one partner at a time. The base
 * screen TGridEditScreen does the loading and saving and asks the overrides here for columns,
 * queries and texts, while the SQL itself is built in rategrids. The partner picker supplies the
 * subject: CurrentSubject settles the typed name into a code, and SearchFor puts that code into
 * the list query. A write does not use the picker again but takes its keys from the row being
 * saved.
 */
#include "masterdata/partnerratesscreen.h"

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

// A partner or book picker of a rate screen: its lookup needs the screen's publisher, and a
// publisher chosen anew makes the picker re-check its name against that publisher.
void wirePicker(TListScreen* screen, LookupField* picker) {
    // Both signals are needed: QLineEdit emits textEdited only for typing, so a publisher set by a
    // pick would otherwise leave the picker's old check standing.
    QObject::connect(screen->edt_pub_name, &LookupField::picked, picker, [picker] { picker->setValidated(false); });
    QObject::connect(screen->edt_pub_name->edit(), &QLineEdit::textEdited, picker,
                     [picker] { picker->setValidated(false); });
}

} // namespace

TPAP0180F::TPAP0180F(QWidget* parent) : TGridEditScreen(parent) {
    setObjectName(QStringLiteral("PAP0180F"));
    setWindowTitle(rt::partnerCaption);
    edt_cust_name = new LookupField(pnl_view);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    edt_book_name = new QLineEdit(pnl_view);
    edt_book_name->setObjectName(QStringLiteral("edt_book_name"));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(rt::partnerLabel, pnl_view));
    c->addWidget(edt_cust_name);
    c->addWidget(new QLabel(rt::bookLabel, pnl_view));
    c->addWidget(edt_book_name);
    c->addStretch();

    // The publisher code is read when the lookup runs, not when the screen is built, so lookup and
    // resolvers follow the publisher chosen at that moment.
    edt_cust_name->setLookup([this](const QString& typed) { return rategrids::PartnerLookup(v_pub_code(), typed); });
    edt_cust_name->setResolvers(
        [this](const QString& code) {
            return Trim(PatternServices().getSqlValue(rategrids::PartnerNameSql(v_pub_code(), code)));
        },
        [this](const QString& name) {
            return PatternServices().getSqlValue(rategrids::PartnerCodeSql(v_pub_code(), name));
        });
    wirePicker(this, edt_cust_name);
}

QList<ListColumn> TPAP0180F::Columns() const {
    return rategrids::RateColumns("BAR_CODE", u"바코드", "BOOK_NAME", u"도서명");
}

// The three keys come from the dataset's current row, so a partner picked after the search cannot
// redirect an edit of rows already listed.
mw::SqlRequest TPAP0180F::RowWrite(const QVariant& value) const {
    const PatternDataset& d = qr_main01();
    return rategrids::UpsertRateSql(d.value(QStringLiteral("PUB_CODE")).toString(),
                                    d.value(QStringLiteral("CUST_CODE")).toString(),
                                    d.value(QStringLiteral("GOOD_CODE")).toString(), value, LoginUserId);
}

mw::SqlRequest TPAP0180F::SearchFor(const QString& pubCode, const QString& subject) const {
    return rategrids::PartnerRatesSql(pubCode, subject, edt_book_name->text());
}

QString TPAP0180F::CurrentSubject() {
    // While the field still has the focus its text may be newer than its last check, so the flag
    // is cleared and the name checked again even if it was marked valid.
    if (edt_cust_name->edit()->hasFocus() || !edt_cust_name->validated()) {
        edt_cust_name->setValidated(false);
        edt_cust_name->recheck();
    }
    // A blank name gives an empty subject whatever code the picker still holds.
    return Trim(edt_cust_name->text()).isEmpty() ? QString() : edt_cust_name->code();
}

QString TPAP0180F::SubjectMissingText() const {
    return rt::choosePartner;
}

QWidget* TPAP0180F::SubjectField() const {
    return edt_cust_name->edit();
}

TGridEditScreen::Bulk TPAP0180F::BulkTexts() const {
    return {rt::bulkRateCaption, rt::bulkRatePrompt, rt::badRate, 100};
}

std::optional<TGridEditScreen::Copy> TPAP0180F::CopyTexts() const {
    return Copy{rt::choosePartner, rt::custCopyCaption, rt::custCopyPrompt, rt::sameCust, &rt::askCustCopy,
                &rategrids::PartnerLookup, &rategrids::CustCopySql};
}

DX_REGISTER_SCREEN(TPAP0180F)

} // namespace dx
