#include "bases/pattern/wiring.h"

#include "core/common.h"
#include "core/dmf.h"
#include "core/keyvalues.h"
#include "core/excelexport.h"
#include "core/popups.h"
#include "core/session.h"
#include "dialogs/datafind.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/query.h"

#include <stdexcept>

namespace dx::pattern {

namespace {

TDMF& dataModule() {
    if (!DMF) throw std::runtime_error("no data module");
    return *DMF;
}

void load(mw::Query& q, const mw::SqlRequest& request) {
    // The query may be a shared one still holding an earlier request. Its rows, text and
    // parameters go first, or old parameters would mix with the new ones.
    q.close();
    q.clearSql();
    q.clearParams();
    q.setSql(request.lines);
    for (const auto& [name, value] : request.params)
        q.addParam(name, value);
}

// qr_main01 of a screen or dialog: a query of the data module's session, with its grid model.
class QueryDataset : public PatternDataset {
public:
    QueryDataset() : m_query(&dataModule().Request1), m_model(&m_query) {}

    mw::Query& query() { return m_query; }

    QAbstractItemModel* model() override { return &m_model; }
    void open(const mw::SqlRequest& request) override {
        load(m_query, request);
        m_query.open();
        if (!m_query.isEmpty()) m_query.first();
    }
    void close() override { m_query.close(); }
    State state() const override {
        switch (m_query.state()) {
        case mw::DatasetState::Inactive:
            return State::Inactive;
        case mw::DatasetState::Browse:
            return State::Browse;
        case mw::DatasetState::Edit:
            return State::Edit;
        case mw::DatasetState::Insert:
            return State::Insert;
        }
        return State::Inactive;
    }
    int recordCount() const override { return m_query.recordCount(); }
    int currentRow() const override { return m_query.isEmpty() ? -1 : m_query.currentRow(); }
    void setCurrentRow(int row) override {
        // A row outside the range is ignored and the current row stays: with 3 rows, 2 moves and 3
        // does not.
        if (row >= 0 && row < m_query.recordCount()) m_query.moveTo(row);
    }
    QVariant value(const QString& field) const override {
        auto& q = const_cast<mw::Query&>(m_query);
        // A closed or empty query has no current row, so the answer is null, as it is for an
        // unknown field.
        if (!q.isOpen() || q.isEmpty()) return {};
        const mw::Field* f = q.findField(field);
        return f ? f->value() : QVariant();
    }
    void setValue(const QString& field, const QVariant& value) override {
        if (mw::Field* f = m_query.findField(field)) f->setValue(value);
    }
    int fieldSize(const QString& field) const override {
        const mw::Field* f = const_cast<mw::Query&>(m_query).findField(field);
        return f ? f->size() : 0;
    }
    int fieldTag(const QString& field) const override {
        const mw::Field* f = const_cast<mw::Query&>(m_query).findField(field);
        return f ? f->tag() : 0;
    }
    void setFieldTag(const QString& field, int tag) override {
        if (mw::Field* f = m_query.findField(field)) f->setTag(tag);
    }
    bool locate(const QString& field, const QString& value) override {
        if (!m_query.findField(field)) return false;
        return m_query.locate({field}, {value}, mw::LocateOption::CaseInsensitive);
    }
    void deleteRecord() override { m_query.deleteRecord(); }
    void append() override { m_query.append(); }
    void edit() override { m_query.edit(); }
    void post() override { m_query.post(); }
    void setBeforePost(std::function<void()> hook) override {
        // The adapter drops the dataset argument the query passes. An empty hook is tested at each
        // post and does nothing.
        m_query.setBeforePost([hook = std::move(hook)](mw::Dataset&) {
            if (hook) hook();
        });
    }

private:
    // Declared before the model, which takes its address: members are built in this order and
    // destroyed in reverse, so the query outlives the model.
    mw::Query m_query;
    mw::DatasetModel m_model;
};

mw::Query& queryOf(PatternDataset& data) {
    // QueryOf gives null for another PatternDataset implementation, such as a stub. The generic
    // writes need a real query, so that becomes an exception.
    mw::Query* q = QueryOf(data);
    if (!q) throw std::runtime_error("not a dataset of the data module");
    return *q;
}

} // namespace

mw::Query* QueryOf(PatternDataset& data) {
    auto* d = dynamic_cast<QueryDataset*>(&data);
    return d ? &d->query() : nullptr;
}

Services WiredServices() {
    Services s = StandInServices();
    s.inform = [](const QString& text) { ShowMsgBox(text, MsgInformation); };
    s.showFailure = [](const QString& text) { MessageDlgDefault(text, mtError, mbOK, 0, 0); };
    s.ask = [](const QString& text) { return AskYes(text); };
    s.showWorking = [] { ShowWorking(QStringLiteral("N")); };
    s.hideWorking = [] { HideWorking(); };
    s.showFindDialog = [](const FindRequest& r) {
        return ShowFindDialog(r.fcId, r.sql, r.returnFields, r.caption, r.mode, r.paramNames, r.paramValues,
                              r.paramCount);
    };
    s.gridToExcel = [](QTableView* view) {
        // A view that is not a GridView, null included, is ignored without a message.
        auto* v = qobject_cast<grid::GridView*>(view);
        if (!v) return;
        if (v->isBanded())
            BandedGridToExcel(v, 1);
        else
            GridToExcel(v);
    };
    s.setEmptyGridLook = [](QTableView* view, bool empty) {
        if (auto* v = qobject_cast<grid::GridView*>(view)) SetEmptyGridLook(empty ? 0 : 1, v);
    };
    s.setDefaultStyle = [](QWidget* form) {
        if (CommonObj) CommonObj->SetDefaultStyle(form);
    };
    s.getSqlValue = [](const mw::SqlRequest& r) {
        // qr_temp is shared, so each call replaces the rows of the one before; only the first
        // field of the first row is handed out.
        mw::Query& q = dataModule().qr_temp;
        load(q, r);
        q.open();
        return q.isEmpty() ? QString() : q.field(0).asString();
    };
    s.execSql = [](const mw::SqlRequest& r) {
        mw::Query& q = dataModule().qr_update;
        load(q, r);
        q.execSql();
    };
    s.deleteRecordSql = [](const QString& table, const QString& keyNames, const QStringList& keyValues) {
        if (!DMF) {
            SaveErrYn = QStringLiteral("Y");
            return;
        }
        DeleteRecordValues(*DMF, table, keyNames, keyValues);
    };
    s.insertRecordSql = [](PatternDataset& data, const QString& table, const QString& keyNames) {
        dataModule().InsertRecordSql(queryOf(data), table, keyNames);
    };
    s.updateRecordSql = [](PatternDataset& data, const QString& table, const QString& keyNames) {
        dataModule().UpdateRecordSql(queryOf(data), table, keyNames);
    };
    s.sendMsgToServer = [](const QString& command, const QString& message, QString* answer) {
        if (!DMF) return false;
        QString reply;
        const bool ok = DMF->Request1.sendMsgToServer(command, message, reply);
        // The reply is copied even when the send failed, and a caller that does not want it may
        // pass null.
        if (answer) *answer = reply;
        return ok;
    };
    s.downloadServerFile = [](const QString& remoteName, const QString& localPath) {
        return DMF && DMF->DownloadServerFile(remoteName, localPath);
    };
    s.newDataset = []() -> std::unique_ptr<PatternDataset> { return std::make_unique<QueryDataset>(); };
    s.startTransaction = [] { dataModule().Request1.startTransaction(); };
    s.commit = [] { dataModule().Request1.commit(); };
    s.rollBack = [] {
        // With no data module or no open transaction this does nothing, so it can be called after
        // startTransaction itself failed.
        if (DMF && DMF->Request1.inTransaction()) DMF->Request1.rollBack();
    };
    return s;
}

void InstallPatternServices() {
    // If the services were not used before, this call also builds the default set and registers
    // the failure presenter before replacing the set. The previous set is dropped.
    SetPatternServices(WiredServices());
}

} // namespace dx::pattern
