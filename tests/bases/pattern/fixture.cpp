/*
 * Runs the list-screen pattern against a table held in memory, with the services replaced by
 * recorders. A screen or dialog gets its dataset from newDataset, and opening it passes the
 * request to Select, which filters the rows of World. Saves and deletes go the other way: the
 * replaced services post the dataset, set dx::SaveErrYn and change the World table, so the next
 * search sees the result. Tests steer this through the flags in World and through dialogScript,
 * which must be set before the dialog is shown. World has to outlive the installed services,
 * because their lambdas hold references to it.
 */
#include "fixture.h"

#include "core/caretlist.h"
#include "core/session.h"
#include "platform/middleware/dxerror.h"
#include "platform/modelroles.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <stdexcept>

namespace fx {

using dx::mw::SqlRequest;

// Holds no rows of its own but reads those of the dataset. The dataset owns the model, so the back
// pointer stays valid for as long as the model exists.
class MemoryDataset::Model : public QAbstractTableModel {
public:
    explicit Model(MemoryDataset* d) : d(d) {}
    // A valid parent means a cell is being asked for children, and a flat table has none.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : d->recordCount(); }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(d->m_fields.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Both roles give the same unformatted value. Other roles return an invalid variant, which
        // leaves fonts, colours and the like to the view's defaults.
        if (role != Qt::DisplayRole && role != dx::RawValueRole) return {};
        // The lookups are bounds-checked: a row or column out of range yields an invalid variant.
        return d->m_rows.value(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal) return {};
        if (role == Qt::DisplayRole || role == dx::FieldNameRole) return d->m_fields.value(section);
        return {};
    }
    // Changes to the number of rows run in here, between the begin and end signals, so attached
    // views drop their old indexes and read the model again.
    void reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }
    MemoryDataset* d;
};

// The model is the last member to be built, and its constructor only stores the pointer, so
// passing this is fine while the dataset is still under construction.
MemoryDataset::MemoryDataset(QStringList fields, Source source)
    : m_fields(std::move(fields)), m_source(std::move(source)), m_model(std::make_unique<Model>(this)) {}

// Defined here because unique_ptr needs the complete Model type to delete it, and the header only
// declares that type.
MemoryDataset::~MemoryDataset() = default;

// The dataset keeps ownership, so the caller must not delete the model.
QAbstractItemModel* MemoryDataset::model() {
    return m_model.get();
}

void MemoryDataset::open(const SqlRequest& request) {
    // The source runs before the reset begins. When it throws, as a failed search does, the old
    // rows, state and current row stay as they were.
    const QList<Row> rows = m_source(request);
    m_model->reset([&] {
        m_rows.clear();
        for (const Row& r : rows) {
            // Cells follow the order of m_fields. A field the row lacks becomes a null cell, and a
            // row entry that is not in the list is dropped.
            QVariantList cells;
            for (const QString& f : m_fields)
                cells << r.value(f);
            m_rows << cells;
        }
        m_state = State::Browse;
        // The first row becomes current, and -1 means there is none. Readers and writers of values
        // test for that -1.
        m_current = m_rows.isEmpty() ? -1 : 0;
    });
}

void MemoryDataset::close() {
    m_model->reset([&] {
        m_rows.clear();
        m_state = State::Inactive;
        m_current = -1;
    });
}

void MemoryDataset::setCurrentRow(int row) {
    // A row out of range is ignored and the current one stays, so a view without a selection (row
    // -1) cannot clear it.
    if (row >= 0 && row < m_rows.size()) m_current = row;
}

QVariant MemoryDataset::value(const QString& field) const {
    // Names are matched in upper case, so the field list passed to the constructor must be upper
    // case too.
    const int c = int(m_fields.indexOf(field.toUpper()));
    // An unknown field and a missing current row look the same to the caller: an invalid variant.
    if (c < 0 || m_current < 0) return {};
    return m_rows[m_current][c];
}

