#pragma once
// A customer firm's order workbook made into outbound slips of one publisher: the workbook read
// into an unbound grid with its customers and books matched, the partner dialog for a customer
// that matched nothing, and the save of every order as a parcel slip in one transaction.
#include "platform/middleware/dataset.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QToolButton;

namespace dx::grid {
class Grid;
class GridView;
} // namespace dx::grid

namespace dx {

class TPBP0220F : public QWidget {
    Q_OBJECT
public:
    explicit TPBP0220F(QWidget* parent = nullptr);
    ~TPBP0220F() override;

    QToolButton *btn_file, *btn_save, *btn_excel, *btn_close, *btn_cust;
    QComboBox* cmb_pub_code; // 출판사
    QComboBox* cmb_comp_yn;  // 확정구분
    grid::Grid* gr_main;
    grid::GridView* view;
    mw::Dataset qr_lines;

    QString v_pub_code() const;
    void btn_fileClick();
    void LoadOrderFile(const QString& path);
    void btn_custClick();
    void btn_saveClick();
    void btn_excelClick();

    // The partner dialog for ShareMode / ShareKey; tests replace it.
    using PartnerEditor = std::function<void(QWidget* owner)>;
    static void SetPartnerEditor(PartnerEditor editor);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void focusRow(int row);
    bool m_shown = false;
};

} // namespace dx
