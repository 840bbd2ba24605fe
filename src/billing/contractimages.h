#pragma once
// The scanned contract of a publisher: up to five JPEG pages in one row of DX_PUB_MST_IMG. The
// upload dialog stores a chosen file as one page; the viewer shows the pages, prints one fitted
// to the paper and saves one as a PDF file.
#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPrinter;
class QPushButton;
class QToolButton;

namespace dx {

namespace billing {

inline constexpr int kContractPages = 5;
// The largest page the table takes (its check refuses more).
inline constexpr qint64 kMaxContractPageBytes = 10 * 1024 * 1024;

// The column of page 1 to 5: CONTRACT_IMG, CONTRACT_IMG1 .. CONTRACT_IMG4; empty for another page.
QString ContractPageColumn(int page);

// A chosen file read and checked: its bytes when it is JPEG data of at most the limit, and the
// picture they decode to; otherwise the message to show (nothing read is kept).
struct ContractFile {
    QByteArray bytes;
    QImage image;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
ContractFile ReadContractFile(const QString& path);
// Stored bytes as a picture (null for an empty page or bytes that do not decode).
QImage ContractPicture(const QByteArray& bytes);

// The size of a picture of `image` fitted into `page` keeping its proportions: the full width when
// the picture is wider than the page in proportion, the full height otherwise (whole numbers,
// multiplied before divided), then scaled by scalePercent / 100.
QSize FitImageSize(QSize image, QSize page, int scalePercent = 100);
// Draws the whole picture from the painter's top-left corner at the fitted size of `page`.
void DrawImageFitted(QPainter& painter, const QImage& image, QSize page, int scalePercent = 100);

// The publisher's pages, empty where a page holds nothing; ok is false without a row.
struct ContractPages {
    bool exists = false;
    std::array<QByteArray, kContractPages> pages;
};
ContractPages LoadContractPages(const QString& pubCode);

} // namespace billing

// "계약서저장": one chosen JPEG file stored as one page of the publisher's contract.
class TPDP0015F : public QDialog {
    Q_OBJECT
public:
    explicit TPDP0015F(QWidget* owner);

    QLineEdit* edt_pub_name;
    QComboBox* cmb_cnt;
    QLineEdit* edt_select;
    QToolButton* btn_select;
    QLabel* img_main;
    QPushButton* btn_send;
    QPushButton* btn_canc;

    // Reads the publisher of ShareKey (its name in ShareMode) and shows the dialog modally.
    void prg_run();
    void btn_sendClick();
    void btn_cancClick() { reject(); }
    void cmb_cntPropertiesEditValueChanged();
    void edt_selectPropertiesButtonClick();

    // The file dialog (tests replace it): the chosen path, empty when cancelled.
    std::function<QString(QWidget*)> chooseFile;

    QString v_pub_code;
    QString v_state; // "U": the publisher has a row; "I": not yet

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPicture(const QImage& image);
    int Page() const;

    bool img_chk = false;
    billing::ContractPages m_pages;
    QByteArray m_fileBytes; // the chosen file's own bytes: what the save stores
};

// "계약서확인": the pages of the contract, one at a time, printed or saved as "DealImage.pdf".
class TPDP0014F : public QDialog {
    Q_OBJECT
public:
    TPDP0014F(QWidget* owner, const billing::ContractPages& pages);

    QComboBox* cmb_cnt;
    QLabel* img_main;
    QPushButton* btn_pdf;
    QPushButton* btn_print;
    QPushButton* btn_close;

    void prg_run();
    void btn_pdfClick();
    void btn_printClick();
    void btn_closeClick() { reject(); }
    void cmb_cntPropertiesEditValueChanged();

    // The picture on display (null when the page is empty).
    const QImage& picture() const { return m_picture; }
    // Prints the picture on the printer, fitted to its page.
    void PrintImageFitted(QPrinter& printer, int scalePercent);

private:
    void ShowPage(int page);

    bool img_gub = false;
    billing::ContractPages m_pages;
    QImage m_picture;
};

} // namespace dx