void MemoryDataset::setValue(const QString& field, const QVariant& value) {
    const int c = int(m_fields.indexOf(field.toUpper()));
    if (c < 0 || m_current < 0) return;
    // The cell changes in place, with no model signal and no change of state.
    m_rows[m_current][c] = value;
}

bool MemoryDataset::locate(const QString& field, const QString& value) {
    const int c = int(m_fields.indexOf(field.toUpper()));
    // An unknown field gives c = -1 and the loop never starts. The first match wins, and without a
    // match the current row stays where it was.
    for (int r = 0; c >= 0 && r < m_rows.size(); ++r)
        if (m_rows[r][c].toString().compare(value, Qt::CaseInsensitive) == 0) {
            m_current = r;
            return true;
        }
    return false;
}

void MemoryDataset::deleteRecord() {
    if (m_current < 0) return;
    m_model->reset([&] {
        m_rows.removeAt(m_current);
        // The index stays, so the row after the deleted one becomes current. Deleting the last of
        // three gives min(2, 1) = 1, and deleting the only row gives min(0, -1) = -1, which means
        // no row.
        m_current = std::min(m_current, int(m_rows.size()) - 1);
    });
}

// Adds a row of nulls at the end and makes it current. It exists only in this dataset until
// insertRecordSql copies it into the World table.
void MemoryDataset::append() {
    m_model->reset([&] {
        QVariantList cells;
        for (int i = 0; i < m_fields.size(); ++i)
            cells << QVariant();
        m_rows << cells;
        m_current = int(m_rows.size()) - 1;
        m_state = State::Insert;
    });
}

void MemoryDataset::edit() {
    // Unlike the setters, which ignore a missing row, this throws.
    if (m_current < 0) throw std::runtime_error("no current row");
    m_state = State::Edit;
}

void MemoryDataset::post() {
    // Posting while browsing or closed does nothing, so the hook does not run a second time for
    // the same record.
    if (m_state != State::Insert && m_state != State::Edit) return;
    // The hook must run before the state changes: DummyDialog::BeforePost gives out a code only
    // while it still sees Insert.
    if (m_beforePost) m_beforePost();
    m_state = State::Browse;
}

// Pairs field names with the values of the current row. Without a current row the names are still
// there, with invalid values.
Row MemoryDataset::currentRecord() const {
    Row r;
    for (const QString& f : m_fields)
        r.insert(f, value(f));
    return r;
}

// ---- the world ---------------------------------------------------------------------------------

const QStringList itemFields = {QStringLiteral("PUB_CODE"), QStringLiteral("ITEM_CODE"),
                                QStringLiteral("ITEM_NAME"), QStringLiteral("CRE_DATE"),
                                QStringLiteral("CRE_EMP"),   QStringLiteral("ITEM_RACK"),
                                QStringLiteral("ITEM_KIND"), QStringLiteral("ITEM_CHECK"),
                                QStringLiteral("ITEM_PRICE"), QStringLiteral("COMMENTS")};

// Filters by the parameters bound to the request and does not read its SQL. A parameter other than
// the three tested here, such as GRP_CODE, has no effect on the result.
QList<Row> Select(const World& world, const SqlRequest& request) {
    QList<Row> out;
    for (const Row& r : world.table) {
        if (request.hasParam(QStringLiteral("PUB_CODE")) &&
            r.value(QStringLiteral("PUB_CODE")) != request.param(QStringLiteral("PUB_CODE")))
            continue;
        if (request.hasParam(QStringLiteral("ITEM_CODE")) &&
            r.value(QStringLiteral("ITEM_CODE")) != request.param(QStringLiteral("ITEM_CODE")))
            continue;
        if (request.hasParam(QStringLiteral("ITEM_NAME"))) {
            QString pattern = request.param(QStringLiteral("ITEM_NAME")).toString();
            // The LIKE pattern becomes a plain substring test: "%배%" turns into "배", and a name
            // has to contain it with the same case.
            pattern.remove(u'%');
            if (!r.value(QStringLiteral("ITEM_NAME")).toString().contains(pattern)) continue;
        }
        out << r;
    }
    return out;
}

