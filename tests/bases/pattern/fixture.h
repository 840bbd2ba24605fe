#pragma once
// A small member of the list-screen pattern over an in-memory table, and recorded services, for
// driving the bases offscreen without a database.
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"
#include "bases/pattern/patternservices.h"

#include <QLineEdit>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace fx {

using Row = QVariantMap; // upper-case field names

// The dataset the services hand out: rows come from a function of the request.
class MemoryDataset : public dx::pattern::PatternDataset {
public:
    using Source = std::function<QList<Row>(const dx::mw::SqlRequest&)>;
    MemoryDataset(QStringList fields, Source source);
    ~MemoryDataset() override;

    QAbstractItemModel* model() override;
    void open(const dx::mw::SqlRequest& request) override;
    void close() override;
    State state() const override { return m_state; }
    int recordCount() const override { return int(m_rows.size()); }
    int currentRow() const override { return m_current; }
    void setCurrentRow(int row) override;
    QVariant value(const QString& field) const override;
    void setValue(const QString& field, const QVariant& value) override;
    int fieldSize(const QString& field) const override { return sizes.value(field.toUpper()); }
    int fieldTag(const QString& field) const override { return m_tags.value(field.toUpper()); }
    void setFieldTag(const QString& field, int tag) override { m_tags[field.toUpper()] = tag; }
    bool locate(const QString& field, const QString& value) override;
    void deleteRecord() override;
    void append() override;
    void edit() override;
    void post() override;
    void setBeforePost(std::function<void()> hook) override { m_beforePost = std::move(hook); }

    const QStringList& fields() const { return m_fields; }
    QHash<QString, int> sizes; // declared text lengths, by upper-case name
    Row currentRecord() const;

private:
    class Model;
    QStringList m_fields;
    Source m_source;
    QList<QVariantList> m_rows;
    QHash<QString, int> m_tags;
    State m_state = State::Inactive;
    int m_current = -1;
    std::function<void()> m_beforePost;
    std::unique_ptr<Model> m_model;
};

// The table behind the dummy member (PUB_CODE, ITEM_CODE, ITEM_NAME, CRE_DATE, CRE_EMP, and
// ITEM_RACK varchar(20), ITEM_KIND, ITEM_CHECK, ITEM_PRICE, COMMENTS) and everything the services
// were asked.
struct World {
    QList<Row> table;
    int searches = 0;
    QStringList informed;
    QStringList failed; // what the boundary reported
    QStringList asked;
    bool answerYes = true;
    int exports = 0;
    int dialogsCreated = 0;
    bool failWrites = false;
    bool failSearch = false;
    QStringList working;                                            // "show" / "hide" of the working pop-up
    QStringList deletes;                                            // "table|keyNames|keyValues"
    QList<dx::mw::SqlRequest> values;                          // getSqlValue requests
    std::function<QString(const dx::mw::SqlRequest&)> valueOf; // answers getSqlValue
    QList<dx::pattern::FindRequest> lookups;
    QString lookupAnswer;
    QHash<QString, int> tagsDuringUpdate;
    dx::mw::SqlRequest lastSearch;
    bool refuseArchive = false; // the archive copy fails with SQLSTATE 42501
    // Manual link.
    bool serverTakesMessage = true;
    bool serverHasFile = true;
    QStringList downloads;
    QStringList opened;
};

// Installs services over the world for the lifetime of the object.
class Services {
public:
    explicit Services(World& world);
    ~Services();

private:
    dx::pattern::Services m_previous;
};

// What a test does once the member's dialog is showing.
using DialogScript = std::function<void(class DummyDialog*)>;
inline DialogScript dialogScript;

class DummyDialog : public dx::pattern::TEditDialog {
public:
    DummyDialog(QWidget* owner, World& world);
    QLineEdit* edt_item_name;

protected:
    dx::mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override { return QStringLiteral("항목 등록"); }
    QString EditCaption() const override { return QStringLiteral("항목 수정"); }
    QString Table() const override { return QStringLiteral("DX_ITEM_MST"); }
    QString KeyNames() const override { return QStringLiteral("PUB_CODE^ITEM_CODE"); }
    QString SavedKey() const override;
    void InsertDefaults() override;
    QWidget* FirstEditor() const override { return edt_item_name; }
    QList<dx::pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    void showEvent(QShowEvent* event) override;

private:
    World& m_world;
};

class DummyScreen : public dx::pattern::TListScreen {
public:
    DummyScreen(World& world, bool escapeAndDelete = false);
    QLineEdit* edt_item_name;

protected:
    void BuildSearch(dx::mw::SqlRequest& sql) override;
    QList<dx::pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override {
        return {QStringLiteral("PUB_CODE"), QStringLiteral("ITEM_CODE")};
    }
    QString LocateField() const override { return QStringLiteral("ITEM_CODE"); }
    dx::pattern::TEditDialog* CreateDialog() override;
    QString DeleteTable() const override { return QStringLiteral("DX_ITEM_MST"); }
    QList<dx::pattern::DeleteGuard> DeleteGuards() const override;
    QWidget* FirstCriterion() const override { return edt_item_name; }

private:
    World& m_world;
};

// Rows of the world's table that a search or load request selects.
QList<Row> Select(const World& world, const dx::mw::SqlRequest& request);

} // namespace fx
