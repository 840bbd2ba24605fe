/*
 * Describes the two header dialogs as data: each constructor fills a HeaderDialogKind and hands it
 * to TNoteHeaderDialog, which supplies the behaviour. The record is built in a lambda called on
 * the spot, because the base class needs it complete before the constructor body runs.
 */
#include "disposal/disposaltexts.h"
#include "disposal/plannedheaderdialog.h"
#include "disposal/wrappingheaderdialog.h"

namespace dx {

namespace t = disposal::texts;

namespace {

// Sets what both dialogs have in common and leaves title, captions and flags to the caller.
// COMMENTS is the one editable column named here, so a column added to this list becomes editable
// in both dialogs.
docbase::HeaderDialogKind noteKind(QString kind, QString table, QString dateColumn, QString numColumn) {
    docbase::HeaderDialogKind k;
    k.kind = std::move(kind);
    k.table = std::move(table);
    k.dateColumn = std::move(dateColumn);
    k.numColumn = std::move(numColumn);
    k.dateObject = "edt_mov_date";
    k.inGbCaption = QStringLiteral("창고구분");
    k.editable = {QStringLiteral("COMMENTS")};
    return k;
}

} // namespace

TPBP0201F::TPBP0201F(QWidget* owner)
    : TNoteHeaderDialog(owner, [] {
          auto k = noteKind(QStringLiteral("FG"), QStringLiteral("DX_PYEGI_HDR"), QStringLiteral("MOV_DATE"),
                            QStringLiteral("MOV_NUM"));
          k.title = t::disposalDialog;
          k.insertCaption = t::disposalInsert;
          k.editCaption = t::disposalEdit;
          k.dateCaption = t::disposalDate;
          k.loadLiveOnly = false;
          k.flagsNo = {QStringLiteral("SEND_YN")};
          return k;
      }()) {
    setObjectName(QStringLiteral("TPBP0201F"));
}

TPBP0241F::TPBP0241F(QWidget* owner)
    : TNoteHeaderDialog(owner, [] {
          auto k = noteKind(QStringLiteral("RP"), QStringLiteral("DX_RAPP_HDR"), QStringLiteral("TRX_DATE"),
                            QStringLiteral("TRX_NUM"));
          k.title = t::wrapDialog;
          k.insertCaption = t::wrapInsert;
          k.editCaption = t::wrapEdit;
          k.dateCaption = t::wrapDate;
          k.flagValues = {{QStringLiteral("BILL_YN"), QStringLiteral("Y")}};
          return k;
      }()) {
    setObjectName(QStringLiteral("TPBP0241F"));
}

} // namespace dx
