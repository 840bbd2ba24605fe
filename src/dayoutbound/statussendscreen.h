#pragma once
// "거래현황 전송": a publisher's daily status text, or its returns of a period as text or
// workbook, written into the remembered folder and mailed to the publisher.
#include "dayoutbound/statusfiles.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace dx {

namespace grid {
class Grid;
}
namespace pattern {
class LookupField;
class PatternDataset;
} // namespace pattern

class TPCP0220F : public QWidget {
    Q_OBJECT
public:
    explicit TPCP0220F(QWidget* parent = nullptr);
    ~TPCP0220F() override;

    QToolButton* btn_close;
    QComboBox* cmb_gub;
    QLabel* lbl_date;
    QDateEdit* dtm_fdate;
    QLabel* lbl_tilde;
    QDateEdit* dtm_tdate;
    pattern::LookupField* edt_pub_name;
    QLineEdit* edt_email;
    QComboBox* cmb_mail;
    QLineEdit* ed_directory;
    QPushButton* btn_dir;
    QPushButton* btn_Text;
    QPushButton* btn_Excel;
    grid::Grid* gr_main01;

    QString v_pub_code() const;
    pattern::PatternDataset& qr_main01() const { return *m_data; }

    void btn_TextClick();
    void btn_ExcelClick();
    // Takes a folder as the output folder and remembers it in Login.ini.
    void ChooseFolder(const QString& folder);
    // What the last send wrote (for the tests).
    QString lastFile() const { return m_lastFile; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void WorkKindChanged();
    bool CommonChecks();
    // Mails the file by the chosen way; attachmentName is the mail program's name for it.
    void Send(const QString& path, const QString& subject, const QString& attachmentName);
    bool OpenReturns();

    std::unique_ptr<pattern::PatternDataset> m_data;
    QString m_lastFile;
};

} // namespace dx
