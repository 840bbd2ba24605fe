/*
 * Does the database work behind a document: builds search and line queries, decides whether a
 * document may change, and deletes, cancels or confirms it. DocFamily supplies the table, column
 * and procedure names that go into the SQL text, while search values and keys are bound as
 * parameters. Single values are read through Value() and the shared qr_temp query, so a result is
 * copied out before the next call reloads it. The cancel and delete helpers report failure through
 * the global SaveErrYn, which must be tested before the transaction is committed. The batch and
 * search functions scan rows already loaded in a dataset.
 */
#include "bases/docscreen/doclogic.h"

#include "bases/docscreen/doctexts.h"
#include "core/dmf.h"
#include "core/keyvalues.h"
#include "core/session.h"
#include "platform/middleware/dataset.h"
#include "platform/middleware/query.h"
#include "platform/middleware/storedproc.h"

#include <cmath>
#include <stdexcept>

namespace dx::docbase {

namespace {

// Turns a null data module into an exception, so the functions below fail with a message and not
// on a null pointer.
TDMF& dm() {
    if (!DMF) throw std::runtime_error("no data module");
    return *DMF;
}

// The query objects are shared, so the last caller's text and parameters have to be cleared before
// new ones are added.
void load(mw::Query& q, const mw::SqlRequest& r) {
    q.close();
    q.clearSql();
    q.clearParams();
    q.setSql(r.lines);
    for (const auto& [name, value] : r.params)
        q.addParam(name, value);
}

// Columns the family names are spliced into SQL text; they must be plain identifiers.
const QString& ident(const QString& name) {
    // Column and table names can't be bound as parameters, so a bad one is stopped here, before
    // any statement is run.
    if (!IsPlainIdentifier(name)) throw std::invalid_argument("not a plain column name");
    return name;
}

} // namespace

// An empty value or "0" means no restriction for IN_GB and the combos; for publisher and partner
// only an empty value does. The conditions expect an open WHERE clause and the header table under
// the alias A.
void AddCriteria(const DocFamily& family, const Criteria& c, mw::SqlRequest& sql) {
    if (!c.inGb.isEmpty() && c.inGb != u"0")
        sql.add(QStringLiteral("   AND A.IN_GB = :IN_GB")).bind(QStringLiteral("IN_GB"), c.inGb);
    if (!c.pubCode.isEmpty())
        sql.add(QStringLiteral("   AND A.PUB_CODE = :PUB_CODE")).bind(QStringLiteral("PUB_CODE"), c.pubCode);
    if (!c.custCode.isEmpty())
        sql.add(QStringLiteral("   AND A.CUST_CODE = :CUST_CODE")).bind(QStringLiteral("CUST_CODE"), c.custCode);
    for (const CriterionCombo& combo : family.criteria) {
        // A column with no entry in the map gives an empty string and is skipped like an unset
        // combo.
        const QString v = c.combos.value(combo.column);
        if (v.isEmpty() || v == u"0") continue;
        const QString& col = ident(combo.column);
        sql.add(QStringLiteral("   AND A.%1 = :%1").arg(col)).bind(col, v);
    }
}

// Narrows the search to one document by date and number together. It adds to the other criteria
// and doesn't replace them, so a document outside those is still not found.
void AddOnlyDocument(const DocFamily& family, const Criteria& c, mw::SqlRequest& sql) {
    if (c.onlyDate.isEmpty()) return;
    sql.add(QStringLiteral("   AND A.%1 = :ONLY_DATE AND A.%2 = :ONLY_NUM")
                .arg(ident(family.dateColumn), ident(family.numColumn)))
        .bind(QStringLiteral("ONLY_DATE"), c.onlyDate)
        .bind(QStringLiteral("ONLY_NUM"), c.onlyNum);
}

// Gives the first column of the first row as text. No row gives an empty string, so callers can't
// tell a missing row from an empty value.
QString Value(const mw::SqlRequest& request) {
    mw::Query& q = dm().qr_temp;
    load(q, request);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

int Exec(const mw::SqlRequest& request) {
    mw::Query& q = dm().qr_update;
    load(q, request);
    return q.execSql();
}

bool ClosingApplies(const DocFamily& family, const QString& inGb) {
    return family.closing == ClosingPolicy::Always || inGb == u"1";
}

// Where closing doesn't apply, the answer is false without a query. Otherwise only an exact "Y"
// counts as closed.
bool DateClosed(const DocFamily& family, const DocKey& key) {
    if (!ClosingApplies(family, key.inGb)) return false;
    mw::SqlRequest r(QStringLiteral("SELECT result FROM CLOSING_CHK(:P_DATE, :P_PUB_CODE)"));
    r.bind(QStringLiteral("P_DATE"), key.date).bind(QStringLiteral("P_PUB_CODE"), key.pubCode);
    return Value(r) == u"Y";
}

QString StatusNow(const DocFamily& family, const DocKey& key) {
    mw::SqlRequest r(QStringLiteral("SELECT COMP_YN FROM %1 WHERE PUB_CODE = :PUB_CODE AND %2 = :DOC_DATE AND %3 = :DOC_NUM")
                     .arg(ident(family.headerTable), ident(family.dateColumn), ident(family.numColumn)));
    r.bind(QStringLiteral("PUB_CODE"), key.pubCode)
        .bind(QStringLiteral("DOC_DATE"), key.date)
        .bind(QStringLiteral("DOC_NUM"), key.num);
    return Value(r);
}

QString LineChangeRefusal(const DocFamily& family, const DocKey& key, LineOp op) {
    // The closing check comes first, so a document both closed and confirmed is refused as closed.
    // A "Y" in the list is enough to refuse without asking the database; a listed "N" is refused
    // if the database now says "Y".
    if (DateClosed(family, key)) return texts::closedDate;
    // The list may be older than another station's confirmation: the database decides.
    if (key.compYn == u"Y" || StatusNow(family, key) == u"Y")
        return op == LineOp::Add ? texts::confirmedNoAdd(family.stem) : texts::confirmedNoEdit(family.stem);
    return {};
}

// Either value is enough: document "2" under criterion "1" is refused, for a guarded family and a
// user whose LoginDistYn isn't "Y".
bool PublisherUserRefused(const DocFamily& family, const QString& docInGb, const QString& criterionInGb) {
    return family.publisherUserGuard && LoginDistYn != u"Y" && (docInGb == u"1" || criterionInGb == u"1");
}

DeleteOutcome DeleteDocument(const DocFamily& family, const DocKey& key, const QString& userId) {
    TDMF& d = dm();
    // There is no test on CANCEL_YN, so cancelled lines count too: a document whose lines are all
    // cancelled is itself cancelled, and only one that has no line rows is deleted.
    mw::SqlRequest any(QStringLiteral("SELECT 1 FROM %1 WHERE PUB_CODE = :PUB_CODE AND %2 = :DOC_DATE AND %3 = :DOC_NUM LIMIT 1")
                       .arg(ident(family.lineTable), ident(family.dateColumn), ident(family.numColumn)));
    any.bind(QStringLiteral("PUB_CODE"), key.pubCode)
        .bind(QStringLiteral("DOC_DATE"), key.date)
        .bind(QStringLiteral("DOC_NUM"), key.num);
    // The order must match documentCancelKeys(). CancelLine() uses lineKeys(), whose values start
    // with the publisher, so the two lists can't be swapped.
    const QStringList cancelValues{key.date, key.pubCode, key.num};
    d.Request1.startTransaction();
    try {
        // Comes before the line check, so the choice between cancelling and deleting is made with
        // the document already held.
        HoldDocument(family, key.headerId);
        const bool hasLines = !Value(any).isEmpty();
        if (hasLines) {
            CancelRecordValues(d, family.lineTable, family.documentCancelKeys(), cancelValues, userId);
            // The header is left alone once the lines have failed; the rollback below then undoes
            // the whole step.
            if (SaveErrYn != u"Y")
                CancelRecordValues(d, family.headerTable, family.documentCancelKeys(), cancelValues, userId);
        } else {
            DeleteRecordValues(d, family.headerTable, family.documentCancelKeys(), cancelValues);
        }
        if (SaveErrYn == u"Y") {
            d.Request1.rollBack();
            return DeleteOutcome::Failed;
        }
        d.Request1.commit();
        return hasLines ? DeleteOutcome::Cancelled : DeleteOutcome::Deleted;
    } catch (...) {
        // The transaction may already have ended when the exception arrives, so it is rolled back
        // only if still open.
        if (d.Request1.inTransaction()) d.Request1.rollBack();
        throw;
    }
}

bool CancelLine(const DocFamily& family, const DocKey& key, const QString& lineNum, const QString& userId) {
    TDMF& d = dm();
    // Joins a transaction the caller has already opened and then leaves commit and rollback to
    // that caller, who must act on a false result. Called alone, it opens and ends its own.
    const bool own = !d.Request1.inTransaction();
    if (own) d.Request1.startTransaction();
    try {
        HoldDocument(family, key.headerId);
        CancelRecordValues(d, family.lineTable, family.lineKeys(), QStringList{key.pubCode, key.date, key.num, lineNum},
                           userId);
        if (own) {
            if (SaveErrYn == u"Y")
                d.Request1.rollBack();
            else
                d.Request1.commit();
        }
    } catch (...) {
        if (own && d.Request1.inTransaction()) d.Request1.rollBack();
        throw;
    }
    return SaveErrYn != u"Y";
}

void HoldDocument(const DocFamily& family, const QString& headerId) {
    mw::SqlRequest r(QStringLiteral("SELECT 1 FROM dx_doc_state(:KIND, :HEADER_ID)"));
    r.bind(QStringLiteral("KIND"), family.kind).bind(QStringLiteral("HEADER_ID"), headerId);
    // The result is dropped; the call is made for what the database function does.
    Value(r);
}

// Counting the loaded rows would not do, because DocLinesSql() leaves cancelled lines out of them.
QString NextLineNum(const QString& headerId) {
    mw::SqlRequest r(QStringLiteral("SELECT dx_next_line_num(:HEADER_ID)"));
    r.bind(QStringLiteral("HEADER_ID"), headerId);
    return Value(r);
}

QString RunConfirm(const DocFamily& family, const QString& headerId, const QString& compYn,
                   const QString& grpCode, const QString& userId) {
    mw::StoredProc p(&dm().Request1, family.confirmProc);
    p.addParam(QStringLiteral("P_HEADER_ID"), headerId);
    p.addParam(QStringLiteral("P_COMP_YN"), compYn);
    // Added only for procedures that take a group, since the parameter list has to fit the
    // procedure.
    if (family.confirmTakesGroup) p.addParam(QStringLiteral("P_GRP_CODE"), grpCode);
    p.addParam(QStringLiteral("P_EMP_NO"), userId);
    p.execProc();
    return p.paramByName(QStringLiteral("ERR_MSG")).toString();
}

// Handles the documents one by one, so a failure doesn't stop the rest. An exception counts as a
// failed document: with five ids of which one throws, the result is 4 done and 1 failed, and
// progress is called with 1 to 5.
BatchResult ConfirmEach(const DocFamily& family, const QStringList& headerIds, const QString& compYn,
                        const QString& grpCode, const QString& userId,
                        const std::function<void(int)>& progress) {
    BatchResult r;
    for (const QString& id : headerIds) {
        QString answer;
        try {
            answer = RunConfirm(family, id, compYn, grpCode, userId);
        } catch (const std::exception& e) {
            answer = QString::fromUtf8(e.what());
        }
        if (answer == u"OK")
            ++r.done;
        else
            ++r.failed;
        if (progress) progress(r.done + r.failed);
    }
    return r;
}

// Reads rows by number and leaves the current row where it is. The selected kinds test for "not
// already there", while AllConfirm ignores ticks and wants an exact "N". A ticked row with an
// empty status is therefore taken by both selected kinds but not by AllConfirm.
QStringList BatchTargets(mw::Dataset& headers, BatchKind kind) {
    QStringList ids;
    if (!headers.isOpen()) return ids;
    const int chk = headers.fieldByName(QStringLiteral("CHK_YN")).index();
    const int comp = headers.fieldByName(QStringLiteral("COMP_YN")).index();
    const int hid = headers.fieldByName(QStringLiteral("HEADER_ID")).index();
    for (int row = 0; row < headers.recordCount(); ++row) {
        const bool ticked = headers.valueAt(row, chk).toString() == u"Y";
        const QString status = headers.valueAt(row, comp).toString();
        bool take = false;
        switch (kind) {
        case BatchKind::SelectedConfirm:
            take = ticked && status != u"Y";
            break;
        case BatchKind::AllConfirm:
            take = status == u"N";
            break;
        case BatchKind::SelectedUnconfirm:
            take = ticked && status != u"N";
            break;
        }
        if (take) ids << headers.valueAt(row, hid).toString();
    }
    return ids;
}

bool AnyTicked(mw::Dataset& headers) {
    if (!headers.isOpen() || headers.isEmpty()) return false;
    const int chk = headers.fieldByName(QStringLiteral("CHK_YN")).index();
    for (int row = 0; row < headers.recordCount(); ++row)
        if (headers.valueAt(row, chk).toString() == u"Y") return true;
    return false;
}

// Gives the first matching row, or -1 both for no match and for a closed dataset.
int FindSameCode(mw::Dataset& lines, const QString& goodCode) {
    if (!lines.isOpen()) return -1;
    const int good = lines.fieldByName(QStringLiteral("GOOD_CODE")).index();
    for (int row = 0; row < lines.recordCount(); ++row)
        if (lines.valueAt(row, good).toString() == goodCode) return row;
    return -1;
}

// Prices are compared with a tolerance because they are doubles: 100.00 matches 100.004 but not
// 100.01.
int FindSameBook(mw::Dataset& lines, const QString& goodCode, double price) {
    if (!lines.isOpen()) return -1;
    const int good = lines.fieldByName(QStringLiteral("GOOD_CODE")).index();
    const int pr = lines.fieldByName(QStringLiteral("PRICE")).index();
    for (int row = 0; row < lines.recordCount(); ++row)
        if (lines.valueAt(row, good).toString() == goodCode &&
            std::abs(lines.valueAt(row, pr).toDouble() - price) < 0.005)
            return row;
    return -1;
}

mw::SqlRequest DocLinesSql(const QString& lineTable, const QString& dateColumn, const QString& numColumn,
                       const QString& pubCode, const QString& date, const QString& num,
                       const QString& bookColumns, const QString& moreColumns) {
    mw::SqlRequest r;
    // Both extra column lists are joined straight onto a column name, so a non-empty one must
    // begin with a comma.
    r.add(
        QStringLiteral("SELECT A.*, B.BAR_CODE, B.BOOK_NAME%1, C.USER_NAME%2").arg(bookColumns, moreColumns));
    r.add(QStringLiteral("  FROM %1 A").arg(lineTable));
    // A plain join drops lines whose book isn't in DX_GOOD_MST for that publisher; the left join
    // below keeps lines whose modifier has no name.
    r.add(QStringLiteral("  JOIN DX_GOOD_MST B ON B.GOOD_CODE = A.GOOD_CODE AND B.PUB_CODE = A.PUB_CODE"));
    r.add(QStringLiteral("  LEFT JOIN DX_USER_NAMES C ON C.USER_ID = A.MOD_EMP"));
    r.add(QStringLiteral(" WHERE A.%1 = :%1 AND A.PUB_CODE = :PUB_CODE AND A.%2 = :%2")
              .arg(dateColumn, numColumn));
    r.add(QStringLiteral("   AND A.CANCEL_YN = 'N'"));
    r.add(QStringLiteral(" ORDER BY A.LINE_NUM"));
    r.bind(dateColumn, date).bind(QStringLiteral("PUB_CODE"), pubCode);
    r.bind(numColumn, num);
    return r;
}

} // namespace dx::docbase