// Starts from the services now installed and replaces those the tests watch or steer. The lambdas
// keep a reference to w, so it must live longer than this object.
Services::Services(World& w) {
    dx::pattern::Services s = dx::pattern::PatternServices();
    s.inform = [&w](const QString& t) { w.informed << t; };
    s.showFailure = [&w](const QString& t) { w.failed << t; };
    s.ask = [&w](const QString& t) {
        w.asked << t;
        // The question is logged before the answer is read, so a test can count questions while
        // refusing them.
        return w.answerYes;
    };
    s.showWorking = [&w] { w.working << QStringLiteral("show"); };
    s.hideWorking = [&w] { w.working << QStringLiteral("hide"); };
    s.showFindDialog = [&w](const dx::pattern::FindRequest& r) {
        w.lookups << r;
        return w.lookupAnswer;
    };
    s.gridToExcel = [&w](QTableView*) { ++w.exports; };
    // The two styling services do nothing, as no test looks at their effect.
    s.setEmptyGridLook = [](QTableView*, bool) {};
    s.setDefaultStyle = [](QWidget*) {};
    s.getSqlValue = [&w](const SqlRequest& r) {
        w.values << r;
        return w.valueOf ? w.valueOf(r) : QString();
    };
    // Logs the call, then removes the matching row. The values count by position, PUB_CODE first
    // and ITEM_CODE second, whatever order the names are given in.
    s.deleteRecordSql = [&w](const QString& table, const QString& names, const QStringList& values) {
        w.deletes << table + u'|' + names + u'|' + values.join(u'^');
        if (w.failWrites) {
            // The outcome is reported through this global: "Y" means the write failed. The table
            // is left as it was, but the attempt is already logged.
            dx::SaveErrYn = QStringLiteral("Y");
            return;
        }
        dx::SaveErrYn = QStringLiteral("N");
        w.table.removeIf([&](const Row& r) {
            return r.value(QStringLiteral("PUB_CODE")).toString() == values.value(0) &&
                   r.value(QStringLiteral("ITEM_CODE")).toString() == values.value(1);
        });
    };
    s.insertRecordSql = [&w](dx::pattern::PatternDataset& d, const QString&, const QString&) {
        // Posting comes first because its hook fills in ITEM_CODE. A record copied earlier would
        // enter the table without its key.
        d.post();
        dx::SaveErrYn = (w.failWrites ? QStringLiteral("Y") : QStringLiteral("N"));
        // The cast holds because newDataset below hands out nothing but MemoryDataset objects.
        if (!w.failWrites) w.table << static_cast<MemoryDataset&>(d).currentRecord();
    };
    s.updateRecordSql = [&w](dx::pattern::PatternDataset& d, const QString&, const QString&) {
        // Taken before anything is written, so tests see the tags exactly as the dialog set them
        // for this update.
        w.tagsDuringUpdate = {{QStringLiteral("CRE_DATE"), d.fieldTag(QStringLiteral("CRE_DATE"))},
                              {QStringLiteral("CRE_EMP"), d.fieldTag(QStringLiteral("CRE_EMP"))}};
        d.post();
        dx::SaveErrYn = (w.failWrites ? QStringLiteral("Y") : QStringLiteral("N"));
        // A failed update has already posted the dataset but leaves the World table alone.
        if (w.failWrites) return;
        // Every field whose tag is 0, as the generic update writes them.
        for (Row& r : w.table)
            if (r.value(QStringLiteral("ITEM_CODE")) == d.value(QStringLiteral("ITEM_CODE")))
                for (const QString& f : itemFields)
                    if (d.fieldTag(f) == 0) r[f] = d.value(f);
    };
    s.sendMsgToServer = [&w](const QString&, const QString&, QString* answer) {
        // The caller may pass no place for the answer.
        if (answer) *answer = QStringLiteral("Y");
        return w.serverTakesMessage;
    };
    s.downloadServerFile = [&w](const QString& remote, const QString& local) {
        // Logged before the availability check, so a file the server lacks still counts as one
        // attempt.
        w.downloads << remote;
        if (!w.serverHasFile) return false;
        QFile f(local);
        // Succeeds only if the file opens and all six bytes of "manual" were written.
        return f.open(QIODevice::WriteOnly) && f.write("manual") == 6;
    };
    s.openDocument = [&w](const QString& file) {
        w.opened << file;
        return true;
    };
    s.execSql = [&w](const SqlRequest&) {
        // Carries SQLSTATE 42501, which the exception boundary turns into the wording for a
        // refused right.
        if (w.refuseArchive)
            throw dx::mw::DxError(QStringLiteral("permission denied for table dx_item_save"), QStringLiteral("42501"));
    };
    s.newDataset = [&w] {
        auto d = std::make_unique<MemoryDataset>(itemFields, [&w](const SqlRequest& r) {
            // Tells a screen's search from a dialog's load: BuildSearch ends with ORDER BY and
            // LoadSql has none. Only searches are counted, remembered or made to fail. A failing
            // one throws before it is counted.
            if (r.text().contains(QStringLiteral("ORDER BY"))) {
                if (w.failSearch) throw std::runtime_error("relation does not exist");
                ++w.searches;
                w.lastSearch = r;
            }
            return Select(w, r);
        });
        // The only declared length. The other fields report 0 from fieldSize.
        d->sizes.insert(QStringLiteral("ITEM_RACK"), 20);
        return d;
    };
    m_previous = dx::pattern::SetPatternServices(s);
}

