#pragma once
// The wrapped-book screen: wrapping documents on the document base, lines by barcode, name or an
// upload workbook, confirmed from the list or with F10.
#include "disposal/plannedscreen.h"
#include "platform/middleware/dataset.h"

class QCheckBox;
class QLabel;

namespace dx {

class TPBP0240F : public disposal::TPlannedDocScreen {
    Q_OBJECT
public:
    explicit TPBP0240F(QWidget* parent = nullptr);

    QToolButton* btn_upload;
    QLabel* lbl_upload;
    QCheckBox* chk_unused;
    mw::Dataset qr_unmatched; // upload rows that matched no book

    // 엑셀등록: every row of the workbook with a book becomes a line of the current document.
    void btn_uploadClick();
    void UploadFile(const QString& path);

protected:
    QList<grid::GridColumn> HeaderColumns() const override;
    QList<grid::GridColumn> LineColumns() const override;
    std::unique_ptr<docbase::THeaderDialog> CreateHeaderDialog() override;
};

} // namespace dx
