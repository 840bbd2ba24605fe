/*
 * Lets a user compare and correct the count entries two teams made for one book, and copy an entry
 * from one team to the other. act_qury10 takes the key from ShareKey and loads one query per team;
 * each query feeds a grid through a DatasetModel and a CellWriterModel. An edited cell goes from
 * the grid to the model's writer and on to writeCell, which writes the database before the row.
 * The copy buttons write the focused entry under the other team's ID and then reload both grids,
 * so ShareKey must keep its parts while the dialog is open.
 */
#include "stocktaking/counteditdialog.h"

#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/session.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/field.h"
#include "platform/middleware/query.h"
#include "stocktaking/cellwritermodel.h"
#include "stocktaking/stocktakingtexts.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

namespace dx {

namespace t = stocktaking::texts;
using stocktaking::Grade;

namespace {

// An editing column is also the only kind that takes the focus. Sorting stays off because copy()
// hands the view's focused row straight to the dataset, which needs both in the same order.
grid::GridColumn col(const QString& field, const QString& caption, int width,
                     Qt::Alignment align = Qt::AlignLeft, const QString& format = {}, bool editing = false) {
    grid::GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.alignment = align | Qt::AlignVCenter;
    c.headerAlignment = Qt::AlignCenter;
    c.displayFormat = format;
    c.editing = editing;
    c.focusing = editing;
    c.sorting = false;
    return c;
}

// Closes the query and drops its old parameters first, because the same query object is opened
// again on every reload and would otherwise mix earlier bindings with the new ones.
void openOn(mw::Query& q, const mw::SqlRequest& r) {
    q.close();
    q.clearParams();
    q.setSql(r.lines);
    for (const auto& [name, value] : r.params)
        q.addParam(name, value);
    q.open();
}

} // namespace

TCountEditDialog::TCountEditDialog(Grade grade, QWidget* owner)
    : QDialog(owner), m_grade(grade), m_upper(std::make_unique<mw::Query>(&DMF->Request1)),
      m_lower(std::make_unique<mw::Query>(&DMF->Request1)) {
    setObjectName(grade == Grade::Good ? QStringLiteral("TPEP0021F") : QStringLiteral("TPEP0041F"));
    setWindowTitle(t::editDialog);
    resize(760, 600);
    auto* main = new QVBoxLayout(this);
    // Builds one team's half and hands its button and model back through the pointer arguments, so
    // both halves differ only in names, captions and query.
    auto half = [&](const QString& caption, QPushButton** button, const QString& buttonText,
                    const char* buttonName, const char* gridName, mw::Query* rows,
                    stocktaking::CellWriterModel** model) {
        auto* box = new QGroupBox(caption, this);
        // The box needs its layout before buildGrid runs, since that adds the grid through
        // panel->layout().
        auto* l = new QVBoxLayout(box);
        *button = new QPushButton(buttonText, box);
        (*button)->setObjectName(QString::fromLatin1(buttonName));
        (*button)->setAutoDefault(false);
        (*button)->setFocusPolicy(Qt::NoFocus);
        auto* top = new QHBoxLayout;
        top->addStretch();
        top->addWidget(*button);
        l->addLayout(top);
        grid::GridView* v = buildGrid(box, gridName, rows, model);
        main->addWidget(box, 1);
        return v;
    };
    gr_main01dbtableview1 = half(QStringLiteral("A  조"), &btn_copy, t::copyA, "btn_copy", "gr_main01",
                                 m_upper.get(), &m_upperModel);
    gr_main02dbtableview1 = half(QStringLiteral("B  조"), &Button1, t::copyB, "Button1", "gr_main02",
                                 m_lower.get(), &m_lowerModel);
    // The writers can be set only now that half() has filled the model pointers. Each is tied to
    // its own query, so an edit in one grid cannot reach the other team's rows.
    m_upperModel->setWriter(
        [this](int row, const QString& f, const QVariant& v) { return writeCell(*m_upper, row, f, v); });
    m_lowerModel->setWriter(
        [this](int row, const QString& f, const QVariant& v) { return writeCell(*m_lower, row, f, v); });
    connect(btn_copy, &QPushButton::clicked, this, Guard([this] { btn_copyClick(); }));
    connect(Button1, &QPushButton::clicked, this, Guard([this] { Button1Click(); }));
}

// Defined here, where mw::Query is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TCountEditDialog::~TCountEditDialog() = default;

grid::GridView* TCountEditDialog::buildGrid(QWidget* panel, const char* name, mw::Query* rows,
                                            stocktaking::CellWriterModel** model) {
    auto* frame = new grid::Grid(panel);
    frame->setObjectName(QString::fromLatin1(name));
    grid::GridView* v = frame->view();
    v->setObjectName(QString::fromLatin1(name) + QStringLiteral("dbtableview1"));
    // The chain is query, DatasetModel, CellWriterModel, view. The middle model reads the rows;
    // the outer one diverts edits to the writer.
    auto* source = new mw::DatasetModel(rows, this);
    *model = new stocktaking::CellWriterModel(this);
    (*model)->setSourceModel(source);
    v->setModel(*model);
    v->setFooterVisible(true);
    v->setEditingAllowed(true);
    v->setSortingEnabled(false);
    // The quantity column's name depends on the grade, so the grid, writeCell and copy all ask
    // QtyColumn for it.
    const QString qty = stocktaking::QtyColumn(m_grade);
    QList<grid::GridColumn> cols = {
        col(QStringLiteral("TRX_NUM"), QStringLiteral("순번"), 60, Qt::AlignHCenter),
        col(QStringLiteral("BOOK_NAME"), QStringLiteral("도서명"), 250),
        col(QStringLiteral("PUB_NAME"), QStringLiteral("출판사"), 120),
        col(QStringLiteral("PRICE"), QStringLiteral("정가"), 80, Qt::AlignRight, QStringLiteral(",0.;-,0.")),
        col(QStringLiteral("LOC_CODE"), QStringLiteral("위치번호"), 90, Qt::AlignHCenter, {}, true),
        col(qty, QStringLiteral("부수"), 70, Qt::AlignRight, QStringLiteral(",0.;-,0."), true)};
    cols[3].footer = {{grid::SummaryKind::Count, QStringLiteral(",0"), {}}};
    cols[5].footer = {{grid::SummaryKind::Sum, QStringLiteral(",0"), {}}};
    cols[5].editor = grid::EditorKind::Number;
    v->setColumns(cols);
    panel->layout()->addWidget(frame);
    return v;
}

int TCountEditDialog::prg_run() {
    Guarded([this] { act_qury10(); });
    return exec();
}

// Also serves as the reload after a copy, and parses ShareKey afresh each time.
void TCountEditDialog::act_qury10() {
    x_date = GetToken(ShareKey, 1);
    x_user1 = GetToken(ShareKey, 2);
    x_user2 = GetToken(ShareKey, 3);
    x_pub_code = GetToken(ShareKey, 4);
    x_good_code = GetToken(ShareKey, 5);
    openOn(*m_upper, stocktaking::TeamEntriesSql(m_grade, x_date, x_pub_code, x_user1, x_good_code));
    // Set only after the team's query has opened, so the ID used as a copy target belongs to rows
    // that were loaded.
    v_User1 = x_user1;
    gr_main01dbtableview1->setNewItemRowVisible(m_upper->isEmpty());
    openOn(*m_lower, stocktaking::TeamEntriesSql(m_grade, x_date, x_pub_code, x_user2, x_good_code));
    v_User2 = x_user2;
    gr_main02dbtableview1->setNewItemRowVisible(m_lower->isEmpty());
}

// Returns true only when both the database and the row were written; the model passes the result
// on as that of setData.
bool TCountEditDialog::writeCell(mw::Query& rows, int row, const QString& field, const QVariant& value) {
    if (row < 0 || row >= rows.recordCount()) return false;
    rows.moveTo(row);
    // A row without a date is no stored entry, and the date is one of the values CorrectEntry is
    // given.
    if (rows.fieldByName(QStringLiteral("TRX_DATE")).asString().isEmpty()) return false;
    const bool loc = field.compare(QStringLiteral("LOC_CODE"), Qt::CaseInsensitive) == 0;
    const QString locCode =
        loc ? value.toString().toUpper() : rows.fieldByName(QStringLiteral("LOC_CODE")).asString();
    // CorrectEntry takes location and quantity together, so the one not edited comes from the row.
    // Typing "a12" as location sends "A12" with the row's present quantity.
    const QVariant qty = loc ? rows.fieldByName(stocktaking::QtyColumn(m_grade)).value() : value;
    bool ok = false;
    Guarded([&] {
        try {
            // Comes before rows.edit(): if it throws, the user gets the message, ok stays false
            // and the row keeps its old values.
            stocktaking::CorrectEntry(m_grade, rows.fieldByName(QStringLiteral("TRX_DATE")).asString(),
                                      rows.fieldByName(QStringLiteral("USER_NAME")).asString(),
                                      rows.fieldByName(QStringLiteral("TRX_NUM")).asString(), locCode, qty);
        } catch (const std::exception& e) {
            pattern::Inform(t::writeError.arg(pattern::FailureText(e)));
            return;
        }
        rows.edit();
        rows.fieldByName(QStringLiteral("LOC_CODE")).setValue(locCode);
        // A cleared quantity shows as 0 in the row, while CorrectEntry received the null itself.
        rows.fieldByName(stocktaking::QtyColumn(m_grade)).setValue(qty.isNull() ? QVariant(0.0) : qty);
        rows.post();
        ok = true;
    });
    return ok;
}

// Copies the view's focused entry to the target ID. Without a focused row or a dated entry it
// returns silently; a blank target gives a message.
void TCountEditDialog::copy(mw::Query& rows, grid::GridView* view, const QString& target) {
    const int row = view->focusedRow();
    if (rows.isEmpty() || row < 0) return;
    rows.moveTo(row);
    if (rows.fieldByName(QStringLiteral("TRX_DATE")).asString().isEmpty()) return;
    if (target.trimmed().isEmpty()) {
        pattern::Inform(t::noTargetId);
        return;
    }
    stocktaking::CopySource s;
    s.date = rows.fieldByName(QStringLiteral("TRX_DATE")).asString();
    s.pubCode = rows.fieldByName(QStringLiteral("PUB_CODE")).asString();
    s.goodCode = rows.fieldByName(QStringLiteral("GOOD_CODE")).asString();
    s.locCode = rows.fieldByName(QStringLiteral("LOC_CODE")).asString();
    s.description = rows.fieldByName(QStringLiteral("DESCRIPTION")).asString();
    s.qty = rows.fieldByName(stocktaking::QtyColumn(m_grade)).asFloat();
    s.price = rows.fieldByName(QStringLiteral("PRICE")).asFloat();
    s.crsValue = rows.fieldByName(QStringLiteral("CRS_VALUE")).asFloat();
    stocktaking::CopySilsaStock(m_grade, s, target.trimmed());
    // Both grids are read again, because the new entry belongs to the other one.
    act_qury10();
}

void TCountEditDialog::btn_copyClick() {
    copy(*m_upper, gr_main01dbtableview1, v_User2);
}

void TCountEditDialog::Button1Click() {
    copy(*m_lower, gr_main02dbtableview1, v_User1);
}

} // namespace dx