// Puts back what was installed before, so objects of this class must be destroyed in the reverse
// order of their creation.
Services::~Services() {
    dx::pattern::SetPatternServices(m_previous);
}

// ---- the dummy member --------------------------------------------------------------------------

DummyDialog::DummyDialog(QWidget* owner, World& world) : TEditDialog(owner), m_world(world) {
    auto* layout = new QHBoxLayout(body());
    layout->addWidget(new QLabel(QStringLiteral("항목명"), body()));
    edt_item_name = new QLineEdit(body());
    edt_item_name->setObjectName(QStringLiteral("edt_item_name"));
    layout->addWidget(edt_item_name);
    // Ties the editor to its column, so loading fills it and saving reads it back.
    Bind(edt_item_name, QStringLiteral("ITEM_NAME"));
}

SqlRequest DummyDialog::LoadSql(const QString& shareKey) const {
    SqlRequest q(
        QStringLiteral("SELECT * FROM DX_ITEM_MST WHERE PUB_CODE = :PUB_CODE AND ITEM_CODE = :ITEM_CODE"));
    // Tokens count from 1: "A01^I0001" gives A01 and then I0001.
    q.bind(QStringLiteral("PUB_CODE"), dx::GetToken(shareKey, 1));
    q.bind(QStringLiteral("ITEM_CODE"), dx::GetToken(shareKey, 2));
    return q;
}

// Has to be read after posting, as a new record gets its ITEM_CODE only in BeforePost. The value
// must fit LocateField of the screen, which uses it to find the row again.
QString DummyDialog::SavedKey() const {
    return qr_main01().value(QStringLiteral("ITEM_CODE")).toString();
}

void DummyDialog::InsertDefaults() {
    // The publisher comes from the first token of the shared key, so that key must be set before
    // the dialog starts an insert.
    qr_main01().setValue(QStringLiteral("PUB_CODE"), dx::GetToken(dx::ShareKey, 1));
}

QList<dx::pattern::CheckStep> DummyDialog::Checks() const {
    using dx::pattern::CheckStep;
    // The order matters: a blank name is refused before any question is asked. The conditions read
    // the editor when the check runs, not when the list is built, and the last argument is the
    // editor that gets the focus back.
    return {CheckStep::Refuse([this] { return dx::Trim(edt_item_name->text()).isEmpty(); },
                              QStringLiteral(" 항목명을 입력하세요.!!"), edt_item_name),
            CheckStep::Question([this] { return edt_item_name->text().startsWith(u'?'); },
                                QStringLiteral(" 저장 하시겠습니까?"), edt_item_name)};
}

