#pragma once
// One customer firm's order workbook written into the partner firm's order database: the
// workbook read against the partner's book table into an unbound grid, and the save of its
// orders and items in one transaction of the screen's own partner session.
#include "outbound/partnerexport/partnerorders.h"
#include "platform/middleware/dataset.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace dx::grid {
class Grid;
class GridView;
} // namespace dx::grid

namespace dx {

class TPBP9000F : public QWidget {
    Q_OBJECT
public:
    explicit TPBP9000F(QWidget* parent = nullptr);
    ~TPBP9000F() override;

    QToolButton *ToolButton1, *btn_post, *btn_excel, *btn_close;
    QLineEdit* edt_pub_name; // 출판사, disabled
    grid::Grid* gr_main;
    grid::GridView* view;
    mw::Dataset qr_lines;
    partnerorders::PartnerSession session;

    bool connected() const { return m_connected; }
    void ToolButton1Click();
    void LoadOrderFile(const QString& path);
    void btn_postClick();
    void btn_excelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_connected = false;
    bool m_shown = false;
};

} // namespace dx
