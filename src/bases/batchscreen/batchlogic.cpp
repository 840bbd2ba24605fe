/*
 * Does the data work of a batch document: opens the in-memory lists, turns workbook and query rows
 * into plain structs, and saves a finished document. SaveBatch owns the transaction and leaves the
 * procedure calls to writeAll, which reports a refusal through SaveOutcome instead of throwing, so
 * refusals and exceptions take separate rollback paths. The number and id returned by the header
 * procedure feed the line calls, and the id also feeds the confirming call, so the three stages
 * cannot change places. ReadBooks borrows the data module's shared qr_temp.
 */
#include "bases/batchscreen/batchlogic.h"

#include "core/dmf.h"
#include "core/typednumber.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/dataset.h"
#include "platform/middleware/query.h"
#include "platform/middleware/storedproc.h"
#include "platform/workbook/workbookreader.h"

namespace dx::batchbase {

// Closing comes first, so the field definitions are replaced while the list is shut and it opens
// again with the new ones.
void OpenRowList(mw::Dataset& rows, const BatchFamily& family) {
    rows.close();
    rows.setFieldDefs(family.rowFields);
    rows.open();
}

UploadRead ReadUploadRows(const workbook::Sheet& sheet, const UploadLayout& layout) {
    UploadRead r;
    // Index 0 is not read; the first data row has index 1 and is reported as sheet row 2.
    for (int row = 1; row < sheet.rowCount(); ++row) {
        UploadRow u;
        u.sheetRow = row + 1;
        u.barcode = sheet.cell(row, layout.barcode).trimmed();
        // A blank barcode ends the data even when filled rows follow it.
        if (u.barcode.isEmpty()) break;
        u.title = sheet.cell(row, layout.title).trimmed();
        u.priceText = sheet.cell(row, layout.price).trimmed();
        u.qtyText = sheet.cell(row, layout.qty).trimmed();
        if (layout.rate >= 0) u.rateText = sheet.cell(row, layout.rate).trimmed();
        const auto price = ParseTypedNumber(u.priceText);
        const auto qty = ParseTypedNumber(u.qtyText);
        // A negative layout.rate means that the layout has no rate column; 0 then stands in, so
        // the check below does not refuse the row.
        const auto rate = layout.rate >= 0 ? ParseTypedNumber(u.rateText) : std::optional<double>(0);
        // A price of 0 and a negative quantity both pass. Rows read before the bad one stay in
        // r.rows, so a caller has to look at badRow before using them.
        if (!price || !qty || *qty == 0 || !rate) {
            r.badRow = u.sheetRow;
            return r;
        }
        u.price = *price;
        u.qty = *qty;
        u.rate = *rate;
        r.rows.push_back(std::move(u));
    }
    return r;
}

// Price, rate and quantity are string fields here, so AddUnmatched can store the sheet's text,
// such as 1,200, without converting it.
void OpenUnmatchedList(mw::Dataset& list, bool withRate) {
    list.close();
    std::vector<mw::FieldDef> fields{{QStringLiteral("BAR_CODE"), mw::FieldType::String, 15},
                                     {QStringLiteral("BOOK_NAME"), mw::FieldType::String, 100},
                                     {QStringLiteral("PRICE"), mw::FieldType::String, 20}};
    if (withRate) fields.push_back({QStringLiteral("RATE"), mw::FieldType::String, 20});
    fields.push_back({QStringLiteral("QTY"), mw::FieldType::String, 20});
    list.setFieldDefs(fields);
    list.open();
}

void AddUnmatched(mw::Dataset& list, const UploadRow& u) {
    list.append();
    list.fieldByName(QStringLiteral("BAR_CODE")).setValue(u.barcode);
    list.fieldByName(QStringLiteral("BOOK_NAME")).setValue(u.title);
    list.fieldByName(QStringLiteral("PRICE")).setValue(u.priceText);
    // The list has RATE only when it was opened with withRate, hence the tested findField instead
    // of fieldByName.
    if (mw::Field* r = list.findField(QStringLiteral("RATE"))) r->setValue(u.rateText);
    list.fieldByName(QStringLiteral("QTY")).setValue(u.qtyText);
    list.post();
}

BookRow ReadBookRow(mw::Dataset& rows) {
    BookRow b;
    b.goodCode = rows.fieldByName(QStringLiteral("GOOD_CODE")).asString();
    b.bookName = rows.fieldByName(QStringLiteral("BOOK_NAME")).asString();
    b.price = rows.fieldByName(QStringLiteral("PRICE")).asFloat();
    b.relLoc = rows.fieldByName(QStringLiteral("RELE_LOC")).asString();
    b.barCode = rows.fieldByName(QStringLiteral("BAR_CODE")).asString();
    b.taxYn = rows.fieldByName(QStringLiteral("TAX_YN")).asString();
    // Without SEL_RATE the rate keeps its -1. bunchNum is not filled here and stays 0.
    if (mw::Field* rate = rows.findField(QStringLiteral("SEL_RATE"))) b.rate = rate->asFloat();
    return b;
}

std::vector<BookRow> ReadBooks(const mw::SqlRequest& request) {
    mw::Query& q = DMF->qr_temp;
    // qr_temp is shared, so the SQL and parameters of its last use are cleared first. The rows are
    // copied into out, which leaves the query free again on return.
    q.close();
    q.clearSql();
    q.clearParams();
    q.setSql(request.text());
    for (const auto& [name, value] : request.params)
        q.addParam(name, value);
    q.open();
    std::vector<BookRow> out;
    for (q.first(); !q.eof(); q.next())
        out.push_back(ReadBookRow(q));
    q.close();
    return out;
}

namespace {

// Gives the first input whose name matches in any letter case, or an invalid QVariant when there
// is none.
QVariant inputOf(const ProcInputs& inputs, const QString& name) {
    for (const auto& [n, v] : inputs)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

// Callers compare the result with exactly OK; any other text, even an empty one, counts as a
// refusal.
QString errOf(mw::StoredProc& p) {
    p.execProc();
    return p.paramByName(QStringLiteral("ERR_MSG")).toString();
}

// Runs inside the transaction opened by SaveBatch and neither commits nor rolls back. ok turns
// true only after the confirmation, so every earlier return is a failure.
SaveOutcome writeAll(mw::Connection& db, const BatchFamily& f, const ProcInputs& header, mw::Dataset& rows,
                     const QString& userId, const QString& grpCode) {
    SaveOutcome r;
    mw::StoredProc hdr(&db, f.headerProc);
    for (const auto& [name, value] : header)
        hdr.addParam(name, value);
    hdr.addParam(QStringLiteral("P_EMP_NO"), userId);
    if (const QString err = errOf(hdr); err != u"OK") {
        r.message = err;
        return r;
    }
    r.number = hdr.paramByName(f.numOutput).toString();
    r.headerId = hdr.paramByName(QStringLiteral("R_HEADER_ID")).toString();

    const QVariant pub = inputOf(header, QStringLiteral("P_PUB_CODE"));
    const QVariant date = inputOf(header, f.dateParam);
    mw::StoredProc line(&db, f.lineProc);
    const int count = rows.recordCount();
    for (int i = 0; i < count; ++i) {
        // One procedure object serves all lines, so the previous row's parameters have to go
        // before the next set is added.
        line.clearParams();
        line.addParam(QStringLiteral("P_HEADER_ID"), r.headerId);
        line.addParam(QStringLiteral("P_PUB_CODE"), pub);
        line.addParam(f.dateParam, date);
        line.addParam(f.lineNumParam, r.number);
        line.addParam(QStringLiteral("P_LINE_NUM"), i + 1);
        for (const LineParam& lp : f.lineParams) {
            // A line parameter is filled from a header input when headerParam is set, otherwise
            // from the list column of that name. A column the list lacks gives a null value, not
            // an error.
            if (!lp.headerParam.isEmpty()) {
                line.addParam(lp.param, inputOf(header, lp.headerParam));
                continue;
            }
            const int column = [&] {
                for (int c = 0; c < rows.fieldCount(); ++c)
                    if (rows.field(c).name().compare(lp.column, Qt::CaseInsensitive) == 0) return c;
                return -1;
            }();
            line.addParam(lp.param, column >= 0 ? rows.valueAt(i, column) : QVariant());
        }
        line.addParam(QStringLiteral("P_EMP_NO"), userId);
        if (const QString err = errOf(line); err != u"OK") {
            r.message = err;
            return r;
        }
    }

    mw::StoredProc comp(&db, f.confirmProc);
    comp.addParam(QStringLiteral("P_HEADER_ID"), r.headerId);
    comp.addParam(QStringLiteral("P_EMP_NO"), userId);
    if (f.confirmTakesGroup) comp.addParam(QStringLiteral("P_GRP_CODE"), grpCode);
    comp.addParam(QStringLiteral("P_COMP_YN"), QStringLiteral("Y"));
    if (const QString err = errOf(comp); err != u"OK") {
        r.message = err;
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace

SaveOutcome SaveBatch(mw::Connection& db, const BatchFamily& family, const ProcInputs& header, mw::Dataset& rows,
                      const QString& userId, const QString& grpCode) {
    // Work still uncommitted on db is discarded here, so it cannot be committed together with this
    // document.
    if (db.inTransaction()) db.rollBack();
    db.startTransaction();
    SaveOutcome r;
    try {
        r = writeAll(db, family, header, rows, userId, grpCode);
    } catch (const std::exception&) {
        if (db.inTransaction()) db.rollBack();
        SaveOutcome failed;
        failed.message = family.saveError;
        return failed;
    }
    if (!r.ok) {
        db.rollBack();
        // The rollback has undone the document these belong to, so they must not reach the caller.
        r.number.clear();
        r.headerId.clear();
        return r;
    }
    db.commit();
    return r;
}

} // namespace dx::batchbase