void DummyDialog::BeforePost() {
    // A new record gets the number after the count of rows in the whole table, all publishers
    // included, padded to four digits: three rows give I0004. An edited record keeps its code.
    if (qr_main01().state() == dx::pattern::PatternDataset::State::Insert)
        qr_main01().setValue(QStringLiteral("ITEM_CODE"),
                             QStringLiteral("I%1").arg(m_world.table.size() + 1, 4, 10, QLatin1Char('0')));
}

void DummyDialog::showEvent(QShowEvent* event) {
    TEditDialog::showEvent(event);
    // The zero timer fires once control is back in the event loop, when the dialog is fully shown.
    // Without it a modal dialog would wait for a user who is not there. With no script set, the
    // dialog simply cancels.
    QTimer::singleShot(0, this, [this] {
        if (dialogScript) dialogScript(this);
        if (isVisible()) reject(); // a script that left the dialog open ends it as a cancel
    });
}

DummyScreen::DummyScreen(World& world, bool escapeAndDelete) : m_world(world) {
    // Escape and Delete are bound together, since the tests need only both or neither.
    options.escapeKey = escapeAndDelete;
    options.deleteKey = escapeAndDelete;
    options.doubleClickEdits = true;
    edt_item_name = new QLineEdit(pnl_view);
    edt_item_name->setObjectName(QStringLiteral("edt_item_name"));
    criteriaLayout()->addWidget(edt_item_name);
}

// Adds a condition and its parameter only when the criterion is filled in. That is what makes
// Select skip the others. " 배 " is trimmed and bound as "%배%".
void DummyScreen::BuildSearch(SqlRequest& sql) {
    sql.add(QStringLiteral("SELECT A.* FROM DX_ITEM_MST A JOIN DX_PUB_MST C ON C.PUB_CODE = A.PUB_CODE"));
    sql.add(QStringLiteral(" WHERE C.GRP_CODE = :GRP_CODE"))
        .bind(QStringLiteral("GRP_CODE"), dx::LoginGrpCode);
    if (!v_pub_code().isEmpty())
        sql.add(QStringLiteral("  AND A.PUB_CODE = :PUB_CODE"))
            .bind(QStringLiteral("PUB_CODE"), v_pub_code());
    if (!dx::Trim(edt_item_name->text()).isEmpty())
        sql.add(QStringLiteral("  AND A.ITEM_NAME LIKE :ITEM_NAME"))
            .bind(QStringLiteral("ITEM_NAME"), u'%' + dx::Trim(edt_item_name->text()) + u'%');
    // Also marks the request as a search for the dataset source in Services.
    sql.add(QStringLiteral(" ORDER BY A.ITEM_CODE"));
}

QList<dx::pattern::ListColumn> DummyScreen::Columns() const {
    return {{QStringLiteral("ITEM_NAME"), QStringLiteral("항목명"), QStringLiteral(",0"), {}},
            {QStringLiteral("ITEM_CODE"), QStringLiteral("코드"), {}, QStringLiteral("더블클릭 => 수정")}};
}

dx::pattern::TEditDialog* DummyScreen::CreateDialog() {
    ++m_world.dialogsCreated;
    // The screen is the parent, so the dialog cannot outlive it.
    return new DummyDialog(this, m_world);
}

// Built from the current row at the moment of the delete. The count comes from World::valueOf, and
// a count above zero refuses the delete with the text given here.
QList<dx::pattern::DeleteGuard> DummyScreen::DeleteGuards() const {
    SqlRequest q(QStringLiteral("SELECT COUNT(*) FROM DX_ITEM_USE WHERE ITEM_CODE = :ITEM_CODE"));
    q.bind(QStringLiteral("ITEM_CODE"), qr_main01().value(QStringLiteral("ITEM_CODE")));
    return {{q, QStringLiteral(" 사용중인 항목입니다.  삭제불가")}};
}

} // namespace fx
