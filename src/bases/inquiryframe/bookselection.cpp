/*
 * Collects book codes over several picks and hands them to a search as one value. Pick asks for a
 * title part, builds the candidates statement and passes it to the picker in force, then appends
 * what was ticked to m_codes. Show derives the text and the clear button from m_codes and
 * m_firstTitle, so it has to run after each change of them. The picker sits behind one replaceable
 * function, which lets the selection run without the dialog.
 */
#include "bases/inquiryframe/bookselection.h"

#include "bases/inquiryframe/inquirytexts.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/session.h"
#include "dialogs/datamulti.h"
#include "platform/middleware/field.h"
#include "platform/middleware/sqlrequest.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace dx::inquiry {

namespace {

// Runs the dialog on the statement's text and parameters, then walks the rows it leaves in
// DMF->qr_multi and keeps those whose CHK_YN is Y. The answer X, or a missing data module, gives
// nullopt, which tells Pick to leave the selection as it is.
std::optional<QList<PickedBook>> DialogPick(const mw::SqlRequest& candidates) {
    const QString answer = ShowMultiDialog(texts::bookLayout, candidates.text(), texts::bookCaption,
                                           QStringLiteral("CHK"), QStringLiteral("Y"), QStringLiteral("CLAS"),
                                           candidates.params);
    if (answer == u"X" || !DMF) return std::nullopt;
    QList<PickedBook> picked;
    mw::Query& rows = DMF->qr_multi;
    for (rows.first(); !rows.eof(); rows.next())
        if (rows.fieldByName(QStringLiteral("CHK_YN")).asString() == u"Y")
            picked << PickedBook{rows.fieldByName(QStringLiteral("GOOD_CODE")).asString(),
                                 rows.fieldByName(QStringLiteral("BOOK_NAME")).asString()};
    return picked;
}

// A local static is built on first use, so the picker does not depend on the order in which
// globals are initialised. The reference lets SetBookPicker exchange it in place.
BookPicker& Picker() {
    static BookPicker picker = DialogPick;
    return picker;
}

} // namespace

// An empty picker puts DialogPick back, so Pick can call the one in force without testing it.
BookPicker SetBookPicker(BookPicker picker) {
    BookPicker previous = std::move(Picker());
    Picker() = picker ? std::move(picker) : BookPicker(DialogPick);
    return previous;
}

// Only the plain space is removed, as in the statement's REPLACE: "Snow White" becomes SNOWWHITE.
// Change the two together, or typed titles stop matching.
QString NormalisedTitle(const QString& text) {
    QString t = text;
    t.remove(u' ');
    return t.toUpper();
}

mw::SqlRequest BookCandidatesSql(const QString& pubCode, const QString& typed) {
    mw::SqlRequest sql;
    sql.add(QStringLiteral("SELECT 'N' AS CHK_YN, GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM,"))
        .add(QStringLiteral("       QTY_A, QTY_B, COALESCE(RELE_LOC, '999999') AS RELE_LOC, TAX_YN"))
        .add(QStringLiteral("  FROM DX_GOOD_MST_VIEW"))
        .add(QStringLiteral(" WHERE GRP_CODE = :GRP_CODE AND USE_YN = 'Y'"));
    // Without a publisher (a pick that does not require one) every book of the group is offered.
    if (!Trim(pubCode).isEmpty()) sql.add(QStringLiteral("   AND PUB_CODE = :PUB_CODE"));
    sql.add(QStringLiteral("   AND UPPER(REPLACE(BOOK_NAME, ' ', '')) LIKE concat('%', :BOOK_NAME, '%')"))
        .add(QStringLiteral(" ORDER BY BOOK_NAME, GOOD_CODE, PRICE"));
    // The title column is compared with its blanks removed and upper-cased: so is the typed part.
    sql.bind(QStringLiteral("GRP_CODE"), LoginGrpCode);
    // Same test as for the clause above, so the parameter is bound only when the text contains it.
    if (!Trim(pubCode).isEmpty()) sql.bind(QStringLiteral("PUB_CODE"), pubCode);
    // Escaping comes last, so it works on the exact text that is compared.
    sql.bind(QStringLiteral("BOOK_NAME"), LikeEscape(NormalisedTitle(Trim(typed))));
    return sql;
}

BookSelection::BookSelection(QWidget* parent) : QWidget(parent) {
    edt_book_name = new QLineEdit(this);
    edt_book_name->setObjectName(QStringLiteral("edt_book_name"));
    edt_book_name->setReadOnly(true);
    edt_book_name->setText(texts::bookPrompt);
    edt_book_name->installEventFilter(this);
    button = new QToolButton(this);
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    btn_clear = new QToolButton(this);
    btn_clear->setObjectName(QStringLiteral("btn_clear"));
    btn_clear->setText(texts::btnClear);
    btn_clear->setFocusPolicy(Qt::NoFocus);
    btn_clear->setVisible(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edt_book_name);
    layout->addWidget(button);
    layout->addSpacing(4);
    layout->addWidget(btn_clear);
    // The buttons take no focus, so giving focus to this widget has to lead to the edit, where F1
    // is caught.
    setFocusProxy(edt_book_name);
    connect(button, &QToolButton::clicked, this, Guard([this] { Pick(); }));
    connect(btn_clear, &QToolButton::clicked, this, [this] { Clear(); });
}

// Takes F1 from the title edit and reports it as handled, so the edit does not process it too;
// other events go on to the base class.
bool BookSelection::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edt_book_name && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        Guarded([this] { Pick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BookSelection::Pick() {
    const QString pubCode = publisher ? publisher() : QString();
    if (requirePublisher && Trim(pubCode).isEmpty()) {
        pattern::Inform(texts::choosePublisher);
        return;
    }
    const QString typed = InputBoxEx(texts::bookCaption, texts::bookAsk, QString(), QStringLiteral("N"));
    // A blank part would match every candidate title, so it ends the pick just as X does.
    if (Trim(typed).isEmpty() || typed == u"X") return;
    const std::optional<QList<PickedBook>> picked = Picker()(BookCandidatesSql(pubCode, typed));
    if (!picked) return;
    for (const PickedBook& b : *picked) {
        // The title is stored only while no code is held, so it stays that of the first book when
        // later picks add more.
        if (m_codes.isEmpty()) m_firstTitle = u'\'' + b.bookName + u'\'';
        m_codes << b.goodCode;
    }
    Show();
}

void BookSelection::Clear() {
    m_codes.clear();
    m_firstTitle.clear();
    Show();
}

// With three codes the text is the quoted first title, texts::more, the number 2 and texts::items:
// the first book is not counted among the others.
void BookSelection::Show() {
    if (m_codes.isEmpty())
        edt_book_name->setText(texts::bookPrompt);
    else if (m_codes.size() < 2)
        edt_book_name->setText(m_firstTitle);
    else
        edt_book_name->setText(m_firstTitle + texts::more + QString::number(m_codes.size() - 1) + texts::items);
    btn_clear->setVisible(!m_codes.isEmpty());
}

// An invalid QVariant stands for no choice, because an empty array in = ANY would match no row at
// all.
QVariant BookSelection::codesParam() const {
    if (m_codes.isEmpty()) return QVariant();
    return QVariant(m_codes);
}

} // namespace dx::inquiry
