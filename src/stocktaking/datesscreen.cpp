/*
 * Lists publishers with their stocktaking date and status and lets both be edited directly in the
 * grid. An edited cell goes through WriteCell, which normalises the value and fills in the other
 * half of the pair from the row, then to writeRow, which stores date and status together and only
 * afterwards updates the row on screen. The row's DATA_GUB value decides between insert and
 * update. The status codes are read once at construction and become the drop-down list when the
 * form is shown.
 */
#include "stocktaking/datesscreen.h"

#include "bases/pattern/patterndataset.h"
#include "bases/pattern/patternservices.h"
#include "core/dmf.h"
#include "core/gridstyles.h"
#include "core/guard.h"
#include "core/registry.h"
#include "core/session.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/query.h"
#include "platform/modelroles.h"
#include "stocktaking/stocktakingtexts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

namespace t = stocktaking::texts;
using pattern::ListColumn;

TPEP0010F::TPEP0010F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PEP0010F"));
    setWindowTitle(t::datesScreen);
    options.publisherCriterion = false;
    options.escapeKey = true;
    pn_pub_name->hide();
    for (QToolButton* b : {btn_ins, btn_edit, btn_del, btn_post, btn_cancel, btn_print, btn_all})
        b->hide();
    edt_cust_name = new QLineEdit(pnl_view);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    edt_cust_name->setAttribute(Qt::WA_InputMethodEnabled, true);
    edt_cust_name->setMinimumWidth(160);
    QBoxLayout* c = criteriaLayout();
    c->insertWidget(0, new QLabel(QStringLiteral("출판사명"), pnl_view));
    c->insertWidget(1, edt_cust_name);
    c->addStretch();
    // Read before FormShowMember copies the codes into the status column; the query's sort order
    // is also the order of the drop-down.
    Guarded([this] {
        mw::Query q(&DMF->Request1);
        q.setSql(QStringLiteral("SELECT LOOKUP_CODE, LOOKUP_NAME FROM DX_LOOKUPS WHERE TYPE_CODE = 'STATUS'"
                                " ORDER BY SORT1, LOOKUP_CODE"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            m_statuses.push_back({q.fieldByName(QStringLiteral("LOOKUP_CODE")).asString(),
                                  q.fieldByName(QStringLiteral("LOOKUP_NAME")).asString()});
    });
    SetCellWriter([this](int row, const QString& field, const QVariant& value) {
        return WriteCell(row, field, value);
    });
}

QWidget* TPEP0010F::FirstCriterion() const {
    return edt_cust_name;
}

void TPEP0010F::BuildSearch(mw::SqlRequest& sql) {
    sql = stocktaking::DatesSql(LoginGrpCode, edt_cust_name->text());
}

// Only the date and the status are editable, and WriteCell handles just these two. Another
// editable column would need its own branch there, or its edits would be rejected.
QList<ListColumn> TPEP0010F::Columns() const {
    ListColumn code;
    code.fieldName = QStringLiteral("PUB_CODE");
    code.caption = QStringLiteral("코드");
    code.width = 70;
    code.alignment = Qt::AlignCenter;
    code.footerCount = QStringLiteral(",0");
    ListColumn name;
    name.fieldName = QStringLiteral("PUB_NAME");
    name.caption = QStringLiteral("출판사명");
    name.width = 220;
    ListColumn date;
    date.fieldName = QStringLiteral("TRX_DATE");
    date.caption = QStringLiteral("재고조사일");
    date.width = 110;
    date.alignment = Qt::AlignCenter;
    // The mask puts dashes into the text, which WriteCell removes again before the date is checked
    // and stored.
    date.editMask = QStringLiteral("9999-99-99");
    date.editing = true;
    ListColumn status;
    status.fieldName = QStringLiteral("STATUS");
    status.caption = QStringLiteral("구분");
    status.width = 100;
    status.alignment = Qt::AlignCenter;
    status.editing = true;
    return {code, name, date, status};
}

void TPEP0010F::FormShowMember() {
    grid::GridView* view = gridView();
    view->setEditingAllowed(true);
    // The status column: a drop-down of the STATUS codes showing their names, a chosen one posted
    // at once; an open date ("Y") in the closed-period style, red on white. The grid draws it as its
    // other cells.
    const int index = view->columnIndex(QStringLiteral("STATUS"));
    if (index < 0) return;
    // This is a copy of the column, so the changes below take effect only through setColumn at the
    // end.
    grid::GridColumn status = view->column(index);
    status.editor = grid::EditorKind::List;
    status.listItems.clear();
    for (const stocktaking::Choice& c : m_statuses)
        status.listItems.append({c.value, c.text});
    const grid::CellStyle open = gridStyles().cx_close;
    // Receives the stored code, not the name displayed for it. Returning nullopt leaves the cell
    // in its normal look. The style is captured by value, so the function does not depend on this
    // method's local variable.
    status.valueStyle = [open](const QVariant& v) -> std::optional<grid::CellStyle> {
        if (v.toString() != QLatin1String("Y")) return std::nullopt;
        return open;
    };
    view->setColumn(index, status);
}

// Stores first and changes the row afterwards, so a failed save leaves the row as it was and
// returns false. Date and status are passed together even if just one was edited.
bool TPEP0010F::writeRow(int row, const QString& date, const QString& status) {
    pattern::PatternDataset& d = qr_main01();
    // The value and edit calls below act on the current row, so it has to be selected first.
    d.setCurrentRow(row);
    const bool insert = d.value(QStringLiteral("DATA_GUB")).toString() == QLatin1String("I");
    try {
        stocktaking::SaveVersion(d.value(QStringLiteral("PUB_CODE")).toString(), date, status, insert);
    } catch (const std::exception& e) {
        pattern::Inform(t::writeError.arg(pattern::FailureText(e)));
        return false;
    }
    d.edit();
    d.setValue(QStringLiteral("TRX_DATE"), date);
    d.setValue(QStringLiteral("STATUS"), status);
    // From now on the record exists. For example, a row marked "I" is saved with insert = true and
    // becomes "U"; its next edit is then saved with insert = false instead of being inserted a
    // second time.
    d.setValue(QStringLiteral("DATA_GUB"), QStringLiteral("U"));
    d.post();
    return true;
}

bool TPEP0010F::WriteCell(int row, const QString& field, const QVariant& value) {
    pattern::PatternDataset& d = qr_main01();
    if (row < 0 || row >= d.recordCount()) return false;
    d.setCurrentRow(row);
    // Becomes true only when writeRow has succeeded. A refused date, a failed save or a field
    // without a branch below therefore reports false.
    bool done = false;
    Guarded([&] {
        if (field.compare(QStringLiteral("STATUS"), Qt::CaseInsensitive) == 0) {
            QString date = d.value(QStringLiteral("TRX_DATE")).toString();
            // A date still empty is the server's today.
            if (date.isEmpty()) date = DMF->GetServerDate().toString(QStringLiteral("yyyyMMdd"));
            done = writeRow(row, date, value.toString());
        } else if (field.compare(QStringLiteral("TRX_DATE"), Qt::CaseInsensitive) == 0) {
            // The editor's value may be null, text or a number. Null becomes an empty string,
            // "2024-03-05" loses its dashes and becomes "20240305", and the number 20240305
            // becomes the same digits. DateRefusal then judges the result, including the empty
            // one.
            const QString typed = value.isNull() ? QString()
                                  : value.typeId() == QMetaType::QString
                                      ? value.toString().remove(u'-').trimmed()
                                      : QString::number(value.toLongLong());
            const QString refusal = stocktaking::DateRefusal(typed);
            // An empty refusal text means the date is acceptable. The return below leaves only the
            // lambda, so WriteCell still ends with done = false.
            if (!refusal.isEmpty()) {
                pattern::Inform(refusal);
                return; // the previous value stays
            }
            done = writeRow(row, typed, d.value(QStringLiteral("STATUS")).toString());
        }
    });
    return done;
}

DX_REGISTER_SCREEN(TPEP0010F)

} // namespace dx
