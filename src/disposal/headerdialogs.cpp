#include "disposal/disposaltexts.h"
#include "disposal/plannedheaderdialog.h"
#include "disposal/wrappingheaderdialog.h"

namespace dx {

namespace t = disposal::texts;

TPBP0201F::TPBP0201F(QWidget* owner)
    : TNoteHeaderDialog(owner,
                        {QStringLiteral("FG"), QStringLiteral("DX_PYEGI_HDR"), QStringLiteral("MOV_DATE"),
                         QStringLiteral("MOV_NUM"), t::disposalDialog, t::disposalInsert, t::disposalEdit,
                         t::disposalDate, false, QStringLiteral("SEND_YN"), QStringLiteral("N")}) {
    setObjectName(QStringLiteral("TPBP0201F"));
}

TPBP0241F::TPBP0241F(QWidget* owner)
    : TNoteHeaderDialog(owner,
                        {QStringLiteral("RP"), QStringLiteral("DX_RAPP_HDR"), QStringLiteral("TRX_DATE"),
                         QStringLiteral("TRX_NUM"), t::wrapDialog, t::wrapInsert, t::wrapEdit, t::wrapDate,
                         true, QStringLiteral("BILL_YN"), QStringLiteral("Y")}) {
    setObjectName(QStringLiteral("TPBP0241F"));
}

} // namespace dx
